/*
 * Judges made-up copies under both test rules, a limit on errors and an unbroken run of right
 * symbols. Sent makes a fixed text, WrongAt or a string edit spoils it at known places, and Judge
 * lays both out with Radiogram, has CheckCopy compare them and hands the outcome to JudgeTest. The
 * spoiled places are chosen, so the expected errors and runs can be counted by hand.
 */
#include "TestMode.h"

#include "CourseTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A sent radiogram of Symbols symbols in groups of five, and its copy with the symbols at the
// given places (from 0) copied wrong.
std::vector<std::string> Radiogram(const std::string& Symbols) {
  std::vector<std::string> lines = {"HEADER"};
  for (size_t i = 0; i < Symbols.size(); i += 25) {
    std::string row;
    // substr cuts the last group short where the text ends: 99 symbols end in a row of 24 whose
    // last group has 4.
    for (size_t j = i; j < std::min(Symbols.size(), i + 25); j += 5)
      row += (row.empty() ? "" : " ") + Symbols.substr(j, 5);
    lines.push_back(row);
  }
  return lines;
}

std::string Sent(size_t Count) {
  const std::string signs = "KMRSUAPTLOWI";
  std::string symbols;
  // 7 and 12 share no factor, so each full block of twelve places uses every sign once, and i / 12
  // shifts the next block by one: place 0 is K, place 12 is M.
  for (size_t i = 0; i < Count; ++i)
    symbols += signs[(i * 7 + i / 12) % signs.size()];
  return symbols;
}

std::string WrongAt(std::string Symbols, std::initializer_list<size_t> Places) {
  for (const size_t place : Places)
    Symbols[place] = Symbols[place] == 'E' ? 'T' : 'E';
  return Symbols;
}

TTestResult Judge(const std::string& Sent, const std::string& Copy, TTestRule Rule,
                  int CharSpeed = 60, int OverallSpeed = 60) {
  TCourseSettings settings;
  settings.TestRule = Rule;
  settings.TestCharSpeed = CharSpeed;
  settings.TestOverallSpeed = OverallSpeed;
  settings.TestFarnsworth = OverallSpeed < CharSpeed;
  return JudgeTest(CheckCopy(Radiogram(Sent), Radiogram(Copy), {}), settings);
}

TEST(TestMode, ErrorsPerTextPassAtMostTheSetErrors) {
  const std::string sent = Sent(50);
  // Places 20 to 24, the whole fifth group, are left out. That counts as 5 errors, one per symbol,
  // and just passes; one more wrong symbol makes 6.
  const std::string missedGroup = sent.substr(0, 20) + sent.substr(25);
  struct TCase {
    std::string Copy;
    int Errors;
    bool Passed;
  } cases[] = {
      {sent, 0, true},
      {WrongAt(sent, {0, 9, 17, 30, 49}), 5, true},
      {WrongAt(sent, {0, 9, 17, 30, 44, 49}), 6, false},
      {missedGroup, 5, true},
      {WrongAt(missedGroup, {0}), 6, false},
  };
  for (const TCase& c : cases) {
    const TTestResult result = Judge(sent, c.Copy, TTestRule::ErrorsPerText);
    EXPECT_EQ(result.Errors, c.Errors) << c.Copy;
    EXPECT_EQ(result.Passed, c.Passed) << c.Copy;
  }
  // Nothing sent means no errors, yet it must not pass.
  EXPECT_FALSE(Judge("", "", TTestRule::ErrorsPerText).Passed);
}

TEST(TestMode, SolidCopyPassesAtOneMinuteOfCharactersWithoutError) {
  // At 60 characters a minute a character is a second; at 100 with Farnsworth spacing to 75 the
  // text comes out at 75 a minute.
  struct TCase {
    int CharSpeed, OverallSpeed;
    size_t RunSeconds;
    bool Passed;
  } cases[] = {
      {60, 60, 59, false},  {60, 60, 61, true},  {60, 60, 60, true},
      {100, 75, 59, false}, {100, 75, 61, true},
  };
  for (const TCase& c : cases) {
    // Rounded down to whole characters: at 75 a minute 59 s gives 73 and 61 s gives 76, either
    // side of the 75 needed.
    const size_t run = c.RunSeconds * size_t(std::min(c.CharSpeed, c.OverallSpeed)) / 60;
    // A wrong symbol before the run and one after it; the rest of the text shorter runs.
    const std::string sent = Sent(run + 40);
    // The run fills places 20 to 19 + run; the stretches around it are 19, 9 and 9 symbols, too
    // short to be taken for the longest.
    const std::string copy = WrongAt(sent, {19, 20 + run, 20 + run + 10});
    const TTestResult result = Judge(sent, copy, TTestRule::SolidCopy, c.CharSpeed, c.OverallSpeed);
    SCOPED_TRACE(std::to_string(c.RunSeconds) + " s at " + std::to_string(c.OverallSpeed));
    EXPECT_EQ(result.LongestRun, int(run));
    EXPECT_EQ(result.RunNeeded, std::min(c.CharSpeed, c.OverallSpeed));
    EXPECT_EQ(result.Passed, c.Passed);
  }
}

TEST(TestMode, SolidCopyRunBrokenByAMissedOrAnExtraSymbol) {
  const std::string sent = Sent(100);
  std::string extra = sent;
  // A break at place 50 leaves at most 50 symbols on either side, under the 60 needed, while the
  // unspoiled copy reaches 100.
  extra.insert(50, "E");
  std::string missed = sent;
  missed.erase(50, 1);
  for (const std::string& copy : {extra, missed}) {
    const TTestResult result = Judge(sent, copy, TTestRule::SolidCopy);
    EXPECT_LE(result.LongestRun, 50) << copy;
    EXPECT_FALSE(result.Passed) << copy;
  }
  EXPECT_EQ(Judge(sent, sent, TTestRule::SolidCopy).LongestRun, 100);
}

TEST(TestMode, ResultNamesTheRuleAndTheFigures) {
  const TCourseTexts texts = DefaultCourseTexts();
  const std::string sent = Sent(80);
  EXPECT_EQ(TestResultText(Judge(sent, WrongAt(sent, {3, 4}), TTestRule::ErrorsPerText), texts),
            Ansi("Зачёт по числу ошибок: 2 ош., допускается не больше 5. Зачёт сдан."));
  // Place 40 leaves runs of 40 and 39 symbols, and the longer one is named.
  EXPECT_EQ(TestResultText(Judge(sent, WrongAt(sent, {40}), TTestRule::SolidCopy), texts),
            Ansi("Зачёт по слитному приёму: 40 знаков подряд без ошибок, нужно не меньше 60. "
                 "Зачёт не сдан."));
}

} // namespace
