// Painting: the band of rows a paint redraws and the colour callback contract.
#include "MemoTestSupport.h"

#include <QImage>

namespace {

// Gives twenty lines, "linea" to "linet", which fill rows 0 to 19 with five characters each. The
// last letter tells a row from its neighbours, and the length leaves room to type without
// wrapping.
std::string Lines20() {
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "line" + std::string(1, static_cast<char>('a' + i)) + "\r\n";
  return text;
}

// The client size is worked out from 2 pixel margins and cells of 8 by 16: 84 is 2 + 10 * 8 + 2,
// so ten columns, and 4 + 22 * 16 is room for 22 rows. The twenty lines of Lines20 therefore fit
// without scrolling.
class PaintTest : public ::testing::Test {
protected:
  void SetUp() override {
    memo.SetScrollBars(ssBoth);
    memo.SetClient(84, 4 + 22 * 16);
    memo.ShowAndPaint();
  }
  // Folds runs of callbacks for the same row into one entry. A row painted twice with another row
  // in between appears twice, so comparing the result also checks the order. A row without
  // characters gets no callback and cannot appear here.
  std::vector<int> PaintedRows() const {
    std::vector<int> rows;
    for (const TColorCall& c : calls)
      if (rows.empty() || rows.back() != c.Row)
        rows.push_back(c.Row);
    return rows;
  }
  TTestMemo memo;
  std::vector<TColorCall> calls;
};

TEST_F(PaintTest, FullPaintCallsBackForEveryCharacterInOrder) {
  memo.SetText("ab\r\n\r\ncde");
  RecordColors(memo, calls);
  memo.viewport()->repaint();
  ASSERT_EQ(calls.size(), 5u);
  const int expected[][2] = {{0, 1}, {0, 2}, {2, 1}, {2, 2}, {2, 3}};
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].Row, expected[i][0]);
    EXPECT_EQ(calls[i].Col, expected[i][1]);
    EXPECT_FALSE(calls[i].Selected);
    EXPECT_EQ(calls[i].Text, memo.Font().Color());
    EXPECT_EQ(calls[i].Back, clWhite);
  }
  EXPECT_EQ(calls[2].Ch, 'c');
  EXPECT_TRUE(memo.PaintFromTop());
  EXPECT_TRUE(memo.PaintToBottom());
  EXPECT_EQ(memo.PaintRect().Height(), memo.viewport()->height());
}

TEST_F(PaintTest, KeystrokeRedrawsOnlyTheChangedRow) {
  memo.SetText(Lines20());
  memo.viewport()->repaint();
  // Gap 5 lies before the fifth character, so the X goes between "line" and "f".
  memo.ClickGap(5, 5, false);
  RecordColors(memo, calls);
  memo.TypeText("X");
  ASSERT_EQ((*memo.Lines())[5], "lineXf");
  EXPECT_EQ(memo.FirstChangedRow(), 5);
  EXPECT_EQ(memo.LastChangedRow(), 5);
  EXPECT_EQ(PaintedRows(), std::vector<int>{5});
  // One callback for each character of "lineXf". A wider paint would add the five characters of a
  // neighbouring row.
  EXPECT_EQ(calls.size(), 6u);
  EXPECT_EQ(memo.PaintTop(), 2 + 5 * 16);
  EXPECT_FALSE(memo.PaintFromTop());
  EXPECT_FALSE(memo.PaintToBottom());
  EXPECT_EQ(memo.PaintRect(), Rect(0, 0, 84, 16));
}

TEST_F(PaintTest, LineBreakReportsEveryFollowingRowChanged) {
  memo.SetText(Lines20());
  memo.viewport()->repaint();
  memo.BeginUpdate();
  memo.Include(msInternalChange);
  // Splitting "linef" into two lines makes 21 rows. Row 5 has a new text and the rows below move
  // down by one, so the changed band runs from 5 to the new last row, 20.
  memo.Lines()->Put(5, "li");
  memo.Lines()->Insert(6, "nef");
  memo.FormatLines();
  EXPECT_EQ(memo.FirstChangedRow(), 5);
  EXPECT_EQ(memo.LastChangedRow(), 20);
  EXPECT_TRUE(memo.ChangedRowsKnown());
  memo.EndUpdate();
}

