// The memo's data model, change notification, caret mapping, caret object and undo.
#include "MemoTestSupport.h"

#include <QApplication>
#include <QImage>

namespace {

// Letters without a blank: the fixture's 84-pixel client fits (84 - 4) / 8 = 10 to a row, so with
// wrapping they make three rows, of 10, 10 and 6 letters.
const std::string Alphabet = "abcdefghijklmnopqrstuvwxyz";

class MemoTest : public ::testing::Test {
protected:
  void SetUp() override {
    memo.SetClient(84, 200);
    memo.ShowAndPaint();
    memo.OnChange = [this](TObject*) { ++changes; };
  }
  TTestMemo memo;
  int changes = 0;
};

// Passing true leaves out the borderless style and the fixed-pitch canvas of the other tests, so
// these are the memo's own defaults. No layout exists yet, hence the null formatter, and
// GetRowText has to answer with an empty string.
TEST(MemoCreate, NewMemoState) {
  TTestMemo memo(true);
  EXPECT_EQ(memo.Lines()->Count(), 0);
  EXPECT_EQ(memo.Formatter(), nullptr);
  // X is the caret's column, counted from 1, and Y its row, counted from 0.
  EXPECT_EQ(memo.GetCaretPos(), (TPoint{1, 0}));
  EXPECT_EQ(memo.CaretPixel(), (TPoint{2, 2}));
  EXPECT_FALSE(memo.HasSelection());
  EXPECT_EQ(memo.Scroll(), TMemoScroll{});
  EXPECT_FALSE(memo.CanUndo());
  EXPECT_EQ(memo.Version(), "1.20");
  memo.SetVersion("9");
  EXPECT_EQ(memo.Version(), "1.20");
  EXPECT_EQ(memo.width(), 185);
  EXPECT_EQ(memo.height(), 89);
  EXPECT_EQ(memo.State(), unsigned(msFormatPending | msScrollRangePending | msScrollResetPending |
                                   msFullRepaint));
  EXPECT_EQ(memo.ScrollBars(), ssNone);
  EXPECT_TRUE(memo.WordWrap());
  EXPECT_TRUE(memo.HideSelection());
  EXPECT_EQ(memo.GetRowText(0), "");
}

TEST(MemoCreate, BorderStyleAndThreeDimensionalLook) {
  TColorMemo memo;
  EXPECT_EQ(memo.frameShape(), QFrame::StyledPanel) << "a sunken client edge";
  memo.SetCtl3D(false);
  EXPECT_EQ(memo.frameShape(), QFrame::Box);
  // Without a border Ctl3D has no effect on the frame; it chooses between the two frames of a
  // bordered memo.
  memo.SetBorderStyle(bsNone);
  EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
  memo.SetCtl3D(true);
  EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
}

TEST(MemoCreate, LoadedFiresOnChangeEvenWhenEmpty) {
  TTestMemo memo(true);
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  memo.Loaded();
  EXPECT_EQ(changes, 1);
}

TEST_F(MemoTest, OwnerChangesResetStateAndFireOnChangeOnce) {
  memo.SetText("abc\r\ndefgh");
  EXPECT_EQ(changes, 1);
  // Gives the memo a caret and a selection away from their defaults, so that the checks below can
  // tell a state left alone from one that was reset.
  memo.ClickGap(1, 3, false);
  memo.ClickGap(1, 5, true);
  ASSERT_TRUE(memo.HasSelection());
  memo.SetText("abc\r\ndefgh"); // the same text: nothing
  EXPECT_EQ(changes, 1);
  memo.Lines()->Put(0, "abc"); // a write that leaves the text as it was
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(memo.HasSelection());
  memo.Lines()->Add("ij");
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(memo.HasSelection());
  EXPECT_EQ(memo.GetCaretPos(), (TPoint{1, 0}));
  EXPECT_EQ(memo.Scroll(), TMemoScroll{});
  TStrings other;
  other.Add("x");
  memo.SetLines(other);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(memo.Text(), "x");
}

TEST_F(MemoTest, EditFiresOnChangeOnceAtItsPaint) {
  memo.SetText("abc\r\ndef");
  changes = 0;
  memo.ClickGap(0, 3, false);
  // Typed text is announced by the paint that shows it, so both letters entered under the lock
  // give one OnChange when EndUpdate lets that paint through. The modified flag is down
  // afterwards, so the empty pair below fires nothing.
  memo.BeginUpdate();
  memo.TypeText("XY");
  EXPECT_EQ(memo.Text(), "abXYc\r\ndef");
  EXPECT_EQ(changes, 0); // painting is locked
  memo.EndUpdate();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(memo.IsModified());
  memo.BeginUpdate();
  memo.EndUpdate();
  memo.EndUpdate(); // unbalanced: ignored
  EXPECT_EQ(changes, 1);
}

TEST_F(MemoTest, TextProperty) {
  memo.SetText("x\ny");
  EXPECT_EQ(memo.Lines()->Count(), 2);
  memo.SetText("x\r\n");
  EXPECT_EQ(memo.Lines()->Count(), 1);
  EXPECT_EQ(memo.Text(), "x");
  // The first break ends "a" and the second ends an empty line, so there are two lines; Text puts
  // a break between them and none after the last.
  memo.SetText("a\r\n\r\n");
  EXPECT_EQ(memo.Text(), "a\r\n");
}

TEST_F(MemoTest, FontColourAndTextColourFollowEachOther) {
  memo.Font().SetColor(clRed);
  EXPECT_EQ(memo.TextColor()->TextColor(), clRed);
  memo.TextColor()->SetTextColor(clBlue);
  EXPECT_EQ(memo.Font().Color(), clBlue);
}

TEST_F(MemoTest, MappingWithoutWrappingIsTheIdentity) {
  memo.SetScrollBars(ssBoth);
  memo.SetText("hello\r\n\r\n" + Alphabet);
  memo.viewport()->repaint();
  for (int line = 0; line < memo.Lines()->Count(); ++line) {
    const int length = static_cast<int>((*memo.Lines())[line].size());
    // The place after the last character, length + 1, is valid for the caret too; on the empty
    // line it is the only one. The -5 values make an output left unwritten fail the check.
    for (int pos = 1; pos <= length + 1; ++pos) {
      int row = -5, col = -5;
      memo.LineCharToRowCol(line, pos, row, col);
      EXPECT_EQ(row, line);
      EXPECT_EQ(col, pos);
      int l = -5, p = -5;
      memo.RowColToLineChar(row, col, l, p);
      EXPECT_EQ(l, line);
      EXPECT_EQ(p, pos);
    }
  }
}

TEST_F(MemoTest, MappingOfWrappedRows) {
  memo.SetText("one\r\ntwo\r\nthree\r\n" + Alphabet + "\r\n");
  memo.viewport()->repaint();
  // The alphabet takes row 3 (a to j), row 4 (k to t) and row 5 (u to z). Position 11 could be the
  // end of row 3 or the start of row 4, and the mapping chooses the later row. Position 27, after
  // 'z', has no later row and becomes column 7 of row 5.
  ASSERT_EQ(memo.Formatter()->Count(), 6);
  int row = -1, col = -1;
  memo.LineCharToRowCol(3, 11, row, col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 1);
  memo.LineCharToRowCol(3, 27, row, col);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 7);
  int line = -1, pos = -1;
  memo.RowColToLineChar(4, 1, line, pos);
  EXPECT_EQ(line, 3);
  EXPECT_EQ(pos, 11);
  // Out of range: the outputs stay.
  row = col = 99;
  memo.LineCharToRowCol(3, 28, row, col);
  memo.LineCharToRowCol(4, 1, row, col);
  memo.LineCharToRowCol(-1, 1, row, col);
  EXPECT_EQ(row, 99);
  EXPECT_EQ(col, 99);
  line = pos = 99;
  memo.RowColToLineChar(6, 1, line, pos);
  memo.RowColToLineChar(0, -1, line, pos);
  EXPECT_EQ(line, 99);
  // Every gap of the text survives the round trip.
  for (int r = 0; r < memo.Formatter()->Count(); ++r) {
    const int length = static_cast<int>(memo.GetRowText(r).size());
    // Stops at length, not length + 1: the gap after a wrapped row is the same text position as
    // column 1 of the next row and would come back as that.
    for (int c = 1; c <= length; ++c) {
      memo.RowColToLineChar(r, c, line, pos);
      memo.LineCharToRowCol(line, pos, row, col);
      EXPECT_EQ(row, r);
      EXPECT_EQ(col, c);
    }
  }
}

