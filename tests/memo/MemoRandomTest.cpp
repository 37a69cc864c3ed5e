// Thousands of random operations on random 8-bit texts, with the memo's invariants checked after
// each one. The seed is printed with every failure; TUMBEL_MEMO_SEED repeats a run.
#include "MemoTestSupport.h"

#include <QScrollBar>

#include <cstdlib>
#include <random>
#include <sstream>

namespace {

class RandomMemo {
public:
  explicit RandomMemo(unsigned Seed) : FRandom(Seed) {}

  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

  std::string RandomLine(int MaxLength) {
    std::string s;
    const int length = Between(0, MaxLength);
    const bool words = Between(0, 1) == 1;
    for (int i = 0; i < length; ++i) {
      int ch = Between(1, 255);
      if (ch == '\r' || ch == '\n')
        ch = ' ';
      if (words && Between(0, 4) == 0)
        ch = ' ';
      s += static_cast<char>(ch);
    }
    return s;
  }

  std::string RandomText() {
    std::string text;
    const int lines = Between(0, 30);
    const char* breaks[] = {"\r\n", "\r", "\n"};
    for (int i = 0; i < lines; ++i) {
      text += RandomLine(Between(0, 3) == 0 ? 120 : 25);
      text += breaks[Between(0, 2)];
    }
    if (Between(0, 1) == 1)
      text += RandomLine(10);
    return text;
  }