TEST_F(PaintTest, SelectionChangeRedrawsOldAndNewSelectionRows) {
  memo.SetText(Lines20());
  memo.viewport()->repaint();
  memo.ClickGap(3, 2, false);
  RecordColors(memo, calls);
  memo.ClickGap(4, 2, true);
  EXPECT_EQ(PaintedRows(), (std::vector<int>{0, 1, 2, 3, 4})) << "no old selection: from the top";
  calls.clear();
  memo.ClickGap(6, 2, true);
  // The old selection covers rows 3 to 4 and the new one rows 3 to 6; the band is the union of
  // both.
  EXPECT_EQ(PaintedRows(), (std::vector<int>{3, 4, 5, 6}));
  calls.clear();
  memo.ClickGap(6, 3, false); // the selection goes: without one the whole page is drawn
  EXPECT_EQ(PaintedRows().size(), 20u);
  calls.clear();
  memo.ClickGap(7, 3, false); // nothing painted changes
  EXPECT_TRUE(calls.empty());
}

TEST_F(PaintTest, SelectedColoursFollowFocusHideSelectionAndEnabled) {
  memo.SetText("abcd");
  // Both end columns belong to the selection here: characters 2 and 3 are selected, 1 and 4 are
  // not.
  memo.SetSelection(0, 2, 0, 3);
  RecordColors(memo, calls);
  memo.viewport()->repaint();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_TRUE(calls[1].Selected);
  EXPECT_EQ(calls[1].Back, clWhite) << "no focus and HideSelection: plain colours";
  calls.clear();
  // No repaint is asked for: the setter itself has to paint, or the cleared list would stay empty.
  // The same holds for setEnabled below.
  memo.SetHideSelection(false);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_FALSE(calls[0].Selected);
  EXPECT_EQ(calls[0].Back, clWhite);
  EXPECT_EQ(calls[1].Text, clWhite);
  EXPECT_EQ(calls[1].Back, clHighlight);
  EXPECT_TRUE(calls[2].Selected);
  calls.clear();
  memo.setEnabled(false);
  ASSERT_EQ(calls.size(), 4u);
  for (const TColorCall& c : calls) {
    EXPECT_EQ(c.Text, clGray);
    EXPECT_EQ(c.Back, clWhite);
  }
  // Disabling changes the colours only; the callback is still told which characters are selected.
  EXPECT_TRUE(calls[1].Selected);
  EXPECT_FALSE(calls[3].Selected);
}

TEST_F(PaintTest, WrappedLineReportsLogicalPositions) {
  memo.SetScrollBars(ssNone);
  memo.SetText(std::string("abcdefghijklm"));
  RecordColors(memo, calls);
  memo.viewport()->repaint();
  ASSERT_EQ(calls.size(), 13u);
  EXPECT_EQ(calls[9].Col, 10);
  EXPECT_EQ(calls[10].Row, 0);
  EXPECT_EQ(calls[10].Col, 11);
}

// A line a little narrower than the client width loses the character that would come closer
// than 2 pixels to the border, and gets no callback for it.
TEST_F(PaintTest, CharactersCutAtTheRightMarginGetNoCallback) {
  // The tenth character would end at 2 + 10 * 8 = 82, on the border itself, while the ninth ends
  // at 74. Nine are drawn, and one scroll step is left to reach the last.
  memo.SetClient(82, 100);
  memo.SetText("abcdefghij");
  RecordColors(memo, calls);
  memo.viewport()->repaint();
  EXPECT_EQ(calls.size(), 9u);
  EXPECT_EQ(memo.Scroll().HorzMax, 1);
}

TEST_F(PaintTest, HandlerColoursAreDrawnAndMarginsKeepTheBackground) {
  memo.SetColor(clYellow);
  memo.SetText("a b");
  memo.OnGetSymbolColor = [](TObject*, unsigned char Ch, int, int, bool, TColor&, TColor& Back) {
    if (Ch == ' ')
      Back = clRed;
  };
  memo.viewport()->repaint();
  const QImage image = memo.viewport()->grab().toImage();
  // The middle of the second cell can be probed because a space has no glyph to cover the
  // background.
  EXPECT_EQ(image.pixelColor(2 + 8 + 4, 2 + 8), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(2 + 2 * 8 + 1, 3), QColor(Qt::white)) << "the cell of 'b'";
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::yellow));
  EXPECT_EQ(image.pixelColor(60, 60), QColor(Qt::yellow));
}

