#pragma once
// The test ("Зачёт"): a copy of a text of set length at set speeds, judged by one of two rules.
#include "CourseSettings.h"

#include <string>

// The speed the text comes out at: the overall speed with Farnsworth spacing, else the
// character speed.
int EffectiveSpeed(const TMorseTiming& Timing);
// One minute's worth of characters at the speed: the error-free run solid copy needs.
int SolidCopyRun(const TMorseTiming& Timing);

struct TTestResult {
  TTestRule Rule = TTestRule::ErrorsPerText;
  bool Passed = false;
  int SymbolsSent = 0;
  int Errors = 0;     // wrong, missed and extra symbols
  int MaxErrors = 0;  // errors per text: the most that pass
  int LongestRun = 0; // solid copy: sent symbols copied right in a row
  int RunNeeded = 0;  // solid copy: the run that passes
};

// Errors per text pass at most MaxErrors errors; solid copy passes at an error-free run of at
// least one minute's worth of characters at the test's speed.
TTestResult JudgeTest(const TCopyCheckResult& Copy, const TCourseSettings& Settings);
// The rule and its figures, then whether the test was passed (ANSI).
std::string TestResultText(const TTestResult& Result, const TCourseTexts& Texts);