TEST_F(MemoTest, EmptyLineMapsToPositionOne) {
  memo.SetText("ab\r\n\r\ncd");
  memo.viewport()->repaint();
  int line = -1, pos = -1;
  // The formatter stores 0 as the start of an empty row, but the caret's position in an empty line
  // is 1.
  memo.RowColToLineChar(1, 1, line, pos);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(pos, 1);
  int row = -1, col = -1;
  memo.LineCharToRowCol(1, 1, row, col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);
}

TEST_F(MemoTest, CaretFromPoint) {
  memo.SetText("abcdef\r\nxy");
  memo.viewport()->repaint();
  struct Case {
    // Column Col has its gap at 2 + (Col - 1) * 8, so 'b' lies between pixel 10 for column 2 and
    // pixel 18 for column 3.
    int X, Y, Row, Col, CaretX;
  } cases[] = {
      {2 + 8 + 4, 2, 0, 2, 10}, // 4 pixels into 'b': its left half
      {2 + 8 + 5, 2, 0, 3, 18}, // 5 pixels into 'b': its right half
      {70, 2, 0, 7, 50},        // right of the row's end
      {5, 18 + 5, 1, 1, 2},     // the second row
      {30, 150, 1, 3, 18},      // below the last row of text: on that row
  };
  for (const Case& c : cases) {
    memo.CaretFromPoint(c.X, c.Y);
    EXPECT_EQ(memo.CaretRow(), c.Row) << c.X << "," << c.Y;
    EXPECT_EQ(memo.CaretCol(), c.Col) << c.X << "," << c.Y;
    EXPECT_EQ(memo.CaretPixel().X, c.CaretX) << c.X << "," << c.Y;
  }
  memo.CaretFromPoint(20, 2);
  const TPoint before{memo.CaretCol(), memo.CaretRow()};
  // These points lie in the 2-pixel margins of the 84 x 200 client area, where the caret must not
  // react.
  for (const TPoint& p : {TPoint{1, 5}, TPoint{83, 5}, TPoint{20, 1}, TPoint{20, 199}})
    memo.CaretFromPoint(p.X, p.Y);
  EXPECT_EQ(memo.GetCaretPos(), before);
}

