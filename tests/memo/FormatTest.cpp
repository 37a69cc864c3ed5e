// The line formatter in its three modes, with a row of ten 8-pixel characters (2 + 80 + 2 = 84).
#include "Format.h"
#include "MemoTestSupport.h"

namespace {

struct FormatCase {
  TFormatMode Mode;
  std::string Line;
  std::vector<std::string> Rows;
  std::vector<std::pair<int, int>> Positions;
};

class FormatterTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatterTest, RowsOfOneLine) {
  const FormatCase& c = GetParam();
  TStrings lines;
  lines.Add(c.Line);
  TFixedPitchCanvas canvas(8, 16);
  TFormatter f(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
  f.Format(c.Mode);
  EXPECT_EQ(RowTexts(f), c.Rows);
  ASSERT_EQ(f.Count(), static_cast<int>(c.Positions.size()));
  for (int i = 0; i < f.Count(); ++i) {
    EXPECT_EQ(f.GetLine(i).StartPos, c.Positions[i].first) << "row " << i;
    EXPECT_EQ(f.GetLine(i).EndPos, c.Positions[i].second) << "row " << i;
  }
  EXPECT_TRUE(FormatterIsSound(f, lines));
  EXPECT_EQ(f.Mode(), c.Mode);
}

const std::string Alphabet = "abcdefghijklmnopqrstuvwxyz";

INSTANTIATE_TEST_SUITE_P(
    Modes, FormatterTest,
    ::testing::Values(
        FormatCase{fmWordWrap, "hello world foo", {"hello ", "world foo"}, {{1, 6}, {7, 15}}},
        FormatCase{fmWordWrap,
                   Alphabet,
                   {"abcdefghij", "klmnopqrst", "uvwxyz"},
                   {{1, 10}, {11, 20}, {21, 26}}},
        FormatCase{fmCharWrap,
                   Alphabet,
                   {"abcdefghij", "klmnopqrst", "uvwxyz"},
                   {{1, 10}, {11, 20}, {21, 26}}},
        FormatCase{fmWordWrap, "ab cdefghijklmnop", {"ab cdefghi", "jklmnop"}, {{1, 10}, {11, 17}}},
        FormatCase{fmWordWrap, "abcdefghij k", {"abcdefghij", " k"}, {{1, 10}, {11, 12}}},
        FormatCase{fmWordWrap, "abcdefghi jk", {"abcdefghi ", "jk"}, {{1, 10}, {11, 12}}},
        FormatCase{fmCharWrap, "hello world foo", {"hello worl", "d foo"}, {{1, 10}, {11, 15}}},
        FormatCase{fmNoWrap, Alphabet, {Alphabet}, {{1, 26}}},
        FormatCase{fmNoWrap, "", {""}, {{0, 0}}}, FormatCase{fmCharWrap, "", {""}, {{0, 0}}},
        FormatCase{fmWordWrap, "", {""}, {{0, 0}}}));

TEST(Formatter, EmptyMiddleLineKeepsItsRowInEveryMode) {
  TStrings lines;
  lines.SetText("one two three four\r\n\r\nfive");
  TFixedPitchCanvas canvas(8, 16);
  for (TFormatMode mode : {fmNoWrap, fmCharWrap, fmWordWrap}) {
    TFormatter f(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
    f.Format(mode);
    EXPECT_GE(f.Count(), 3);
    EXPECT_TRUE(FormatterIsSound(f, lines)) << "mode " << mode;
  }
}

// Narrower than one character: every row still takes one, so wrapping ends.
TEST(Formatter, TooNarrowForOneCharacterStillProgresses) {
  TStrings lines;
  lines.SetText("ab cd");
  TFixedPitchCanvas canvas(8, 16);
  for (TFormatMode mode : {fmCharWrap, fmWordWrap}) {
    TFormatter f(&lines, &canvas, Rect(0, 0, 6, 100), 2, 2);
    f.Format(mode);
    EXPECT_EQ(f.Count(), 5) << "mode " << mode;
    EXPECT_TRUE(FormatterIsSound(f, lines));
  }
}

TEST(Formatter, AssignRereadsTextsAndAddLineIgnoresUnknownLines) {
  TStrings lines;
  lines.SetText("abc\r\ndef");
  TFixedPitchCanvas canvas(8, 16);
  TFormatter f(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
  f.Format(fmNoWrap);
  f.AddLine(2, 1, 1);
  f.AddLine(-1, 1, 1);
  EXPECT_EQ(f.Count(), 2);
  lines.Put(0, "xyz");
  TFormatter copy(&lines, &canvas, Rect(0, 0, 10, 10), 0, 0);
  copy.Assign(&f);
  EXPECT_EQ(RowTexts(copy), (std::vector<std::string>{"xyz", "def"}));
  EXPECT_EQ(copy.ClientRect(), Rect(0, 0, 84, 100));
  EXPECT_THROW(copy.GetLine(2), EListError);
}

TEST(Formatter, FitChars) {
  TStrings lines;
  TFixedPitchCanvas canvas(8, 16);
  TFormatter f(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
  EXPECT_EQ(f.FitChars(2, Alphabet), 10);
  EXPECT_EQ(f.FitChars(74, Alphabet), 1);
  EXPECT_EQ(f.FitChars(75, Alphabet), 0);
  EXPECT_EQ(f.FitChars(2, "abc"), 3);
}

} // namespace
