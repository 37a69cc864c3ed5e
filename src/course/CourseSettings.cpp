/*
 * Brings course settings into range, loads and saves them in an INI section, and derives from them
 * the keying timings, the transmission options, the sign order and speed captions. Reading falls
 * back on the values already in the caller's struct and ends with the same range check a caller
 * can run on settings it put together itself. The timings carry an overall speed of 0 when
 * Farnsworth spacing is off, and WithSpeeds turns that back into a flag on the options.
 */
#include "CourseSettings.h"

#include "CodePages.h"
#include "IniFile.h"

#include <algorithm>

TCourseSettings ValidCourseSettings(const TCourseSettings& Settings) {
  TCourseSettings s = Settings;
  // An integer from the settings file can be cast to an enum without matching an enumerator, so
  // the range is tested; 99 becomes Latin. The test relies on Latin being the lowest enumerator
  // and Own the highest.
  if (s.Order < TCourseOrderKind::Latin || s.Order > TCourseOrderKind::Own)
    s.Order = TCourseOrderKind::Latin;
  if (s.Kind < TLessonTextKind::Groups || s.Kind > TLessonTextKind::Callsigns)
    s.Kind = TLessonTextKind::Groups;
  if (s.TestRule != TTestRule::SolidCopy)
    s.TestRule = TTestRule::ErrorsPerText;
  if (s.SpeedUnit != TSpeedUnit::Wpm)
    s.SpeedUnit = TSpeedUnit::Cpm;
  // Only the lower bound is set here, because the highest lesson depends on the length of the
  // order.
  s.Lesson = std::max(1, s.Lesson);
  s.GroupSize = std::clamp(s.GroupSize, MinGroupSize, MaxGroupSize);
  s.Minutes = std::clamp(s.Minutes, MinLessonMinutes, MaxLessonMinutes);
  s.TestMinutes = std::clamp(s.TestMinutes, MinLessonMinutes, MaxLessonMinutes);
  // The speeds are clamped one by one and not against each other. An overall speed above the
  // character speed passes, and WithSpeeds then keys without Farnsworth spacing.
  for (int* speed : {&s.CharSpeed, &s.OverallSpeed, &s.TestCharSpeed, &s.TestOverallSpeed})
    *speed = std::clamp(*speed, MinMorseSpeed, MaxMorseSpeed);
  s.PassMark = std::clamp(s.PassMark, MinPassMark, MaxPassMark);
  s.TestMaxErrors = std::max(0, s.TestMaxErrors);
  return s;
}

// Each key is read with the current value of Settings as its default, so the caller must pass a
// struct that already holds sensible values.
void CourseSettingsRead(const TIniFile& Ini, const std::string& Section,
                        TCourseSettings& Settings) {
  TCourseSettings& s = Settings;
  s.Order = TCourseOrderKind(Ini.ReadInteger(Section, "Order", int(s.Order)));
  // The settings file is ANSI text.
  s.OwnOrder = AnsiToOem(Ini.ReadString(Section, "OwnOrder", OemToAnsi(s.OwnOrder)));
  s.Lesson = Ini.ReadInteger(Section, "Lesson", s.Lesson);
  s.Kind = TLessonTextKind(Ini.ReadInteger(Section, "Kind", int(s.Kind)));
  s.GroupSize = Ini.ReadInteger(Section, "GroupSize", s.GroupSize);
  s.Minutes = Ini.ReadInteger(Section, "Minutes", s.Minutes);
  s.CharSpeed = Ini.ReadInteger(Section, "CharSpeed", s.CharSpeed);
  s.OverallSpeed = Ini.ReadInteger(Section, "OverallSpeed", s.OverallSpeed);
  s.Farnsworth = Ini.ReadBool(Section, "Farnsworth", s.Farnsworth);
  s.PassMark = Ini.ReadInteger(Section, "PassMark", s.PassMark);
  s.SpeedUnit = TSpeedUnit(Ini.ReadInteger(Section, "SpeedUnit", int(s.SpeedUnit)));
  s.TestMinutes = Ini.ReadInteger(Section, "TestMinutes", s.TestMinutes);
  s.TestCharSpeed = Ini.ReadInteger(Section, "TestCharSpeed", s.TestCharSpeed);
  s.TestOverallSpeed = Ini.ReadInteger(Section, "TestOverallSpeed", s.TestOverallSpeed);
  s.TestFarnsworth = Ini.ReadBool(Section, "TestFarnsworth", s.TestFarnsworth);
  s.TestRule = TTestRule(Ini.ReadInteger(Section, "TestRule", int(s.TestRule)));
  s.TestMaxErrors = Ini.ReadInteger(Section, "TestMaxErrors", s.TestMaxErrors);
  Settings = ValidCourseSettings(s);
}

