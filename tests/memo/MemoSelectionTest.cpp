// The selection model: extension by caret movements, its length, its text and its deletion.
#include "MemoTestSupport.h"

namespace {

class SelectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    memo.SetClient(200, 200);
    memo.ShowAndPaint();
    memo.SetText("abcdef");
  }
  void ShiftLeft() { memo.PressKey(Qt::Key_Left, Qt::ShiftModifier); }
  void ShiftRight() { memo.PressKey(Qt::Key_Right, Qt::ShiftModifier); }
  // Columns name characters and both ends are included, whereas ClickGap names the gap before a
  // column. The start belongs to the anchor and the end to the caret: gap 3 to gap 5 gives 3 and
  // 4, but gap 3 back to gap 1 gives 2 and 1, so the start may be the greater one.
  void ExpectSelection(int StartCol, int EndCol, const std::string& Text) {
    EXPECT_EQ(memo.SelStartCol(), StartCol);
    EXPECT_EQ(memo.SelEndCol(), EndCol);
    EXPECT_EQ(memo.GetSelText(), Text);
  }
  TTestMemo memo;
};

TEST_F(SelectionTest, ShiftArrowsGrowShrinkAndCrossTheAnchor) {
  memo.ClickGap(0, 3, false);
  ShiftRight();
  ShiftRight();
  ExpectSelection(3, 4, "cd");
  ShiftLeft();
  ExpectSelection(3, 3, "c");
  ShiftLeft();
  EXPECT_FALSE(memo.HasSelection()) << "back at the anchor";
  ShiftLeft();
  ExpectSelection(2, 2, "b");
  EXPECT_EQ(memo.GetSelLength(), 1);
}

TEST_F(SelectionTest, ShiftClickBeforeTheAnchorMovesItLeft) {
  memo.ClickGap(0, 3, false);
  ShiftRight();
  ShiftRight();
  memo.ClickGap(0, 1, true);
  ExpectSelection(2, 1, "ab");
}

TEST_F(SelectionTest, MovingWithoutShiftDropsTheSelection) {
  memo.ClickGap(0, 2, false);
  ShiftRight();
  memo.ClickGap(0, 5, false);
  EXPECT_FALSE(memo.HasSelection());
  EXPECT_EQ(memo.GetSelText(), "");
  EXPECT_EQ(memo.GetSelLength(), 0);
}

TEST_F(SelectionTest, UnmovedCaretSelectsNothing) {
  memo.ClickGap(0, 3, false);
  memo.SetShiftState(ssShift);
  // The arguments name the gap where the caret already stands; Shift alone must not select the
  // character next to it.
  memo.ExtendSelection(0, 3);
  EXPECT_FALSE(memo.HasSelection());
}

TEST_F(SelectionTest, LengthCountsNoLineBreaksButTheTextHasThem) {
  memo.SetText("abcdef\r\nxyz");
  memo.SetSelection(0, 5, 1, 2);
  // "ef" and "xy" make 4; the break adds two characters to the text but none to the length.
  EXPECT_EQ(memo.GetSelLength(), 4);
  EXPECT_EQ(memo.GetSelText(), "ef\r\nxy");
  memo.SetSelection(1, 2, 0, 5); // either end may come first
  EXPECT_EQ(memo.GetSelText(), "ef\r\nxy");
  EXPECT_TRUE(memo.IsSelected(0, 6));
  EXPECT_FALSE(memo.IsSelected(0, 4));
  EXPECT_TRUE(memo.IsSelected(1, 1));
  EXPECT_FALSE(memo.IsSelected(1, 3));
}

TEST_F(SelectionTest, SelectionEndingBeforeARowTakesOnlyTheLineBreak) {
  memo.SetText("abcdef\r\nxyz\r\nlast");
  memo.ClickGap(0, 5, false);
  memo.ClickGap(1, 1, true);
  // The caret stands before column 1 of row 1, so the end is 0: no character of that row is
  // selected, yet the break before it is, and deleting it joins "abcd" and "xyz".
  ASSERT_EQ(memo.SelEndCol(), 0);
  EXPECT_EQ(memo.GetSelText(), "ef\r\n");
  memo.ClearSelection();
  EXPECT_EQ(memo.Text(), "abcdxyz\r\nlast");
  EXPECT_EQ(memo.GetCaretPos(), (TPoint{5, 0}));
}

TEST_F(SelectionTest, MiddleLinesAreTakenWholeAndDeleted) {
  memo.SetText("abc\r\n\r\nmid\r\nxyz");
  memo.ClickGap(0, 2, false);
  memo.ClickGap(3, 3, true);
  EXPECT_EQ(memo.GetSelText(), "bc\r\n\r\nmid\r\nxy");
  EXPECT_EQ(memo.GetSelLength(), 2 + 0 + 3 + 2);
  memo.ClearSelection();
  EXPECT_EQ(memo.Text(), "az");
}

TEST_F(SelectionTest, ReadOnlyKeepsTheTextButTheSelectionWorks) {
  memo.SetReadOnly(true);
  memo.ClickGap(0, 1, false);
  memo.ClickGap(0, 4, true);
  EXPECT_EQ(memo.GetSelText(), "abc");
  memo.ClearSelection();
  EXPECT_EQ(memo.Text(), "abcdef");
  // A refused deletion must leave no snapshot behind either.
  EXPECT_FALSE(memo.CanUndo());
}

TEST_F(SelectionTest, EmptyRowsSelectIndexZero) {
  memo.SetText("ab\r\n\r\ncd");
  memo.ClickGap(1, 1, false);
  memo.ClickGap(2, 2, true);
  // An empty row has no character 1, so a selection starting there begins at column 0.
  EXPECT_EQ(memo.SelStartCol(), 0);
  EXPECT_EQ(memo.GetSelText(), "\r\nc");
}

TEST_F(SelectionTest, AllSelected) {
  memo.SetText("abc\r\nde");
  memo.SetSelection(0, 1, 1, 2);
  EXPECT_TRUE(memo.IsAllSelected());
  EXPECT_EQ(memo.GetSelLength(), 5);
  memo.SetSelection(0, 2, 1, 2);
  EXPECT_FALSE(memo.IsAllSelected());
}

TEST_F(SelectionTest, ClearSelectionScrollsTheCaretRowToTheTop) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "line" + std::to_string(i) + "\r\n";
  memo.SetText(text);
  memo.SetSelection(2, 1, 39, 2);
  memo.VScrollTo(30);
  memo.ClearSelection();
  // Rows 0 and 1 stay whole and "line39" loses its "li", so three lines remain. The old scroll
  // position no longer exists, and the view must return to rows that do.
  EXPECT_EQ(memo.Lines()->Count(), 3);
  EXPECT_EQ(memo.TopRow(), 0);
  EXPECT_TRUE(memo.IsCaretRowVisible());
}

} // namespace
