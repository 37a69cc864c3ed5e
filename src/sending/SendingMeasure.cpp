/*
 * Turns the signs kept by the decoder into figures on the trainee's keying and a printable report
 * of them. MeasureSending joins the signs into one line of text, has it checked against the
 * target, and then has MeasureTiming work out one unit of time from the readable signs. The signs
 * can be rated only after that, because each mark and gap is held against this common unit.
 * SendingReportLines sets the finished measure out as lines, with wording looked up by key.
 * Nothing is carried over from one call to the next.
 */
#include "SendingMeasure.h"

#include "Analyser.h"
#include "AnsiText.h"
#include "CodePages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int LabelWidth = 30;
constexpr double PauseUnits = 20; // a gap this long is a pause, no word gap

// A sign read as '*' has no known pattern to be held against, so it stays out of the timing. The
// test for elements also lets MeasureTiming take Elements.back() of whatever passes here.
bool Readable(const TSentSign& Sign) {
  return Sign.Oem != "*" && !Sign.Elements.empty();
}

double Ideal(const TSentElement& Element) {
  return Element.Dash ? 3 : 1;
}

// The marks and the gaps inside the sign: their length and their length in units when ideal.
struct TSignSums {
  double Actual = 0, Ideal = 0;
};
// The gap after the last element is left out, as it separates signs. A dot of 100000, a gap of
// 100000 and a dash of 300000 give Actual 500000 and Ideal 5, so a unit of 100000.
TSignSums SignSums(const TSentSign& Sign) {
  TSignSums sums;
  for (std::size_t i = 0; i < Sign.Elements.size(); ++i) {
    const TSentElement& element = Sign.Elements[i];
    sums.Actual += static_cast<double>(element.MarkUs);
    sums.Ideal += Ideal(element);
    if (i + 1 < Sign.Elements.size()) {
      sums.Actual += static_cast<double>(element.GapUs);
      sums.Ideal += 1;
    }
  }
  return sums;
}

// The mean relative error, in which a dash weighs no more than a dot or a gap. With a unit of
// 100000, a dot of 120000, a gap of 100000 and a dash of 270000 give (0.2 + 0 + 0.1) / 3 = 0.1.
// UnitUs must be above 0.
double SignDeviation(const TSentSign& Sign, double UnitUs) {
  double sum = 0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < Sign.Elements.size(); ++i) {
    const TSentElement& element = Sign.Elements[i];
    const double mark = Ideal(element) * UnitUs;
    sum += std::abs(static_cast<double>(element.MarkUs) - mark) / mark;
    ++count;
    if (i + 1 < Sign.Elements.size()) {
      sum += std::abs(static_cast<double>(element.GapUs) - UnitUs) / UnitUs;
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<double>(count) : 0;
}

struct TMean {
  double Sum = 0;
  std::size_t Count = 0;
  void Add(double Value) {
    Sum += Value;
    ++Count;
  }
  double Value() const { return Count > 0 ? Sum / static_cast<double>(Count) : 0; }
};

// Goes through the signs twice: first for the unit of the whole sending, then for the averages,
// some of which are expressed in that unit.
void MeasureTiming(const std::deque<TSentSign>& Signs, TSendingMeasure& Measure) {
  TSignSums all;
  for (const TSentSign& sign : Signs)
    if (Readable(sign)) {
      const TSignSums sums = SignSums(sign);
      all.Actual += sums.Actual;
      all.Ideal += sums.Ideal;
    }
  // With no readable sign there is no unit to divide by; the timing figures keep the values they
  // came with, and MeasureSending tests UnitUs for this.
  if (all.Ideal == 0)
    return;
  const double unit = all.Actual / all.Ideal;
  Measure.UnitUs = unit;
  Measure.SpeedCpm = 6e6 / unit;
  TMean dots, dashes, elementGaps, letterGaps, wordGaps, speeds, squares;
  for (std::size_t s = 0; s < Signs.size(); ++s) {
    const TSentSign& sign = Signs[s];
    if (!Readable(sign))
      continue;
    const TSignSums sums = SignSums(sign);
    const double cpm = 6e6 * sums.Ideal / sums.Actual;
    speeds.Add(cpm);
    squares.Add(cpm * cpm);
    for (std::size_t i = 0; i < sign.Elements.size(); ++i) {
      const TSentElement& element = sign.Elements[i];
      (element.Dash ? dashes : dots).Add(static_cast<double>(element.MarkUs));
      if (i + 1 < sign.Elements.size())
        elementGaps.Add(static_cast<double>(element.GapUs));
    }
    // The gap to the next sign is stored with this sign's last element, and 0 means none was
    // recorded. Whether it parts letters or words is known only from the next sign's WordStart.
    const double after = static_cast<double>(sign.Elements.back().GapUs) / unit;
    if (s + 1 < Signs.size() && after > 0 && after < PauseUnits)
      (Signs[s + 1].WordStart ? wordGaps : letterGaps).Add(after);
  }
  // Standard deviation as the mean of the squares less the square of the mean: speeds of 50 and 70
  // give 3700 - 3600 = 100, so 10. Rounding can bring the difference just below 0 when the speeds
  // are equal, hence the max before the root.
  Measure.SpeedSpreadCpm =
      std::sqrt(std::max(0.0, squares.Value() - speeds.Value() * speeds.Value()));
  Measure.DotUs = dots.Value();
  Measure.DashUs = dashes.Value();
  Measure.DashDotRatio = dots.Count > 0 && dashes.Count > 0 ? Measure.DashUs / Measure.DotUs : 0;
  // The dot's share of a dot and its gap: equal lengths give 50, a dot of 120000 with a gap of
  // 80000 gives 60.
  if (dots.Count > 0 && elementGaps.Count > 0)
    Measure.MarkWeight = 100 * Measure.DotUs / (Measure.DotUs + elementGaps.Value());
  // Element gaps were summed in microseconds and are divided here; letter and word gaps were
  // already divided as they were added.
  Measure.ElementGapUnits = elementGaps.Value() / unit;
  Measure.LetterGapUnits = letterGaps.Value();
  Measure.WordGapUnits = wordGaps.Value();
}

} // namespace

