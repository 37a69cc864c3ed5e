/*
 * Checks what MeasureSending makes of keyed Morse and how SendingReportLines prints it. The signs
 * come by two ways: Decoded keys a text through KeyText and reads the edges back with
 * TSendingDecoder, while Keyed lays the signs out itself, so that a test can bend single elements.
 * Either way they go to MeasureSending with the target's lines, the first of them empty. Texts
 * pass through Oem first, so that one sign is one byte. Times are in microseconds.
 */
#include "SendingMeasure.h"
#include "AnsiText.h"
#include "IniFile.h"
#include "Keying.h"
#include "MorseCode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::int64_t Second = 1000000;

// Edges, where given, gets the keying itself, so that a test can hold the result against it. Lines
// must give at least one edge, since the last one's time is read.
std::deque<TSentSign> Decoded(const std::vector<std::string>& Lines, int Cpm, const THand& Trainee,
                              TKeyEdges* Edges = nullptr) {
  const TKeyEdges edges = KeyText(Lines, Cpm, Trainee);
  if (Edges != nullptr)
    *Edges = edges;
  TSendingDecoder decoder;
  decoder.Feed(edges);
  // No edge follows the last sign to show that it is over, so the decoder is told of a time five
  // seconds on.
  decoder.Flush(edges.back().TimeUs + 5 * Second);
  return decoder.Signs();
}

TEST(SendingMeasure, EvenKeyingMeasuresAsIdeal) {
  const std::string text = Oem("ПАРИЖ ВОЛНА КОНЕЦ ЦЫПЛЯ");
  TKeyEdges edges;
  const std::deque<TSentSign> signs = Decoded({text}, 90, {}, &edges);
  const TSendingMeasure m = MeasureSending(signs, {"", text});
  EXPECT_EQ(m.DecodedLine, text);
  EXPECT_EQ(m.Check.GroupsCorrect, 4);
  EXPECT_EQ(m.Check.SymbolsWrong + m.Check.SymbolsMissed + m.Check.SymbolsExtra, 0);
  EXPECT_NEAR(m.SpeedCpm, 90, 0.1);
  EXPECT_NEAR(m.SpeedSpreadCpm, 0, 0.1);
  EXPECT_NEAR(m.DashDotRatio, 3, 0.001);
  EXPECT_NEAR(m.MarkWeight, 50, 0.01);
  EXPECT_NEAR(m.ElementGapUnits, 1, 0.001);
  EXPECT_NEAR(m.LetterGapUnits, 3, 0.001);
  EXPECT_NEAR(m.WordGapUnits, 7, 0.001);
  ASSERT_FALSE(m.Worst.empty());
  EXPECT_LT(m.Worst.front().Deviation, 0.001);
  // The strip holds the keying as it came, mark by mark.
  std::vector<std::int64_t> times;
  for (const TStripSign& sign : m.Strip)
    for (const auto& [start, end] : sign.Marks) {
      times.push_back(start);
      times.push_back(end);
    }
  // Each mark gave two times, so the flat list must match the edges one for one. The sizes come
  // first because the loop indexes both lists by the same i.
  ASSERT_EQ(times.size(), edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i)
    EXPECT_EQ(times[i], edges[i].TimeUs) << i;
  ASSERT_EQ(m.Marks.size(), edges.size() / 2);
  // A unit at 90 signs a minute is 6000000 / 90 = 66666.67 us, which whole microseconds cannot
  // hold; 2 us of play covers the rounding.
  for (const TMarkPoint& mark : m.Marks)
    EXPECT_NEAR(mark.LengthUs, mark.IdealUs, 2);
}

TEST(SendingMeasure, TraineeBiasShowsInTheFigures) {
  const std::string text = Oem("ПАРИЖ ВОЛНА КОНЕЦ ЦЫПЛЯ ШУМЫ");
  // The hand's factors show in the figures below: dashes 3 * 0.8 = 2.4 units, letter gaps 3 * 1.4
  // = 4.2, word gaps 7 * 1.2 = 8.4.
  const TSendingMeasure m = MeasureSending(Decoded({text}, 100, {0, 0.8, 1.4, 1.2, 3}), {"", text});
  EXPECT_EQ(m.DecodedLine, text);
  EXPECT_NEAR(m.DashDotRatio, 2.4, 0.01);
  // Short dashes make a short unit, so the gaps count as longer still than they were keyed.
  EXPECT_GT(m.LetterGapUnits, 4.2);
  EXPECT_GT(m.WordGapUnits, 8.4);
  // The measured gap times the measured unit gives back the gap as keyed, 6000000 / 100 = 60000
  // us.
  EXPECT_NEAR(m.ElementGapUnits * m.UnitUs, 60000, 1);
}

