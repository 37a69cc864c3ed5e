/*
 * Holds lesson texts to their rules: length in minutes, signs drawn only from the lesson, the
 * weight of the newest sign, row layout and the introduction of a new sign. MakeLessonText gets
 * settings, an order, shares and a seed; Groups reads the groups back from its lines, and
 * KeyedSeconds has the keyer time the same lines. The lines are OEM bytes, so Cyrillic
 * expectations are converted before they are compared.
 */
#include "LessonText.h"

#include "CourseTestSupport.h"
#include "Keyer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// What the keyer takes for the whole radiogram, element by element.
double KeyedSeconds(const std::vector<std::string>& Lines, const TMorseTiming& Timing) {
  // The time is summed from the elements the keyer itself produces, so an error in the text
  // maker's own estimate cannot hide here.
  auto elements = RadiogramElements(std::make_shared<TRadiogramLines>(Lines), TKeyRange{},
                                    WithSpeeds(TMorseOptions{}, Timing));
  double seconds = 0;
  for (TMorseElement element; elements->Next(element);)
    seconds += element.Seconds;
  return seconds;
}

std::vector<std::string> Groups(const std::vector<std::string>& Lines) {
  std::vector<std::string> groups;
  for (const TTextGroup& group : RadiogramGroups(Lines, {}))
    groups.push_back(group.Symbols);
  return groups;
}

TEST(LessonText, GroupsFillTheMinutesAtTheLessonSpeeds) {
  struct TCase {
    TCourseOrderKind Order;
    int Lesson, GroupSize, Minutes, CharSpeed, OverallSpeed;
    bool Farnsworth;
  } cases[] = {
      {TCourseOrderKind::Latin, 1, 5, 1, 100, 75, true},
      {TCourseOrderKind::Russian, 10, 3, 3, 60, 75, false},
      {TCourseOrderKind::Latin2, 40, 10, 2, 600, 300, true},
      {TCourseOrderKind::Latin, 5, 1, 1, 10, 10, false},
  };
  const TCourseTexts texts = DefaultCourseTexts();
  for (const TCase& c : cases) {
    TCourseSettings settings;
    settings.Lesson = c.Lesson;
    settings.GroupSize = c.GroupSize;
    settings.Minutes = c.Minutes;
    settings.CharSpeed = c.CharSpeed;
    settings.OverallSpeed = c.OverallSpeed;
    settings.Farnsworth = c.Farnsworth;
    SCOPED_TRACE("lesson " + std::to_string(c.Lesson) + " at " + std::to_string(c.CharSpeed));
    const std::string order = BuiltInOrder(c.Order);
    const TLessonText text =
        MakeLessonText(settings, order, LessonShares(order, c.Lesson), {}, 7, texts);
    ASSERT_TRUE(text.Valid());
    EXPECT_EQ(text.Lines[0], Oem("УРОК ") + std::to_string(c.Lesson) + ": " +
                                 AnsiToOem(SignsCaption(LessonSigns(order, c.Lesson))));
    const std::vector<std::string> groups = Groups(text.Lines);
    ASSERT_FALSE(groups.empty());
    for (const std::string& group : groups) {
      EXPECT_EQ(group.size(), size_t(c.GroupSize));
      EXPECT_EQ(group.find_first_not_of(LessonSigns(order, c.Lesson)), std::string::npos) << group;
    }
    // The keyer's own time: within the minutes, and short of them by less than one more group.
    const double seconds = KeyedSeconds(text.Lines, LessonTiming(settings));
    // 0 is five dashes, so a group of zeros bounds the time of one more group. With Minutes = 1
    // the keyed time must be above 60 - longest and at most 60 seconds; the 1e-9 only absorbs
    // rounding in the long sum.
    const double longest =
        GroupSeconds(std::string(size_t(c.GroupSize), '0'), MorseLengths(LessonTiming(settings)));
    EXPECT_LE(seconds, c.Minutes * 60.0 + 1e-9);
    EXPECT_GT(seconds, c.Minutes * 60.0 - longest);
  }
}

TEST(LessonText, NewestSignComesTwiceAsOftenAndTheSeedFixesTheText) {
  TCourseSettings settings;
  settings.Lesson = 2; // K M R, R the newest
  // Ten minutes give enough signs for the ratios to settle: at shares 1:1:2 R makes about half the
  // text, K and M a quarter each.
  settings.Minutes = 10;
  const std::string order = BuiltInOrder(TCourseOrderKind::Latin);
  const TLessonText text =
      MakeLessonText(settings, order, LessonShares(order, 2), {}, 12345, DefaultCourseTexts());
  std::map<char, int> counts;
  for (const std::string& group : Groups(text.Lines))
    for (const char sign : group)
      ++counts[sign];
  EXPECT_NEAR(double(counts['R']) / counts['K'], 2.0, 0.25);
  EXPECT_NEAR(double(counts['R']) / counts['M'], 2.0, 0.25);
  // The texts are {} here and DefaultCourseTexts() above, so equality also needs the same header
  // from both; the 12346 text can then differ only in its groups.
  EXPECT_EQ(MakeLessonText(settings, order, LessonShares(order, 2), {}, 12345, {}).Lines,
            text.Lines);
  EXPECT_NE(MakeLessonText(settings, order, LessonShares(order, 2), {}, 12346, {}).Lines,
            text.Lines);
}

TEST(LessonText, RowsHoldFiveGroupsOfFive) {
  const auto lines = LayOutGroups("H", std::vector<std::string>(12, "KMKMK"));
  // One header line, then rows of 5 + 5 + 2 groups.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "KMKMK KMKMK KMKMK KMKMK KMKMK");
  EXPECT_EQ(lines[3], "KMKMK KMKMK");
  // A group longer than a row still gets one.
  EXPECT_EQ(LayOutGroups("H", {std::string(40, 'K')}).size(), 2u);
}

TEST(LessonText, NewestSignIntroducedAloneFiveTimes) {
  const std::string order = BuiltInOrder(TCourseOrderKind::Russian);
  const auto lines = IntroductionLines(order, 3, DefaultCourseTexts());
  // This С is the Cyrillic letter, three dots; a Latin C has another code.
  EXPECT_EQ(lines[0], Oem("НОВЫЙ ЗНАК: С  ..."));
  EXPECT_EQ(Groups(lines), std::vector<std::string>(5, Oem("С")));
}

} // namespace