  std::string Step(TTestMemo& Memo) {
    const int rows = Memo.Formatter() ? Memo.Formatter()->Count() : 0;
    switch (Between(0, 15)) {
    case 0:
      Memo.SetText(RandomText());
      return "SetText";
    case 1: {
      if (Memo.Lines()->Count() == 0) {
        Memo.Lines()->Add(RandomLine(30));
        return "Lines.Add";
      }
      const int line = Between(0, Memo.Lines()->Count() - 1);
      if (Between(0, 1) == 0) {
        Memo.Lines()->Put(line, RandomLine(40));
        return "Lines.Put";
      }
      Memo.Lines()->Delete(line);
      return "Lines.Delete";
    }
    case 2:
      Memo.SetClient(Between(1, 400), Between(1, 300));
      return "resize";
    case 3: {
      const int cell = Between(1, 14);
      Memo.SetCanvas(std::make_unique<TFixedPitchCanvas>(cell, Between(cell, 24)));
      Memo.Font().SetHeight(Between(8, 30));
      return "font";
    }
    case 4:
      Memo.SetScrollBars(static_cast<TScrollStyle>(Between(0, 3)));
      return "ScrollBars";
    case 5:
      Memo.SetWordWrap(!Memo.WordWrap());
      return "WordWrap";
    case 6:
    case 7: {
      if (rows == 0)
        return "none";
      const int row = Between(0, rows - 1);
      const int col = Between(1, static_cast<int>(Memo.GetRowText(row).size()) + 1);
      Memo.MoveCaret(row, col, Between(0, 2) != 0);
      return "caret move";
    }
    case 8:
      Memo.ClearSelection();
      return "ClearSelection";
    case 9:
      Memo.Undo();
      return "Undo";
    case 10:
      Memo.VScrollTo(Between(-2, rows + 2));
      return "VScrollTo";
    case 11:
      Memo.HScrollTo(Between(-2, 200));
      return "HScrollTo";
    case 12:
      // A thumb position comes from the bar, inside its range.
      Memo.WMVScroll(Between(0, 8), Between(Memo.Scroll().VertMin, Memo.Scroll().VertMax));
      Memo.WMHScroll(Between(0, 4), Between(Memo.Scroll().HorzMin, Memo.Scroll().HorzMax));
      return "scroll messages";
    case 13: {
      if (Memo.Lines()->Count() == 0)
        return "none";
      const int line = Between(0, Memo.Lines()->Count() - 1);
      const int kinds[] = {ukInsert, ukDelete};
      Memo.EditLine(line, RandomLine(30), kinds[Between(0, 1)]);
      return "edit";
    }
    case 14:
      Memo.CaretFromPoint(Between(-5, 420), Between(-5, 320));
      return "CaretFromPoint";
    default:
      Memo.ScrollCaretIntoView();
      if (Between(0, 1) == 0)
        Memo.ScrollToRowEnd();
      else
        Memo.ScrollToLeft();
      return "caret into view";
    }
  }

private:
  std::mt19937 FRandom;
};

::testing::AssertionResult MemoIsSound(TTestMemo& Memo) {
  const TStrings& lines = *Memo.Lines();
  const TFormatter* f = Memo.Formatter();
  if (!(Memo.State() & msFormatPending) && f != nullptr && lines.Count() > 0) {
    ::testing::AssertionResult sound = FormatterIsSound(*f, lines);
    if (!sound)
      return sound;
  }
  const int rows = f ? f->Count() : 0;
  if (lines.Count() > 0 && rows > 0) {
    if (Memo.CaretRow() < 0 || Memo.CaretRow() >= rows)
      return ::testing::AssertionFailure() << "caret row " << Memo.CaretRow() << " of " << rows;
    const int length = static_cast<int>(Memo.GetRowText(Memo.CaretRow()).size());
    if (Memo.CaretCol() < 1 || Memo.CaretCol() > length + 1)
      return ::testing::AssertionFailure()
             << "caret column " << Memo.CaretCol() << " of " << length;
  }
  if (Memo.HasSelection()) {
    for (const auto& end : {std::make_pair(Memo.SelStartRow(), Memo.SelStartCol()),
                            std::make_pair(Memo.SelEndRow(), Memo.SelEndCol())}) {
      if (end.first >= rows || end.second > static_cast<int>(Memo.GetRowText(end.first).size()) + 1)
        return ::testing::AssertionFailure()
               << "selection end " << end.first << "," << end.second << " outside the text";
    }
    const std::string text = Memo.GetSelText();
    if (text.size() > Memo.Lines()->GetText().size())
      return ::testing::AssertionFailure() << "selected text longer than the text";
  }
  const TMemoScroll& s = Memo.Scroll();
  if (s.VertPos < s.VertMin || s.VertPos > s.VertMax || s.HorzPos < s.HorzMin ||
      s.HorzPos > s.HorzMax)
    return ::testing::AssertionFailure() << "scroll position outside its range";
  if (Memo.HorzOffset() < 0)
    return ::testing::AssertionFailure() << "negative horizontal offset";
  Memo.viewport()->repaint();
  // A client area of no size gets no paint.
  if (Memo.viewport()->rect().isEmpty())
    return ::testing::AssertionSuccess();
  if (Memo.IsModified())
    return ::testing::AssertionFailure() << "painted state differs from the memo after a paint";
  if (Memo.verticalScrollBar()->isVisible() && Memo.verticalScrollBar()->value() != s.VertPos)
    return ::testing::AssertionFailure() << "vertical bar does not show VertPos";
  return ::testing::AssertionSuccess();
}

TEST(MemoRandom, InvariantsHoldAfterEveryOperation) {
  const char* env = std::getenv("TUMBEL_MEMO_SEED");
  const unsigned seed =
      env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261222u;
  RandomMemo random(seed);
  TTestMemo memo;
  memo.SetClient(160, 120);
  memo.ShowAndPaint();
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  std::vector<TColorCall> calls;
  RecordColors(memo, calls);
  for (int step = 0; step < 4000; ++step) {
    const std::string before = memo.Lines()->GetText();
    const int changesBefore = changes;
    calls.clear();
    const std::string op = random.Step(memo);
    const ::testing::AssertionResult sound = MemoIsSound(memo);
    ASSERT_TRUE(sound) << "seed " << seed << ", step " << step << ", after " << op;
    const bool textChanged = memo.Lines()->GetText() != before;
    ASSERT_EQ(changes - changesBefore, textChanged ? 1 : 0)
        << "seed " << seed << ", step " << step << ", after " << op;
    for (const TColorCall& c : calls) {
      ASSERT_LT(c.Row, memo.Lines()->Count()) << "seed " << seed << ", step " << step;
      ASSERT_GE(c.Col, 1);
      ASSERT_EQ(static_cast<unsigned char>((*memo.Lines())[c.Row][c.Col - 1]), c.Ch)
          << "seed " << seed << ", step " << step << ", after " << op;
    }
  }
}

} // namespace