// Signs keyed from the table at a unit of 60 ms, one word gap between groups; Distort may change
// the elements of a sign before it is laid out.
std::deque<TSentSign> Keyed(const std::string& Text,
                            const std::function<void(std::size_t, TSentSign&)>& Distort = {}) {
  const std::int64_t unit = 60000;
  std::deque<TSentSign> signs;
  std::int64_t now = Second;
  bool wordStart = false;
  for (char ch : Text) {
    if (ch == ' ') {
      wordStart = true;
      continue;
    }
    TSentSign sign;
    sign.Oem = std::string(1, ch);
    sign.WordStart = wordStart;
    wordStart = false;
    for (const char* element = MorseSign(static_cast<unsigned char>(ch)); *element; ++element)
      sign.Elements.push_back({*element == '-', (*element == '-' ? 3 : 1) * unit, unit});
    // Distort gets the index the sign will have in the result, spaces not counted. It runs before
    // the times are set, so that they follow the changed elements.
    if (Distort)
      Distort(signs.size(), sign);
    if (!signs.empty()) {
      // The pause between signs is kept as the last GapUs of the sign before, so its one unit is
      // widened to 3 or 7. П (.--.) from 1000000 takes 11 units and ends at 1660000; the next sign
      // of its group starts at 1840000.
      now = signs.back().EndUs + (sign.WordStart ? 7 : 3) * unit;
      signs.back().Elements.back().GapUs = now - signs.back().EndUs;
    }
    sign.StartUs = now;
    for (const TSentElement& element : sign.Elements)
      now += element.MarkUs + element.GapUs;
    // The loop has also gone past the last gap; a sign ends with its last mark, so that gap is
    // taken off again.
    sign.EndUs = now - sign.Elements.back().GapUs;
    signs.push_back(sign);
  }
  return signs;
}

TEST(SendingMeasure, NamesTheSignsFurthestFromIdeal) {
  const std::string text = Oem("ПАРИЖ ПАРИЖ ПАРИЖ");
  const std::deque<TSentSign> signs = Keyed(text, [](std::size_t Index, TSentSign& Sign) {
    if (Index == 6) // the second А: a dash far too short, a dot too long
      Sign.Elements = {{false, 100000, 60000}, {true, 100000, 60000}};
    if (Index == 13) // the third И: dots run into each other
      Sign.Elements[0].GapUs = 20000;
  });
  TSendingMeasureOptions options;
  options.WorstSigns = 2;
  const TSendingMeasure m = MeasureSending(signs, {"", text}, options);
  ASSERT_EQ(m.Worst.size(), 2u);
  EXPECT_EQ(m.Worst[0].Sign, 6u);
  EXPECT_EQ(m.Worst[0].Oem, Oem("А"));
  EXPECT_EQ(m.Worst[1].Sign, 13u);
  EXPECT_GT(m.Worst[0].Deviation, m.Worst[1].Deviation);
  // Columns count from one and include the spaces: 13 signs and 2 spaces stand before this one.
  EXPECT_EQ(m.Strip[13].Col, 16);
  // In the report, each sign's row stands under the headings, bar under bar.
  const TSendingReportTexts texts = DefaultSendingReportTexts();
  const std::vector<std::string> lines =
      SendingReportLines(m, texts, DefaultCopyReportTexts(), "x");
  const auto bars = [](const std::string& Line) {
    std::vector<std::size_t> at;
    for (std::size_t k = Line.find('|'); k != std::string::npos; k = Line.find('|', k + 1))
      at.push_back(k);
    return at;
  };
  const auto title = std::find(lines.begin(), lines.end(), texts.at("WorstTitle"));
  // The title, the headings and two rows make four lines. A title not found leaves a distance of
  // 0, so the test stops before title[1] is read.
  ASSERT_GE(lines.end() - title, 4);
  const std::vector<std::size_t> heading = bars(title[1]);
  EXPECT_EQ(heading.size(), 2u);
  EXPECT_EQ(bars(title[2]), heading);
  EXPECT_EQ(bars(title[3]), heading);
}

