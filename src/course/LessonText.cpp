/*
 * Builds the radiograms that lessons and tests key. A source of groups, words or callsigns is
 * drawn from item by item until the keying time is used up, and the items are then laid out in
 * rows under a header. The durations come from the Morse code of each sign and the lengths for the
 * chosen timing. Within one text the draws share a single random source, so their order is part of
 * what a seed produces. Text lines are OEM, while messages for the user stay ANSI.
 */
#include "LessonText.h"

#include "CodePages.h"
#include "MorseCode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

namespace {

// A row as long as five groups of five and their blanks.
constexpr size_t RowWidth = 29;

// Capitals only: the callers hand in signs of the order, and a lowercase byte would count as
// neither letter nor digit.
bool IsLetter(unsigned char Sign) {
  return (Sign >= 'A' && Sign <= 'Z') || (Sign >= 0x80 && Sign <= 0x9F); // А..Я
}

bool IsDigitSign(unsigned char Sign) {
  return Sign >= '0' && Sign <= '9';
}

// Signs and Cumulative run in parallel, the latter holding running sums, so shares need not add up
// to 1. Shares of 1 for A and 3 for B give sums 1 and 4; a point below 1 draws A, and one from 1
// up draws B. Draw needs at least one sign.
struct TWeighted {
  std::vector<unsigned char> Signs;
  std::vector<double> Cumulative;
  bool Empty() const { return Signs.empty(); }
  void Add(unsigned char Sign, double Share) {
    Signs.push_back(Sign);
    Cumulative.push_back((Cumulative.empty() ? 0 : Cumulative.back()) + Share);
  }
  // A sign drawn in its share.
  char Draw(TRandomSource& Random) const {
    constexpr uint32_t Steps = 1u << 30;
    const double at = Random.Draw(Steps) / double(Steps) * Cumulative.back();
    const size_t i =
        std::upper_bound(Cumulative.begin(), Cumulative.end(), at) - Cumulative.begin();
    // The index is capped in case rounding puts the point at the total, where upper_bound returns
    // the end.
    return static_cast<char>(Signs[std::min(i, Signs.size() - 1)]);
  }
};

// Items from Next, as many as the keyer sends in Seconds; one at least.
template <class TNext>
std::vector<std::string> Timed(double Seconds, const TMorseTiming& Timing, TNext Next) {
  const TMorseLengths lengths = MorseLengths(Timing);
  std::vector<std::string> items;
  double elapsed = 0;
  for (;;) {
    // An item is drawn before its time is tested, so the one that overruns is dropped. With items
    // of 4 s and a limit of 10 s the sums run 4, 8, 12 and two items are returned; a first item
    // longer than the limit is kept.
    std::string item = Next();
    elapsed += GroupSeconds(item, lengths);
    if (!items.empty() && elapsed > Seconds)
      return items;
    items.push_back(std::move(item));
  }
}

std::string Header(const std::string& Key, const TCourseSettings& Settings,
                   const std::string& Order, const TCourseTexts& Texts) {
  // The caption is composed in ANSI and converted as a whole, since the header becomes a line of
  // the OEM radiogram.
  return AnsiToOem(CourseText(
      Texts, Key,
      {std::to_string(Settings.Lesson), SignsCaption(LessonSigns(Order, Settings.Lesson))}));
}

// At least Count symbols drawn in the table's shares by the generator, without its layout: its
// text unframed holds the five-symbol groups a blank or a line apart.
std::string GeneratedSymbols(TGenerateAnalizeData& Data, int64_t Count, TRandomSource& Random) {
  TGeneratorParameters parameters;
  // The volume is counted in groups of five and rounded up: 12 symbols ask for (12 + 4) / 5 = 3
  // groups, that is 15 symbols.
  parameters.TextVolume = static_cast<int32_t>((Count + 4) / 5);
  parameters.Formating = false;
  std::string symbols;
  for (const char ch : GenerateText(Data, parameters, Random))
    if (ch != ' ' && ch != '\r')
      symbols += ch;
  return symbols;
}

} // namespace