TSendingMeasure MeasureSending(const std::deque<TSentSign>& Signs,
                               const std::vector<std::string>& TargetLines,
                               const TSendingMeasureOptions& Options) {
  TSendingMeasure measure;
  measure.Signs = Signs.size();
  std::vector<int> cols;
  for (const TSentSign& sign : Signs) {
    if (sign.WordStart && !measure.DecodedLine.empty())
      measure.DecodedLine += ' ';
    // Columns count from 1 and are taken after the space is added, so signs A, B and a new word C
    // stand at 1, 2 and 4.
    cols.push_back(static_cast<int>(measure.DecodedLine.size()) + 1);
    measure.DecodedLine += sign.Oem;
  }
  // The decoded text stands as the copy's only line of groups, under an empty header.
  measure.Check = CheckCopy(TargetLines, {"", measure.DecodedLine}, Options.Check);
  // Counts all signs, '*' included, over the span from the first mark to the end of the last,
  // pauses and all: 10 signs in 12 seconds give 50.
  if (!Signs.empty() && Signs.back().EndUs > Signs.front().StartUs)
    measure.OverallCpm = 60e6 * static_cast<double>(Signs.size()) /
                         static_cast<double>(Signs.back().EndUs - Signs.front().StartUs);
  MeasureTiming(Signs, measure);

  for (std::size_t s = 0; s < Signs.size(); ++s) {
    const TSentSign& sign = Signs[s];
    TStripSign strip;
    strip.Sign = s;
    strip.Oem = sign.Oem;
    strip.Col = cols[s];
    strip.StartUs = sign.StartUs;
    strip.EndUs = sign.EndUs;
    // Only lengths are stored, so each mark's place is rebuilt by adding up marks and gaps from
    // the sign's start.
    std::int64_t at = sign.StartUs;
    for (std::size_t i = 0; i < sign.Elements.size(); ++i) {
      const TSentElement& element = sign.Elements[i];
      strip.Marks.emplace_back(at, at + element.MarkUs);
      at += element.MarkUs + element.GapUs;
      if (Readable(sign) && measure.UnitUs > 0)
        measure.Marks.push_back(
            {s, i, element.Dash, element.MarkUs, std::llround(Ideal(element) * measure.UnitUs)});
    }
    // Row 1 is the decoded line, after the empty header at row 0. Marks of kind Gap don't make the
    // sign itself wrong.
    for (const TCopyMark& mark : measure.Check.Marks)
      if (mark.Row == 1 && mark.Col == strip.Col && mark.Kind != TMarkKind::Gap)
        strip.Wrong = true;
    if (Readable(sign) && measure.UnitUs > 0) {
      strip.Deviation = SignDeviation(sign, measure.UnitUs);
      measure.Worst.push_back({s, sign.Oem, strip.Deviation});
    }
    measure.Strip.push_back(std::move(strip));
  }
  // Stable, so signs with equal deviation stay in the order keyed. Sorting has to come before the
  // cut below, which keeps the front.
  std::stable_sort(
      measure.Worst.begin(), measure.Worst.end(),
      [](const TSignTiming& A, const TSignTiming& B) { return A.Deviation > B.Deviation; });
  if (measure.Worst.size() > Options.WorstSigns)
    measure.Worst.resize(Options.WorstSigns);
  return measure;
}

