#pragma once
// What the trainee sets for the lessons and the tests, with their ranges, and the speeds in
// either unit.
#include "CourseOrder.h"
#include "MorseOptions.h"
#include "MorseSpeedUnit.h"
#include "MorseTiming.h"

#include <string>

class TIniFile;

enum class TLessonTextKind { Groups, Words, Callsigns };
enum class TTestRule { ErrorsPerText, SolidCopy };

struct TCourseSettings {
  TCourseOrderKind Order = TCourseOrderKind::Latin;
  std::string OwnOrder; // the trainee's line of signs (OEM), for TCourseOrderKind::Own
  int Lesson = 1;
  TLessonTextKind Kind = TLessonTextKind::Groups;
  int GroupSize = 5;     // 1 .. 10
  int Minutes = 1;       // 1 .. 10
  int CharSpeed = 100;   // characters per minute
  int OverallSpeed = 75; // characters per minute, with Farnsworth spacing
  bool Farnsworth = true;
  int PassMark = DefaultPassMark;
  TSpeedUnit SpeedUnit = TSpeedUnit::Cpm;
  // The test ("Зачёт").
  int TestMinutes = 1;
  int TestCharSpeed = 100;
  int TestOverallSpeed = 75;
  bool TestFarnsworth = true;
  TTestRule TestRule = TTestRule::ErrorsPerText;
  int TestMaxErrors = 5;
};

constexpr int MinGroupSize = 1, MaxGroupSize = 10;
constexpr int MinLessonMinutes = 1, MaxLessonMinutes = 10;

// Each value brought into its range.
TCourseSettings ValidCourseSettings(const TCourseSettings& Settings);
void CourseSettingsRead(const TIniFile& Ini, const std::string& Section, TCourseSettings& Settings);
void CourseSettingsWrite(TIniFile& Ini, const std::string& Section,
                         const TCourseSettings& Settings);

// The timing of the lessons' and of the tests' keying.
TMorseTiming LessonTiming(const TCourseSettings& Settings);
TMorseTiming TestTiming(const TCourseSettings& Settings);
// The transmission settings (tone, volume, band conditions) with the course's speeds.
TMorseOptions WithSpeeds(TMorseOptions Options, const TMorseTiming& Timing);

// The signs of the chosen order: a built-in one, or the trainee's own as checked.
TOrderCheck CourseOrder(const TCourseSettings& Settings);

// A speed kept in characters per minute with its unit: "100 зн/мин", "20 сл/мин", "15,2 сл/мин".
std::string SpeedText(int Cpm, TSpeedUnit Unit, const TCourseTexts& Texts);
