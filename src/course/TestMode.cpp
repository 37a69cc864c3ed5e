/*
 * Judges a checked copy against the test's rule and words the verdict. The figures of both rules
 * are filled in whichever one applies, and the rule then decides which of them count towards
 * passing and appear in the text.
 */
#include "TestMode.h"

int EffectiveSpeed(const TMorseTiming& Timing) {
  // The same condition as in WithSpeeds: {100, 75} gives 75, while {100, 0} gives 100.
  const bool farnsworth = Timing.OverallSpeed > 0 && Timing.OverallSpeed < Timing.CharSpeed;
  return farnsworth ? Timing.OverallSpeed : Timing.CharSpeed;
}

int SolidCopyRun(const TMorseTiming& Timing) {
  return EffectiveSpeed(Timing); // characters per minute, for one minute
}

TTestResult JudgeTest(const TCopyCheckResult& Copy, const TCourseSettings& Settings) {
  TTestResult result;
  result.Rule = Settings.TestRule;
  result.SymbolsSent = Copy.SymbolsSent;
  result.Errors = AttemptOf(Copy).Errors;
  result.MaxErrors = Settings.TestMaxErrors;
  result.LongestRun = Copy.LongestRightRun;
  result.RunNeeded = SolidCopyRun(TestTiming(Settings));
  // Without the test for sent symbols, an empty text would pass the error rule with 0 errors.
  result.Passed = Copy.SymbolsSent > 0 &&
                  (result.Rule == TTestRule::ErrorsPerText ? result.Errors <= result.MaxErrors
                                                           : result.LongestRun >= result.RunNeeded);
  return result;
}

std::string TestResultText(const TTestResult& Result, const TCourseTexts& Texts) {
  const std::string figures =
      Result.Rule == TTestRule::ErrorsPerText
          ? CourseText(Texts, "TestRuleErrors",
                       {std::to_string(Result.Errors), std::to_string(Result.MaxErrors)})
          : CourseText(Texts, "TestRuleSolid",
                       {std::to_string(Result.LongestRun), std::to_string(Result.RunNeeded)});
  return figures + " " + CourseText(Texts, Result.Passed ? "TestPassed" : "TestFailed");
}