TEST_F(MemoTest, RowEndColStopsAtTheVisibleEdge) {
  memo.SetScrollBars(ssBoth);
  memo.SetText(Alphabet);
  memo.viewport()->repaint();
  int x = 0;
  EXPECT_EQ(memo.RowEndCol(0, x), 11); // the eleventh would cross 84 - 2
  EXPECT_EQ(x, 82);
  memo.HScrollTo(3);
  const int off = memo.HorzOffset();
  ASSERT_GT(off, 0);
  const int col = memo.RowEndCol(0, x);
  // The pixel belongs to the returned column after scrolling, and the next gap would lie past the
  // right margin; together the two checks make it the last column in view.
  EXPECT_EQ(x, 2 + (col - 1) * 8 - off);
  EXPECT_GT(2 + col * 8, 84 - 2 + off);
}

TEST_F(MemoTest, WordWrapAndResizeKeepTheCaretOnItsCharacter) {
  memo.SetText("hello world foo bar");
  memo.viewport()->repaint();
  memo.ClickGap(1, 5, false); // before 'f' of "world foo bar"... row 1 is "world foo "
  int line = -1, pos = -1;
  memo.RowColToLineChar(memo.CaretRow(), memo.CaretCol(), line, pos);
  // Row 1 starts at position 7, so its column 5 is position 7 + 5 - 1 = 11, the 'd' of "world".
  // Each relayout below has to find this character again: at the start of row 1 when ten
  // characters fill a row, in row 0 once all 19 fit.
  ASSERT_EQ(pos, 11);
  memo.SetWordWrap(false);
  EXPECT_EQ(memo.CaretRow(), 1);
  EXPECT_EQ(memo.CaretCol(), 1); // character wrap: "hello worl" | "d foo bar"
  memo.SetClient(200, 200);
  EXPECT_EQ(memo.CaretRow(), 0);
  EXPECT_EQ(memo.CaretCol(), 11);
  EXPECT_EQ(memo.CaretPixel().X, 2 + 10 * 8);
  EXPECT_EQ(memo.Scroll().VertPos, 1);
}