TEST_F(PaintTest, PaintEventsAndLockedPaint) {
  int starts = 0, ends = 0;
  memo.OnStartPaint = [&](TObject*) { ++starts; };
  memo.OnEndPaint = [&](TObject* Sender) {
    ++ends;
    // An ASSERT inside the lambda leaves only the lambda; the test itself goes on and is still
    // marked as failed.
    ASSERT_EQ(Sender, static_cast<TObject*>(&memo));
    ASSERT_NE(memo.Canvas()->Painter(), nullptr); // the owner may draw over the text
  };
  memo.SetText("abc");
  // SetText alone has painted by now, exactly once, without an explicit repaint.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  memo.BeginUpdate();
  memo.viewport()->repaint();
  EXPECT_EQ(starts, 1);
  memo.EndUpdate();
}

TEST_F(PaintTest, CutOffBottomStripKeepsTheBackground) {
  // Three full rows and 10 pixels more. The fourth line would be cut off, so it is not drawn, and
  // the probe at y = 55 falls in the strip from 50 to 60 below the third row.
  memo.SetClient(84, 4 + 3 * 16 + 10);
  memo.SetColor(clYellow);
  memo.SetText("aaaa\r\nbbbb\r\ncccc\r\ndddd\r\neeee");
  RecordColors(memo, calls);
  memo.viewport()->repaint();
  EXPECT_EQ(memo.PageRows(), 3);
  EXPECT_EQ(PaintedRows(), (std::vector<int>{0, 1, 2}));
  const QImage image = memo.viewport()->grab().toImage();
  EXPECT_EQ(image.pixelColor(4, 2 + 3 * 16 + 5), QColor(Qt::yellow));
}

// After an edit the window shows what a full paint of the same state shows: rows that moved up
// leave no copy of themselves behind, and a new shift of the text moves every row.
TEST(PaintAfterEditTest, WindowShowsWhatAFullPaintShows) {
  struct TCase {
    const char* Name;
    TScrollStyle Bars;
    int Width, Height;
    const char* Text;
    int Row, Col;
    bool ScrolledRight;
    char Typed; // 0: Backspace
  };
  // In the first case Backspace joins X and Y. Row 2 reads "A" before and after, so it may be
  // skipped, but row 3 no longer exists and its "A" has to be wiped. In the second case the longer
  // first line moves the scroll limit, which shifts the second line although its text stays the
  // same.
  const TCase cases[] = {
      {"rows removed above the last one shown", ssNone, 200, 200, "X\r\nY\r\nA\r\nA", 1, 1, false,
       0},
      {"the widest line grows, scrolled fully right", ssBoth, 200, 120,
       "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\nbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", 0, 20, true,
       'a'},
  };
  for (const TCase& c : cases) {
    TTestMemo memo;
    memo.SetScrollBars(c.Bars);
    memo.SetClient(c.Width, c.Height);
    memo.ShowAndPaint();
    memo.SetText(c.Text);
    if (c.ScrolledRight)
      memo.HScrollTo(memo.Scroll().HorzMax);
    memo.ClickGap(c.Row, c.Col, false);
    const int offset = memo.HorzOffset();
    if (c.Typed != 0)
      memo.InsertChar(c.Typed);
    else
      memo.DeleteChar(-1);
    if (c.ScrolledRight) {
      // Makes sure the edit really shifted the text; otherwise the comparison below would prove
      // nothing about shifted rows.
      EXPECT_NE(memo.HorzOffset(), offset) << c.Name;
    }
    // Must be taken before the repaint, which paints at once and would replace the result of the
    // partial paint.
    const QImage shown = memo.ShownImage();
    memo.viewport()->repaint();
    EXPECT_TRUE(shown == memo.ShownImage()) << c.Name;
  }
}

} // namespace