// A dash lasts three units, another element one, and a gap of one unit lies between elements. A
// dot and a dash give 1 + 1 + 3 = 5 units. A sign without a code takes no time.
double SignSeconds(unsigned char Sign, const TMorseLengths& Lengths) {
  const char* code = MorseSign(Sign);
  if (!code)
    return 0;
  const size_t elements = std::strlen(code);
  double units = static_cast<double>(elements - 1); // the gaps inside the sign
  for (size_t i = 0; i < elements; ++i)
    units += code[i] == '-' ? 3 : 1;
  return units * Lengths.Unit;
}

double GroupSeconds(const std::string& Group, const TMorseLengths& Lengths) {
  // A group of five signs has four character gaps and one closing word gap.
  double seconds = Lengths.WordGap;
  for (size_t i = 0; i < Group.size(); ++i)
    seconds +=
        SignSeconds(static_cast<unsigned char>(Group[i]), Lengths) + (i > 0 ? Lengths.CharGap : 0);
  return seconds;
}

// Returns nothing when no sign has a positive share. GroupSize must be at least 1. The pool is
// drawn in one go, and Timed then cuts consecutive groups from it.
std::vector<std::string> ShareGroups(const TSignShares& Shares, int GroupSize, double Seconds,
                                     const TMorseTiming& Timing, TRandomSource& Random) {
  const TMorseLengths lengths = MorseLengths(Timing);
  TGenerateAnalizeData data;
  double shortest = std::numeric_limits<double>::max();
  for (int code = 0; code < 256; ++code)
    if (Shares[code] > 0) {
      data.Symbols[code].IsSelected = true;
      data.Symbols[code].Weight = Shares[code];
      shortest = std::min(shortest, SignSeconds(static_cast<unsigned char>(code), lengths));
    }
  if (shortest == std::numeric_limits<double>::max())
    return {};
  // Enough symbols for the most groups that could fit, all of the shortest sign; the groups
  // taken from the front of a shuffled pool keep its shares.
  const double shortestGroup =
      GroupSize * shortest + (GroupSize - 1) * lengths.CharGap + lengths.WordGap;
  // If the shortest group takes 2 s, 60 s hold 30 of them and 31 are prepared; the extra one is
  // what Timed draws and drops. This keeps substr from starting past the end of the pool.
  const int64_t most = static_cast<int64_t>(Seconds / shortestGroup) + 1;
  const std::string symbols = GeneratedSymbols(data, most * GroupSize, Random);
  size_t next = 0;
  return Timed(Seconds, Timing, [&] {
    const std::string group = symbols.substr(next, static_cast<size_t>(GroupSize));
    next += static_cast<size_t>(GroupSize);
    return group;
  });
}

std::vector<std::string> WordsOfSigns(const std::vector<std::string>& Words,
                                      const std::string& Signs) {
  std::vector<std::string> fitting;
  std::set<std::string> seen;
  for (const std::string& word : Words) {
    std::string capitals;
    for (const char ch : word)
      capitals += static_cast<char>(CompareSymbol(static_cast<unsigned char>(ch), TCheckOptions{}));
    // all_of is true for an empty string, so an empty word has to be ruled out separately.
    const bool fits = !capitals.empty() &&
                      std::all_of(capitals.begin(), capitals.end(),
                                  [&](char c) { return Signs.find(c) != std::string::npos; });
    // Duplicates are found by the folded spelling, so two words that differ only in case give one
    // entry, at the place of the first.
    if (fits && seen.insert(capitals).second)
      fitting.push_back(capitals);
  }
  return fitting;
}

std::vector<std::string> Callsigns(const TSignShares& Shares, double Seconds,
                                   const TMorseTiming& Timing, TRandomSource& Random) {
  // Letters and digits are weighed in separate pools, so the share of digits against letters has
  // no effect on a callsign; signs that are neither are left out.
  TWeighted letters, digits;
  for (int code = 0; code < 256; ++code)
    if (Shares[code] > 0) {
      const auto sign = static_cast<unsigned char>(code);
      if (IsLetter(sign))
        letters.Add(sign, Shares[code]);
      else if (IsDigitSign(sign))
        digits.Add(sign, Shares[code]);
    }
  if (letters.Empty() || digits.Empty())
    return {};
  return Timed(Seconds, Timing, [&] {
    std::string callsign;
    // The length is drawn once, when the loop starts: 1 + Draw(2) is 1 or 2 letters before the
    // digit, and 1 + Draw(3) below is 1 to 3 after it.
    for (uint32_t n = 1 + Random.Draw(2); n > 0; --n)
      callsign += letters.Draw(Random);
    callsign += digits.Draw(Random);
    for (uint32_t n = 1 + Random.Draw(3); n > 0; --n)
      callsign += letters.Draw(Random);
    return callsign;
  });
}