TEST_F(MemoTest, FocusCreatesTheCaretAndPostsTheEvents) {
  int enters = 0, exits = 0;
  memo.AfterEnter = [&](TObject*) { ++enters; };
  memo.AfterExit = [&](TObject*) { ++exits; };
  memo.SetText(" abc"); // the caret stands on a blank cell
  memo.activateWindow();
  memo.setFocus();
  QApplication::processEvents();
  if (!memo.hasFocus())
    GTEST_SKIP() << "the platform gives no focus";
  ASSERT_NE(memo.Caret(), nullptr);
  EXPECT_TRUE(memo.Caret()->IsVisible());
  EXPECT_EQ(memo.Caret()->Width(), 2);
  EXPECT_EQ(memo.Caret()->Height(), 16);
  EXPECT_EQ(memo.LineHeight(), 16);
  EXPECT_EQ(enters, 1);
  // The caret is drawn as the inverse of the white cell it stands on.
  const QImage focused = memo.viewport()->grab().toImage();
  // The caret covers x 2 and 3 and y 2 to 17, so pixel 3 is inside it and pixel 4 is the first one
  // beside it. The leading blank keeps letter pixels out of both.
  EXPECT_EQ(focused.pixelColor(3, 9), QColor(Qt::black));
  EXPECT_EQ(focused.pixelColor(4, 9), QColor(Qt::white)) << "two pixels wide";
  memo.clearFocus();
  EXPECT_EQ(memo.viewport()->grab().toImage().pixelColor(3, 9), QColor(Qt::white));
  EXPECT_EQ(memo.Caret(), nullptr);
  EXPECT_EQ(exits, 0); // posted
  QApplication::processEvents();
  EXPECT_EQ(exits, 1);
}

TEST_F(MemoTest, CaretHidesWhileItsRowIsOutOfView) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "row" + std::to_string(i) + "\r\n";
  memo.SetText(text);
  memo.viewport()->repaint();
  memo.activateWindow();
  memo.setFocus();
  QApplication::processEvents();
  if (!memo.hasFocus())
    GTEST_SKIP() << "the platform gives no focus";
  ASSERT_TRUE(memo.Caret()->IsVisible());
  memo.VScrollTo(5);
  EXPECT_FALSE(memo.Caret()->IsVisible());
  EXPECT_TRUE(memo.State() & msCaretHidden);
  memo.VScrollTo(6);
  // Hides are counted, so a second one here would outlast the single show made when the row
  // returns.
  EXPECT_EQ(memo.Caret()->HideCount(), 1); // hidden once, not twice
  memo.VScrollTo(1);
  EXPECT_TRUE(memo.Caret()->IsVisible());
  // Hidden for another reason when the row comes back: it stays hidden.
  memo.VScrollTo(5);
  // This raises the count to 2, and scrolling back takes away only the memo's own hide.
  const_cast<TCaret*>(memo.Caret())->Hide();
  memo.VScrollTo(1);
  EXPECT_FALSE(memo.Caret()->IsVisible());
}

