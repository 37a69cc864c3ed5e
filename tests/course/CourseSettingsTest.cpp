/*
 * Checks that course settings survive a trip through the settings file, that speeds convert
 * between characters and words a minute, and that the language files match the built-in texts key
 * by key. Settings go out through CourseSettingsWrite and back through CourseSettingsRead, which
 * brings numbers into their limits. Texts are looked up by key, and CourseText fills their %s
 * fields.
 */
#include "CourseSettings.h"

#include "CourseTestSupport.h"
#include "IniFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CourseSettings, SpeedsReadInEitherUnit) {
  const TCourseTexts texts = DefaultCourseTexts();
  struct TCase {
    int Cpm;
    const char* Cpms;
    const char* Wpms;
  } cases[] = {
      {100, "100 зн/мин", "20 сл/мин"},
      {76, "76 зн/мин", "15,2 сл/мин"},
      {10, "10 зн/мин", "2 сл/мин"},
      {599, "599 зн/мин", "119,8 сл/мин"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SpeedText(c.Cpm, TSpeedUnit::Cpm, texts), Ansi(c.Cpms));
    EXPECT_EQ(SpeedText(c.Cpm, TSpeedUnit::Wpm, texts), Ansi(c.Wpms));
    EXPECT_EQ(WpmToCpm(CpmToWpm(c.Cpm)), c.Cpm);
  }
  EXPECT_EQ(WpmToCpm(15.3), 77); // the nearest whole character speed
}

TEST(CourseSettings, KeptInTheSettingsFileAndBroughtIntoRange) {
  QTemporaryDir dir;
  const std::string ini = dir.filePath("Tumbel2.ini").toStdString();
  TCourseSettings written;
  written.Order = TCourseOrderKind::Own;
  written.OwnOrder = Oem("К М Ы");
  written.Lesson = 7;
  written.Kind = TLessonTextKind::Callsigns;
  written.SpeedUnit = TSpeedUnit::Wpm;
  written.TestRule = TTestRule::SolidCopy;
  {
    TIniFile file(ini);
    CourseSettingsWrite(file, "Course", written);
    // Set after CourseSettingsWrite so that these out-of-range values are the ones that reach the
    // file.
    file.WriteInteger("Course", "GroupSize", 11);
    file.WriteInteger("Course", "PassMark", 49);
    file.WriteInteger("Course", "Minutes", 0);
    file.UpdateFile();
  }
  TCourseSettings read;
  CourseSettingsRead(TIniFile(ini), "Course", read);
  EXPECT_EQ(read.OwnOrder, written.OwnOrder);
  EXPECT_EQ(read.Lesson, 7);
  EXPECT_EQ(read.Kind, TLessonTextKind::Callsigns);
  EXPECT_EQ(read.SpeedUnit, TSpeedUnit::Wpm);
  EXPECT_EQ(read.TestRule, TTestRule::SolidCopy);
  EXPECT_EQ(read.GroupSize, MaxGroupSize);
  EXPECT_EQ(read.PassMark, MinPassMark);
  EXPECT_EQ(read.Minutes, MinLessonMinutes);
  // The own order is stored as typed; its blanks go only when CourseOrder turns it into signs.
  EXPECT_EQ(CourseOrder(read).Signs, Oem("КМЫ"));

  // The defaults: groups of five for a minute at 100 and 75 with Farnsworth spacing, pass at 90.
  const TCourseSettings defaults;
  EXPECT_EQ(LessonTiming(defaults).CharSpeed, 100);
  EXPECT_EQ(LessonTiming(defaults).OverallSpeed, 75);
  EXPECT_EQ(defaults.PassMark, 90);
  const TMorseOptions keyed = WithSpeeds(TMorseOptions{}, LessonTiming(defaults));
  EXPECT_TRUE(keyed.Farnsworth);
  EXPECT_EQ(keyed.OverallSpeed, 75);
}

} // namespace

namespace {

int Fields(const std::string& Text) {
  int count = 0;
  for (size_t at = Text.find("%s"); at != std::string::npos; at = Text.find("%s", at + 2))
    ++count;
  return count;
}

TEST(CourseTexts, LanguageFilesHoldEveryKey) {
  const TCourseTexts builtIn = DefaultCourseTexts();
  const TCourseTexts russian = ReadCourseTexts(TUMBEL_SOURCE_DIR "/resources/Rus.lng");
  const TCourseTexts english = ReadCourseTexts(TUMBEL_SOURCE_DIR "/resources/Eng.lng");
  EXPECT_EQ(russian, builtIn);
  for (const auto& [key, text] : builtIn) {
    // A key the English texts lack makes at() throw, and a text equal to the built-in Russian one
    // counts as untranslated. Equal field counts keep the arguments given to CourseText matched in
    // either language.
    EXPECT_NE(english.at(key), text) << key;
    EXPECT_EQ(Fields(english.at(key)), Fields(text)) << key;
  }
  EXPECT_EQ(CourseText(english, "HowFarShort", {"4,0"}), "4,0 % short of the next lesson.");
}

} // namespace