// Values are written as they stand, without a range check. The keys must stay the same as in
// CourseSettingsRead, and OwnOrder is converted from OEM to ANSI, the reverse of the conversion on
// reading.
void CourseSettingsWrite(TIniFile& Ini, const std::string& Section,
                         const TCourseSettings& Settings) {
  const TCourseSettings& s = Settings;
  Ini.WriteInteger(Section, "Order", int(s.Order));
  Ini.WriteString(Section, "OwnOrder", OemToAnsi(s.OwnOrder));
  Ini.WriteInteger(Section, "Lesson", s.Lesson);
  Ini.WriteInteger(Section, "Kind", int(s.Kind));
  Ini.WriteInteger(Section, "GroupSize", s.GroupSize);
  Ini.WriteInteger(Section, "Minutes", s.Minutes);
  Ini.WriteInteger(Section, "CharSpeed", s.CharSpeed);
  Ini.WriteInteger(Section, "OverallSpeed", s.OverallSpeed);
  Ini.WriteBool(Section, "Farnsworth", s.Farnsworth);
  Ini.WriteInteger(Section, "PassMark", s.PassMark);
  Ini.WriteInteger(Section, "SpeedUnit", int(s.SpeedUnit));
  Ini.WriteInteger(Section, "TestMinutes", s.TestMinutes);
  Ini.WriteInteger(Section, "TestCharSpeed", s.TestCharSpeed);
  Ini.WriteInteger(Section, "TestOverallSpeed", s.TestOverallSpeed);
  Ini.WriteBool(Section, "TestFarnsworth", s.TestFarnsworth);
  Ini.WriteInteger(Section, "TestRule", int(s.TestRule));
  Ini.WriteInteger(Section, "TestMaxErrors", s.TestMaxErrors);
}

// With speeds 100 and 75 this gives {100, 75} with Farnsworth spacing and {100, 0} without it.
TMorseTiming LessonTiming(const TCourseSettings& Settings) {
  return {Settings.CharSpeed, Settings.Farnsworth ? Settings.OverallSpeed : 0};
}

TMorseTiming TestTiming(const TCourseSettings& Settings) {
  return {Settings.TestCharSpeed, Settings.TestFarnsworth ? Settings.TestOverallSpeed : 0};
}

TMorseOptions WithSpeeds(TMorseOptions Options, const TMorseTiming& Timing) {
  Options.CharSpeed = Timing.CharSpeed;
  // Timing {100, 75} turns the spacing on; {100, 0} and {100, 120} turn it off and leave the
  // OverallSpeed of Options as it was.
  Options.Farnsworth = Timing.OverallSpeed > 0 && Timing.OverallSpeed < Timing.CharSpeed;
  if (Options.Farnsworth)
    Options.OverallSpeed = Timing.OverallSpeed;
  return Options;
}

TOrderCheck CourseOrder(const TCourseSettings& Settings) {
  // An own order is checked anew on each call, so the result can carry a fault that the caller has
  // to test for.
  if (Settings.Order == TCourseOrderKind::Own)
    return CheckOrder(Settings.OwnOrder);
  TOrderCheck check;
  check.Signs = BuiltInOrder(Settings.Order);
  return check;
}

std::string SpeedText(int Cpm, TSpeedUnit Unit, const TCourseTexts& Texts) {
  return CourseText(Texts, Unit == TSpeedUnit::Cpm ? "SpeedCpm" : "SpeedWpm",
                    {SpeedValueText(Cpm, Unit)});
}