// A sign read wrong is marked in the strip under its place, and the copy check counts it.
TEST(SendingMeasure, WrongSignsInTheStrip) {
  const std::string sent = Oem("ПАРИЖ ВОЛНА");
  std::deque<TSentSign> signs = Keyed(Oem("ПАРИЖ ВОЛНА"));
  // The reading alone is changed here; the elements and times stay as keyed.
  signs[7].Oem = Oem("Р"); // Л misread
  signs[2].Oem = "*";
  const TSendingMeasure m = MeasureSending(signs, {"", sent});
  EXPECT_EQ(m.DecodedLine, Oem("ПА*ИЖ ВОРНА"));
  EXPECT_EQ(m.Check.GroupsWithErrors, 2);
  for (const TStripSign& sign : m.Strip)
    EXPECT_EQ(sign.Wrong, sign.Sign == 7 || sign.Sign == 2) << sign.Sign;
  // The unreadable sign has no ideal to be held against.
  EXPECT_TRUE(std::none_of(m.Marks.begin(), m.Marks.end(),
                           [](const TMarkPoint& Mark) { return Mark.Sign == 2; }));
}

TEST(SendingMeasure, NothingSent) {
  // An empty list must still give a measure and a report, with the one target group counted as
  // missed.
  const TSendingMeasure m = MeasureSending({}, {"", Oem("ПАРИЖ")});
  EXPECT_EQ(m.Signs, 0u);
  EXPECT_EQ(m.SpeedCpm, 0);
  EXPECT_EQ(m.Check.GroupsMissed, 1);
  EXPECT_FALSE(
      SendingReportLines(m, DefaultSendingReportTexts(), DefaultCopyReportTexts(), "x").empty());
}

TEST(SendingMeasure, ReportShowsTheFiguresAndTheCopyCheck) {
  const std::string text = Oem("ПАРИЖ ВОЛНА");
  const TSendingMeasure m = MeasureSending(Keyed(text), {"", text});
  const TSendingReportTexts texts = DefaultSendingReportTexts();
  const std::vector<std::string> lines =
      SendingReportLines(m, texts, DefaultCopyReportTexts(), "lesson.txt");
  auto line = [&](const char* Key) {
    const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& Line) {
      return Line.find(texts.at(Key)) != std::string::npos;
    });
    return it != lines.end() ? *it : std::string();
  };
  // The space in front is part of the check: without it 13,0 would pass too.
  EXPECT_EQ(line("DashDotRatio").substr(line("DashDotRatio").size() - 4), " 3,0");
  // Keyed's unit of 60000 us is 6000000 / 60000 = 100 signs a minute.
  EXPECT_EQ(line("Speed").substr(line("Speed").size() - 9), " 100 +- 0");
  EXPECT_EQ(line("WordGaps").substr(line("WordGaps").size() - 4), " 7,0");
  EXPECT_NE(line("Target").find("lesson.txt"), std::string::npos);
  EXPECT_NE(std::find(lines.begin(), lines.end(), DefaultCopyReportTexts().at("ReportTitle")),
            lines.end());
}

} // namespace

namespace {

// The shipped language files hold the report's texts: the Russian one the built-in texts, the
// English one its own.
TEST(SendingMeasure, LanguageFilesHoldTheReportTexts) {
  const TIniFile rus(TUMBEL_SOURCE_DIR "/resources/Rus.lng");
  const TIniFile eng(TUMBEL_SOURCE_DIR "/resources/Eng.lng");
  for (const TSendingReportText& text : SendingReportTextDefaults()) {
    SCOPED_TRACE(text.Key);
    EXPECT_EQ(rus.ReadString("SendingReport", text.Key, "?"), AnsiText(text.Utf8Default));
    const std::string english = eng.ReadString("SendingReport", text.Key, "");
    EXPECT_FALSE(english.empty());
    // Where char is signed, a byte of 0x80 or more is negative and would pass without the cast.
    // all_of holds for an empty string, hence the check before it.
    EXPECT_TRUE(std::all_of(english.begin(), english.end(),
                            [](char Ch) { return static_cast<unsigned char>(Ch) < 0x80; }));
  }
}

} // namespace