std::vector<std::string> DrawWords(const std::vector<std::string>& Words, double Seconds,
                                   const TMorseTiming& Timing, TRandomSource& Random) {
  if (Words.empty())
    return {};
  return Timed(Seconds, Timing,
               [&] { return Words[Random.Draw(static_cast<uint32_t>(Words.size()))]; });
}

std::vector<std::string> LayOutGroups(const std::string& Header,
                                      const std::vector<std::string>& Groups) {
  std::vector<std::string> lines = {Header};
  std::string row;
  for (const std::string& group : Groups) {
    // With groups of five, the fifth brings the row to 23 + 1 + 5 = 29 and still fits, while a
    // sixth would make 35 and opens a new row. A group longer than a row is not split but gets a
    // row to itself.
    if (!row.empty() && row.size() + 1 + group.size() > RowWidth) {
      lines.push_back(row);
      row.clear();
    }
    row += (row.empty() ? "" : " ") + group;
  }
  if (!row.empty())
    lines.push_back(row);
  return lines;
}

// Lines stays empty when nothing could be drawn, which is how the caller recognises a failure.
// Words are drawn evenly from the fitting ones; Shares affects only groups and callsigns.
TLessonText MakeLessonText(const TCourseSettings& Settings, const std::string& Order,
                           const TSignShares& Shares, const std::vector<std::string>& WordList,
                           uint32_t Seed, const TCourseTexts& Texts) {
  TRandomSource random(Seed);
  const double seconds = Settings.Minutes * 60.0;
  const TMorseTiming timing = LessonTiming(Settings);
  const std::string signs = LessonSigns(Order, Settings.Lesson);
  std::vector<std::string> groups;
  TLessonText text;
  switch (Settings.Kind) {
  case TLessonTextKind::Groups:
    groups = ShareGroups(Shares, Settings.GroupSize, seconds, timing, random);
    break;
  case TLessonTextKind::Words:
    groups = DrawWords(WordsOfSigns(WordList, signs), seconds, timing, random);
    if (groups.empty())
      text.Message = CourseText(Texts, "NoWords", {std::to_string(Settings.Lesson)});
    break;
  case TLessonTextKind::Callsigns:
    groups = Callsigns(Shares, seconds, timing, random);
    if (groups.empty())
      text.Message = CourseText(Texts, "NoCallsigns", {std::to_string(Settings.Lesson)});
    break;
  }
  if (!groups.empty())
    text.Lines = LayOutGroups(Header("LessonHeader", Settings, Order, Texts), groups);
  return text;
}

TLessonText MakeTestText(const TCourseSettings& Settings, const std::string& Order, uint32_t Seed,
                         const TCourseTexts& Texts) {
  TRandomSource random(Seed);
  // GroupSize is shared with the lessons, whereas the minutes and speeds are the test's own.
  const std::vector<std::string> groups =
      ShareGroups(LessonShares(Order, Settings.Lesson), Settings.GroupSize,
                  Settings.TestMinutes * 60.0, TestTiming(Settings), random);
  TLessonText text;
  text.Lines = LayOutGroups(Header("TestHeader", Settings, Order, Texts), groups);
  return text;
}

std::vector<std::string> IntroductionLines(const std::string& Order, int Lesson,
                                           const TCourseTexts& Texts) {
  const unsigned char newest = NewestSign(Order, Lesson);
  std::string row;
  // Gives the sign five times with blanks between, such as "K K K K K", so that the keyer treats
  // each one as a group.
  for (int i = 0; i < IntroductionRepeats; ++i)
    row += (row.empty() ? "" : " ") + std::string(1, static_cast<char>(newest));
  return {AnsiToOem(CourseText(Texts, "IntroductionHeader", {SignCaption(newest)})), row};
}