const std::vector<TSendingReportText>& SendingReportTextDefaults() {
  static const std::vector<TSendingReportText> texts = {
      {"KeyingTitle", "РАБОТА КЛЮЧОМ"},
      {"Target", "передавалась:"},
      {"Decoded", "принятый текст"},
      {"Signs", "знаков передано:"},
      {"Speed", "скорость (зн/мин):"},
      {"OverallSpeed", "темп с паузами (зн/мин):"},
      {"DashDotRatio", "тире к точке (норма 3):"},
      {"MarkWeight", "вес точки, % (норма 50):"},
      {"ElementGaps", "пауза в знаке (норма 1):"},
      {"LetterGaps", "между знаками (норма 3):"},
      {"WordGaps", "между группами (норма 7):"},
      {"WorstTitle", "ЗНАКИ ДАЛЬШЕ ВСЕГО ОТ НОРМЫ"},
      {"WorstSign", "знак"},
      {"WorstPlace", "место"},
      {"WorstDeviation", "отклонение, %"},
  };
  return texts;
}

TSendingReportTexts DefaultSendingReportTexts() {
  TSendingReportTexts texts;
  // The defaults are UTF-8, where a Cyrillic letter takes two bytes; in the OEM code page it takes
  // one, so byte counts serve as column widths in the report.
  for (const auto& text : SendingReportTextDefaults())
    texts[text.Key] = AnsiToOem(AnsiText(text.Utf8Default));
  return texts;
}

namespace {

// A missing key yields an empty text, so an incomplete set of texts blanks a label and the report
// still comes out.
std::string Text(const TSendingReportTexts& Texts, const std::string& Key) {
  const auto it = Texts.find(Key);
  return it != Texts.end() ? it->second : std::string();
}

std::string Figure(const TSendingReportTexts& Texts, const char* Key, const std::string& Value) {
  return AlignText(LabelWidth, Text(Texts, Key), TAlignMode::Right, ' ') + ' ' + Value;
}

// A value with one decimal in the language's decimal point ("2,9").
std::string Decimal(double Value, char DecimalPoint) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", Value);
  std::string result = text;
  std::replace(result.begin(), result.end(), '.', DecimalPoint);
  return result;
}

} // namespace

std::vector<std::string> SendingReportLines(const TSendingMeasure& Measure,
                                            const TSendingReportTexts& Texts,
                                            const TCopyReportTexts& CopyTexts,
                                            const std::string& TargetName, char DecimalPoint) {
  const auto decimal = [DecimalPoint](double Value) { return Decimal(Value, DecimalPoint); };
  std::vector<std::string> lines = {
      Text(Texts, "KeyingTitle"),
      Figure(Texts, "Target", TargetName),
      "",
      Figure(Texts, "Signs", std::to_string(Measure.Signs)),
      Figure(Texts, "Speed",
             std::to_string(std::lround(Measure.SpeedCpm)) + " +- " +
                 std::to_string(std::lround(Measure.SpeedSpreadCpm))),
      Figure(Texts, "OverallSpeed", std::to_string(std::lround(Measure.OverallCpm))),
      Figure(Texts, "DashDotRatio", decimal(Measure.DashDotRatio)),
      Figure(Texts, "MarkWeight", std::to_string(std::lround(Measure.MarkWeight))),
      Figure(Texts, "ElementGaps", decimal(Measure.ElementGapUnits)),
      Figure(Texts, "LetterGaps", decimal(Measure.LetterGapUnits)),
      Figure(Texts, "WordGaps", decimal(Measure.WordGapUnits)),
  };
  if (!Measure.Worst.empty()) {
    lines.insert(lines.end(), {"", Text(Texts, "WorstTitle"),
                               Text(Texts, "WorstSign") + " | " + Text(Texts, "WorstPlace") +
                                   " | " + Text(Texts, "WorstDeviation")});
    // Each figure under its heading, the columns' bars in line.
    const auto column = [&](const char* Key, const std::string& Value) {
      // The heading's length in bytes is the column's width, so a longer translation widens its
      // column by itself.
      return AlignText(static_cast<int>(Text(Texts, Key).size()), Value, TAlignMode::Centre, ' ');
    };
    for (const TSignTiming& worst : Measure.Worst) {
      // Relies on Strip holding one entry per sign in the same order, as MeasureSending builds it;
      // filtering or reordering Strip would break this index.
      const int col = Measure.Strip[worst.Sign].Col;
      // Deviation is a fraction and is shown in percent: 0.1 prints as 10.
      lines.push_back(column("WorstSign", worst.Oem) + " | " +
                      column("WorstPlace", std::to_string(col)) + " | " +
                      std::to_string(std::lround(100 * worst.Deviation)));
    }
  }
  lines.push_back("");
  for (const std::string& line :
       CopyReportLines(Measure.Check, CopyTexts, Text(Texts, "Decoded"), TargetName, DecimalPoint))
    lines.push_back(line);
  return lines;
}