// ---- Undo ----------------------------------------------------------------------------------

TEST_F(MemoTest, UndoKindsShareOrStartSnapshots) {
  memo.SetText("abc");
  memo.ClickGap(0, 4, false);
  memo.TypeText("de"); // same kind: the first snapshot stays
  EXPECT_TRUE(memo.CanUndo());
  // The snapshot ends its last line with a break as well, unlike Text.
  EXPECT_EQ(memo.UndoRecord().Text, "abc\r\n");
  memo.PressKey(Qt::Key_Backspace); // another kind: a new snapshot
  EXPECT_EQ(memo.UndoRecord().Text, "abcde\r\n");
  memo.TypeText("XY");
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abcd");
  EXPECT_TRUE(memo.CanUndo());
}

TEST_F(MemoTest, DoubleUndoReturnsToWhereTheFirstStarted) {
  memo.SetText("abc\r\ndef");
  memo.ClickGap(1, 2, false);
  memo.TypeText("X");
  changes = 0;
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc\r\ndef");
  EXPECT_EQ(memo.GetCaretPos(), (TPoint{2, 1}));
  EXPECT_EQ(changes, 1);
  // Undo exchanges the current text and caret with the snapshot, so the second call brings back
  // the typed X and the third removes it again; each counts as one change.
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc\r\ndXef");
  EXPECT_EQ(memo.GetCaretPos(), (TPoint{3, 1}));
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc\r\ndef");
  EXPECT_EQ(changes, 3);
  memo.SetReadOnly(true); // undo does not look at ReadOnly
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc\r\ndXef");
}

TEST_F(MemoTest, UndoWithoutSnapshotAndSameTextSnapshots) {
  memo.SetText("abc");
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc");
  memo.SaveUndo(ukInsert);
  ASSERT_TRUE(memo.CanUndo());
  memo.SaveUndo(ukDelete); // the text equals the snapshot's: nothing new
  EXPECT_EQ(memo.UndoRecord().Kind, ukInsert);
  memo.ClearUndo();
  EXPECT_FALSE(memo.CanUndo());
  // Clearing makes the snapshot unusable but leaves its text in the record.
  EXPECT_EQ(memo.UndoRecord().Text, "abc\r\n");
}

TEST_F(MemoTest, ClearSelectionIsUndoneInOneStep) {
  memo.SetText("abcdef\r\nxyz");
  memo.SetSelection(0, 5, 1, 2);
  memo.ClearSelection();
  EXPECT_EQ(memo.Text(), "abcdz");
  EXPECT_EQ(memo.UndoRecord().Kind, ukDelete);
  EXPECT_EQ(memo.GetCaretPos(), (TPoint{5, 0}));
  EXPECT_FALSE(memo.HasSelection());
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abcdef\r\nxyz");
  // The snapshot was taken before the deletion and holds the selection along with the text.
  EXPECT_TRUE(memo.HasSelection());
  EXPECT_EQ(memo.GetSelText(), "ef\r\nxy");
}

// The snapshot remembers visual rows; a relayout in between must not leave the caret outside.
TEST_F(MemoTest, UndoAfterRelayoutKeepsCaretInTheLayout) {
  memo.SetText(Alphabet + Alphabet);
  // 52 letters at ten a row fill rows 0 to 5, with two on the last, so this gap is the end of the
  // text. Once the layout is a single row, the remembered row 5 no longer exists and Undo has to
  // bring the caret inside.
  memo.ClickGap(5, 3, false);
  memo.PressKey(Qt::Key_Backspace);
  memo.SetScrollBars(ssBoth); // one row now
  memo.Undo();
  EXPECT_EQ(memo.Text(), Alphabet + Alphabet);
  EXPECT_LT(memo.CaretRow(), memo.Formatter()->Count());
}

} // namespace
