/*
 * Checks the word lists of the Morse course and the lesson texts built from them. The shipped
 * lists are read from the source tree, cut down to the words a lesson's signs can spell and handed
 * to MakeLessonText; RadiogramGroups then splits the text back into groups to be held against the
 * same signs. Callsign texts take that path with an empty word list. A lesson whose signs can't
 * supply its text comes back as not valid, with a message naming the lesson.
 */
#include "LessonText.h"
#include "WordLists.h"

#include "CourseTestSupport.h"
#include "MorseCode.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

// The macro has to expand to a string literal, since the path is joined to it by literal
// concatenation.
const std::string ListFolder = TUMBEL_SOURCE_DIR "/resources/course";

bool Contains(const std::vector<std::string>& Words, const std::string& Word) {
  return std::find(Words.begin(), Words.end(), Word) != Words.end();
}

TEST(Words, ListsAreWordsApartWithNotesLeftOut) {
  // A semicolon starts a note only at the beginning of a line: ";another" is dropped, while ";NOT"
  // after SEA stays a word.
  EXPECT_EQ(WordsOfList("; a note\r\nCAT  DOG\tSUN\r\n;another\nSEA ;NOT A NOTE\r"),
            (std::vector<std::string>{"CAT", "DOG", "SUN", "SEA", ";NOT", "A", "NOTE"}));
  EXPECT_TRUE(ReadWordLists(ListFolder + "/missing").empty());
}

TEST(Words, ShippedListsHoldKeyedWordsInTheRadiogramCodePage) {
  const std::vector<std::string> words = ReadWordLists(ListFolder);
  ASSERT_GT(words.size(), 500u);
  // A list saved in another code page would hold bytes the keyer has no sign for.
  for (const std::string& word : words)
    EXPECT_TRUE(std::all_of(word.begin(), word.end(), [](char ch) {
      // The cast matters where char is signed: Cyrillic code page bytes are above 127 and would
      // arrive as negative numbers.
      return IsKeyedSymbol(static_cast<unsigned char>(ch));
    })) << word;
  for (const char* word : {"THE", "QTH", "МАМА", "ПРИЁМ"})
    EXPECT_TRUE(Contains(words, Oem(word))) << word;
}

TEST(Words, LessonTakesTheWordsOfItsSignsOnly) {
  const std::vector<std::string> words = ReadWordLists(ListFolder);
  const std::string latin = LessonSigns(BuiltInOrder(TCourseOrderKind::Latin), 10); // K..W
  const std::vector<std::string> fitting = WordsOfSigns(words, latin);
  EXPECT_TRUE(Contains(fitting, "MASK"));
  EXPECT_FALSE(Contains(fitting, "THE"));
  for (const std::string& word : fitting)
    EXPECT_EQ(word.find_first_not_of(latin), std::string::npos) << word;
  // Small letters and Ё are taken as their capitals and Е.
  EXPECT_EQ(WordsOfSigns({Oem("приём"), "mask"}, Oem("ПРИЕМ") + "MASK"),
            (std::vector<std::string>{Oem("ПРИЕМ"), "MASK"}));

  TCourseSettings settings;
  settings.Kind = TLessonTextKind::Words;
  settings.Lesson = 10;
  const std::string order = BuiltInOrder(TCourseOrderKind::Latin);
  const TLessonText text =
      MakeLessonText(settings, order, LessonShares(order, 10), words, 3, DefaultCourseTexts());
  ASSERT_TRUE(text.Valid());
  const std::vector<TTextGroup> groups = RadiogramGroups(text.Lines, {});
  // Without a minimum count the loop below would pass on an empty text.
  EXPECT_GT(groups.size(), 10u);
  for (const TTextGroup& group : groups)
    EXPECT_TRUE(Contains(fitting, group.Symbols)) << group.Symbols;

  settings.Lesson = 1; // K M: no word
  const TLessonText none =
      MakeLessonText(settings, order, LessonShares(order, 1), words, 3, DefaultCourseTexts());
  EXPECT_FALSE(none.Valid());
  EXPECT_EQ(none.Message, Ansi("Из знаков урока 1 не складывается ни одно слово."));
}

TEST(Words, CallsignsFollowThePatternOfRealOnes) {
  const std::string order = BuiltInOrder(TCourseOrderKind::Latin);
  TCourseSettings settings;
  settings.Kind = TLessonTextKind::Callsigns;
  settings.Lesson = 17; // the first with a digit, 0
  settings.Minutes = 2;
  const std::string signs = LessonSigns(order, 17);
  const TLessonText text =
      MakeLessonText(settings, order, LessonShares(order, 17), {}, 11, DefaultCourseTexts());
  ASSERT_TRUE(text.Valid());
  // One or two letters, a digit, then one to three letters: "K0M" is the shortest form and six
  // signs are the longest.
  const QRegularExpression pattern("^[A-Z]{1,2}[0-9][A-Z]{1,3}$");
  const std::vector<TTextGroup> groups = RadiogramGroups(text.Lines, {});
  EXPECT_GT(groups.size(), 20u);
  for (const TTextGroup& group : groups) {
    EXPECT_TRUE(pattern.match(QString::fromStdString(group.Symbols)).hasMatch()) << group.Symbols;
    EXPECT_EQ(group.Symbols.find_first_not_of(signs), std::string::npos) << group.Symbols;
  }

  // One lesson earlier the 0 is not yet among the signs, so no callsign can be formed.
  settings.Lesson = 16; // letters only
  const TLessonText none =
      MakeLessonText(settings, order, LessonShares(order, 16), {}, 11, DefaultCourseTexts());
  EXPECT_FALSE(none.Valid());
  EXPECT_EQ(none.Message, Ansi("Для позывных в уроке 16 нужны хотя бы одна буква и одна цифра."));
}

} // namespace
