// The line formatter in its three modes, with a row of ten 8-pixel characters (2 + 80 + 2 = 84).
#include "Format.h"
#include "MemoTestSupport.h"

#include <random>
#include <tuple>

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
TEST(Formatter, FirstRowOfALine) {
  TStrings lines;
  lines.SetText(Alphabet + "\r\n\r\nab\r\n" + Alphabet);
  TFixedPitchCanvas canvas(8, 16);
  TFormatter f(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
  f.Format(fmWordWrap);
  // Rows: 0-2 line 0, 3 line 1, 4 line 2, 5-7 line 3.
  const std::vector<std::pair<int, int>> cases = {{-1, 0}, {0, 0}, {1, 3}, {2, 4}, {3, 5}, {4, 8}};
  for (const auto& [line, row] : cases)
    EXPECT_EQ(f.FirstRowOf(line), row) << "line " << line;
}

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

namespace {

std::vector<std::tuple<int, int, int, std::string>> Rows(const TFormatter& F) {
  std::vector<std::tuple<int, int, int, std::string>> rows;
  for (int i = 0; i < F.Count(); ++i) {
    const TFormatLine& r = F.GetLine(i);
    rows.emplace_back(r.LineIndex, r.StartPos, r.EndPos, r.Text);
  }
  return rows;
}

// Lays out only the lines changed since the change count Since (of OldCount lines) from Prev into
// Next, and the whole text into Whole: both must give the same rows.
void FormatChangedAsWhole(TStrings& Lines, TCanvas& Canvas, const TFormatter& Prev, uint64_t Since,
                          int OldCount, TFormatMode Mode, std::unique_ptr<TFormatter>& Next,
                          TFormatter& Whole) {
  int head = 0;
  int tail = 0;
  ASSERT_TRUE(Lines.UnchangedSince(Since, head, tail));
  const int common = std::min(OldCount, Lines.Count());
  head = std::min(head, common);
  tail = std::min(tail, common - head);
  Next = std::make_unique<TFormatter>(&Lines, &Canvas, Rect(0, 0, 84, 100), 2, 2);
  Next->FormatChanged(Prev, head, tail, Mode);
  Whole.Format(Mode);
  ASSERT_EQ(Rows(*Next), Rows(Whole));
}

// Random edits of a few lines, each followed by the relayout of only the changed lines, which
// must give the rows that formatting everything gives.
TEST(Formatter, FormattingTheChangedLinesGivesTheWholeLayout) {
  std::mt19937 random(7);
  const std::vector<std::string> words = {
      "", "a", "ab cd", "abcdefghijklmno", "x y z w v u t", "hello world foo", " lead", "trail "};
  const auto word = [&] { return words[random() % words.size()]; };
  TFixedPitchCanvas canvas(8, 16);
  for (TFormatMode mode : {fmNoWrap, fmCharWrap, fmWordWrap}) {
    TStrings lines;
    for (int i = 0; i < 12; ++i)
      lines.Add(word());
    auto prev = std::make_unique<TFormatter>(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
    prev->Format(mode);
    for (int round = 0; round < 300; ++round) {
      const uint64_t since = lines.ChangeCount();
      const int oldCount = lines.Count();
      for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
        const int i = static_cast<int>(random() % static_cast<unsigned>(lines.Count()));
        switch (random() % 3) {
        case 0:
          lines.Put(i, word());
          break;
        case 1:
          lines.Insert(i, word());
          break;
        default:
          if (lines.Count() > 1)
            lines.Delete(i);
        }
      }
      std::unique_ptr<TFormatter> next;
      TFormatter whole(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
      ASSERT_NO_FATAL_FAILURE(
          FormatChangedAsWhole(lines, canvas, *prev, since, oldCount, mode, next, whole))
          << "mode " << mode << ", round " << round;
      ASSERT_TRUE(FormatterIsSound(*next, lines));
      prev = std::move(next);
    }
  }
}

// The rows of a comparison the way the memo is specified: every row against the row of the same
// index in the older layout.
void CompareEveryRow(const TFormatter& New, const TFormatter& Old, int& First, int& Last,
                     int& FirstMoved, int& LastMoved) {
  First = 0;
  Last = -1;
  FirstMoved = 0;
  LastMoved = -1;
  for (int r = 0; r < New.Count(); ++r) {
    const bool text = r < Old.Count() && New.GetLine(r).Text == Old.GetLine(r).Text;
    const bool place = text && New.GetLine(r).LineIndex == Old.GetLine(r).LineIndex &&
                       New.GetLine(r).StartPos == Old.GetLine(r).StartPos;
    if (text) {
      if (Last == -1)
        First = r + 1;
    } else {
      Last = r;
    }
    if (place) {
      if (LastMoved == -1)
        FirstMoved = r + 1;
    } else {
      LastMoved = r;
    }
  }
  if (Old.Count() > New.Count())
    LastMoved = Old.Count() - 1;
}

// Layouts of thousands of lines share the rows of unchanged lines in blocks: edits of a few lines
// or of many, anywhere, give the rows of a whole format, and the comparison with the older layout
// finds the rows that comparing every row finds. Repeated lines make rows that move but compare
// equal.
TEST(Formatter, LargeLayoutsShareRowsAndCompareAsEveryRowDoes) {
  std::mt19937 random(11);
  const std::vector<std::string> words = {"", "a", "ab cd", "abcdefghijklmno", "hello world foo"};
  const auto word = [&] { return words[random() % words.size()]; };
  TFixedPitchCanvas canvas(8, 16);
  for (TFormatMode mode : {fmNoWrap, fmWordWrap}) {
    TStrings lines;
    for (int i = 0; i < 3000; ++i)
      lines.Add(word());
    auto prev = std::make_unique<TFormatter>(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
    prev->Format(mode);
    for (int round = 0; round < 60; ++round) {
      const uint64_t since = lines.ChangeCount();
      const int oldCount = lines.Count();
      const int at = static_cast<int>(random() % static_cast<unsigned>(lines.Count()));
      switch (random() % 4) {
      case 0:
        lines.Put(at, word());
        break;
      case 1:
        lines.InsertRange(at, std::vector<std::string>(random() % 700, word()));
        break;
      case 2:
        lines.DeleteRange(at, std::min(lines.Count() - at, static_cast<int>(random() % 600)));
        break;
      default:
        lines.Insert(at, word());
      }
      if (lines.Count() == 0)
        lines.Add(word());
      std::unique_ptr<TFormatter> next;
      TFormatter whole(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
      ASSERT_NO_FATAL_FAILURE(
          FormatChangedAsWhole(lines, canvas, *prev, since, oldCount, mode, next, whole))
          << "mode " << mode << ", round " << round;
      for (int line = 0; line < lines.Count(); line += 97)
        ASSERT_EQ(next->FirstRowOf(line), whole.FirstRowOf(line));
      int expected[4];
      int actual[4];
      CompareEveryRow(*next, *prev, expected[0], expected[1], expected[2], expected[3]);
      next->CompareWith(*prev, actual[0], actual[1], actual[2], actual[3]);
      ASSERT_EQ(std::vector<int>(actual, actual + 4), std::vector<int>(expected, expected + 4))
          << "mode " << mode << ", round " << round;
      prev = std::move(next);
    }
  }
}

// The list tells which lines a run of changes left alone, and that it no longer knows after a
// change of the whole list.
TEST(Formatter, ListKnowsTheLinesItsChangesLeftAlone) {
  TStrings lines;
  lines.SetText("a\r\nb\r\nc\r\nd\r\ne");
  const uint64_t start = lines.ChangeCount();
  int head = -1;
  int tail = -1;
  ASSERT_TRUE(lines.UnchangedSince(start, head, tail));
  EXPECT_EQ(head, 5);
  EXPECT_EQ(tail, 5);
  lines.Put(1, "B");    // a B c d e
  lines.Insert(3, "x"); // a B c x d e
  ASSERT_TRUE(lines.UnchangedSince(start, head, tail));
  EXPECT_EQ(head, 1);
  EXPECT_EQ(tail, 2);
  lines.Delete(5); // a B c x d
  ASSERT_TRUE(lines.UnchangedSince(start, head, tail));
  EXPECT_EQ(tail, 0);
  lines.DeleteRange(1, 2); // a x d
  ASSERT_TRUE(lines.UnchangedSince(start, head, tail));
  EXPECT_EQ(head, 1);
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.Get(1), "x");
  EXPECT_THROW(lines.DeleteRange(2, 2), EListError);
  lines.Put(0, "a"); // the same text still counts as a change
  EXPECT_TRUE(lines.UnchangedSince(start, head, tail));
  EXPECT_EQ(head, 0);
  const uint64_t beforeWhole = lines.ChangeCount();
  lines.SetText("q");
  EXPECT_FALSE(lines.UnchangedSince(beforeWhole, head, tail));
  EXPECT_EQ(head, 0);
  EXPECT_EQ(tail, 0);
  for (int i = 0; i < 100; ++i)
    lines.Put(0, "r");
  EXPECT_FALSE(lines.UnchangedSince(beforeWhole + 1, head, tail)); // forgotten
  EXPECT_TRUE(lines.UnchangedSince(lines.ChangeCount(), head, tail));
  EXPECT_EQ(head, 1);
}

// Rows read their texts from the lines, or from the copy of them they were told to keep: whole
// lines, counted only, and rows of wrapped lines alike.
TEST(Formatter, RowsKeepTheTextsOfTheLinesTheyWereGiven) {
  TStrings lines;
  lines.SetText("ab\r\nabcdefghijklm\r\n\r\ndef");
  TFixedPitchCanvas canvas(8, 16);
  TLineRope saved;
  saved.Assign(lines);
  TFormatter wrapped(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
  wrapped.Format(fmCharWrap);
  wrapped.KeepText(saved);
  TFormatter whole(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
  whole.Format(fmNoWrap);
  whole.KeepText(saved);
  TFormatter unkept(&lines, &canvas, Rect(0, 0, 84, 100), 2, 2);
  unkept.Format(fmNoWrap);
  lines.Put(1, "xyz");
  lines.Delete(3);
  using TRows = std::vector<std::tuple<int, int, int, std::string>>;
  EXPECT_EQ(Rows(wrapped), (TRows{{0, 1, 2, "ab"},
                                  {1, 1, 10, "abcdefghij"},
                                  {1, 11, 13, "klm"},
                                  {2, 0, 0, ""},
                                  {3, 1, 3, "def"}}));
  EXPECT_EQ(Rows(whole),
            (TRows{{0, 1, 2, "ab"}, {1, 1, 13, "abcdefghijklm"}, {2, 0, 0, ""}, {3, 1, 3, "def"}}));
  EXPECT_EQ(RowTexts(unkept), (std::vector<std::string>{"ab", "xyz", "", ""}));
  EXPECT_EQ(whole.FirstRowOf(2), 2);
  EXPECT_EQ(wrapped.FirstRowOf(2), 3);
}

} // namespace
