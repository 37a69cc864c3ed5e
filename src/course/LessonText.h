#pragma once
// The texts a lesson keys: random groups of its signs in their shares (through the generator's
// core), words or callsigns made of its signs only, as long as the set minutes hold at the
// lesson's speeds; and the newest sign keyed alone before the lesson. A text is a radiogram: its
// header line, then rows of groups (OEM).
#include "CourseSettings.h"
#include "Generator.h"

#include <string>
#include <vector>

// The time the keyer takes for a sign's marks and the gaps inside it.
double SignSeconds(unsigned char Sign, const TMorseLengths& Lengths);
// The time the keyer takes for a group (a run of keyed characters) and the word gap after it.
double GroupSeconds(const std::string& Group, const TMorseLengths& Lengths);

// Groups of GroupSize signs drawn in their shares, as many as the keyer sends in Seconds at the
// timing; one at least.
std::vector<std::string> ShareGroups(const TSignShares& Shares, int GroupSize, double Seconds,
                                     const TMorseTiming& Timing, TRandomSource& Random);

// The words of the lists that hold the lesson's signs only (in their capitals), in list order.
std::vector<std::string> WordsOfSigns(const std::vector<std::string>& Words,
                                      const std::string& Signs);
// Callsigns made as real ones are, of the given signs only: a prefix of one or two letters, a
// digit and a suffix of one to three letters, letters drawn in their shares. Empty when the signs
// hold no letter or no digit.
std::vector<std::string> Callsigns(const TSignShares& Shares, double Seconds,
                                   const TMorseTiming& Timing, TRandomSource& Random);
// Words drawn from the list, as many as the keyer sends in Seconds; one at least. Empty for an
// empty list.
std::vector<std::string> DrawWords(const std::vector<std::string>& Words, double Seconds,
                                   const TMorseTiming& Timing, TRandomSource& Random);

// The rows of a radiogram: groups a blank apart, a row as long as five groups of five.
std::vector<std::string> LayOutGroups(const std::string& Header,
                                      const std::vector<std::string>& Groups);

struct TLessonText {
  std::vector<std::string> Lines; // the radiogram, header first
  std::string Message;            // ANSI: why there is no text
  bool Valid() const { return !Lines.empty(); }
};

// The text of a lesson of the kind the settings choose, with the given shares. Words come from
// the lists handed in (OEM, every list's words together).
TLessonText MakeLessonText(const TCourseSettings& Settings, const std::string& Order,
                           const TSignShares& Shares, const std::vector<std::string>& WordList,
                           uint32_t Seed, const TCourseTexts& Texts);
// The test's text: groups of the lesson's signs at their plain shares, for the test's minutes at
// the test's speeds.
TLessonText MakeTestText(const TCourseSettings& Settings, const std::string& Order, uint32_t Seed,
                         const TCourseTexts& Texts);

// How often the newest sign is keyed alone before its lesson.
constexpr int IntroductionRepeats = 5;
// The newest sign keyed alone, its name in the header.
std::vector<std::string> IntroductionLines(const std::string& Order, int Lesson,
                                           const TCourseTexts& Texts);
