// Scrolling: ranges, clamping, the horizontal offset and the standard bars.
#include "MemoTestSupport.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Count lines of Width equal letters, running from 'a' to 'z' and round again. The break after the
// last line opens no further line, so the memo holds exactly Count lines.
std::string ManyLines(int Count, int Width = 3) {
  std::string text;
  for (int i = 0; i < Count; ++i)
    text += std::string(static_cast<size_t>(Width), static_cast<char>('a' + i % 26)) + "\r\n";
  return text;
}

// The client area keeps 2 pixels free at each edge, so a height of 4 + 10 * 16 shows exactly ten
// rows of 16 pixels. The ranges expected below rest on that.
class ScrollTest : public ::testing::Test {
protected:
  void SetUp() override {
    memo.SetScrollBars(ssVertical);
    memo.SetClient(200, 4 + 10 * 16);
    memo.ShowAndPaint();
  }
  TTestMemo memo;
};

TEST_F(ScrollTest, VerticalRangeAndBar) {
  memo.SetText(ManyLines(30));
  memo.viewport()->repaint();
  EXPECT_EQ(memo.PageRows(), 10);
  // Positions count from 1, and the last one puts the last row at the bottom of the page: 30 - 10
  // + 1 = 21. TopRow counts from 0, so it is one less.
  EXPECT_EQ(memo.Scroll().VertMax, 21);
  QScrollBar* bar = memo.verticalScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 21);
  EXPECT_EQ(bar->pageStep(), 10);
  EXPECT_FALSE(memo.horizontalScrollBar()->isVisible());
  memo.VScrollTo(100);
  EXPECT_EQ(memo.Scroll().VertPos, 21);
  EXPECT_EQ(bar->value(), 21);
  EXPECT_EQ(memo.TopRow(), 20);
  memo.VScrollTo(-3);
  EXPECT_EQ(memo.Scroll().VertPos, 1);
}

TEST_F(ScrollTest, FewRowsGiveNoRangeAndNoBar) {
  memo.SetText(ManyLines(4));
  memo.viewport()->repaint();
  // Four rows on a page of ten would give 4 - 10 + 1 = -5; the range stops at 1 instead.
  EXPECT_EQ(memo.Scroll().VertMax, 1);
  memo.VScrollTo(3);
  EXPECT_EQ(memo.Scroll().VertPos, 1);
  EXPECT_FALSE(memo.verticalScrollBar()->isVisible());
}

TEST_F(ScrollTest, PageAreaClickMovesThreeRowsAndLineArrowsOne) {
  memo.SetText(ManyLines(30));
  memo.viewport()->repaint();
  QScrollBar* bar = memo.verticalScrollBar();
  // The step is 3 rows, from 1 to 4, although the bar's pageStep is the full page of ten.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(memo.Scroll().VertPos, 4);
  EXPECT_EQ(bar->value(), 4);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(memo.Scroll().VertPos, 5);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  // From 5 the two page steps lead to 2 and then to -1, which is held at 1.
  EXPECT_EQ(memo.Scroll().VertPos, 1);
  EXPECT_EQ(bar->value(), 1);
}

TEST_F(ScrollTest, WheelMovesThreeRowsANotch) {
  memo.SetText(ManyLines(30));
  memo.viewport()->repaint();
  // Qt reports 120 units for one notch, negative when the wheel turns towards the user. A scroll
  // area receives its wheel input through the viewport, so the event is sent there.
  auto wheel = [this](int Delta) {
    QWheelEvent event(QPointF(10, 10), memo.viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, Delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(memo.viewport(), &event);
  };
  wheel(-120);
  EXPECT_EQ(memo.Scroll().VertPos, 4);
  wheel(-60);
  EXPECT_EQ(memo.Scroll().VertPos, 4) << "half a notch waits for the other half";
  wheel(-60);
  EXPECT_EQ(memo.Scroll().VertPos, 7);
  wheel(3 * 120);
  EXPECT_EQ(memo.Scroll().VertPos, 1);
}

TEST_F(ScrollTest, ThumbCountsOnlyWhenReleased) {
  memo.SetText(ManyLines(30));
  memo.viewport()->repaint();
  QScrollBar* bar = memo.verticalScrollBar();
  // While the slider is held down its position may differ from the memo's; the memo takes over the
  // 12 on release.
  bar->setSliderDown(true);
  bar->setSliderPosition(12);
  EXPECT_EQ(memo.Scroll().VertPos, 1);
  bar->setSliderDown(false);
  EXPECT_EQ(memo.Scroll().VertPos, 12);
  EXPECT_EQ(bar->value(), 12);
}

// Positions past 32767 are reached: the scroll messages carry 32 bits.
TEST_F(ScrollTest, RowsPastSixteenBitsAreReachable) {
  memo.SetText(ManyLines(40000, 1));
  memo.viewport()->repaint();
  memo.VScrollTo(35000);
  EXPECT_EQ(memo.Scroll().VertPos, 35000);
  EXPECT_EQ(memo.TopRow(), 34999);
  memo.WMVScroll(SB_LINEDOWN, 0);
  EXPECT_EQ(memo.verticalScrollBar()->value(), 35001);
}

TEST_F(ScrollTest, GrowingTheWindowPullsThePositionBack) {
  memo.SetText(ManyLines(30));
  memo.viewport()->repaint();
  memo.VScrollTo(21);
  memo.SetClient(200, 4 + 25 * 16);
  // With 25 rows in view the range shrinks to 30 - 25 + 1 = 6, and the position has to follow
  // without a scroll call, or the page would show empty space below the last row.
  EXPECT_EQ(memo.Scroll().VertMax, 6);
  EXPECT_EQ(memo.Scroll().VertPos, 6);
}

TEST_F(ScrollTest, HorizontalMetricsAndOffset) {
  memo.SetScrollBars(ssBoth);
  memo.SetClient(84, 4 + 10 * 16);
  memo.SetText(std::string(200, 'x') + "\r\nshort");
  memo.viewport()->repaint();
  const int client = memo.viewport()->width();
  ASSERT_EQ(client, 84);
  EXPECT_EQ(memo.Formatter()->Count(), 2) << "no wrapping with a horizontal bar";
  EXPECT_EQ(memo.TextWidth(), 1600);
  EXPECT_EQ(memo.HorzPageChars(), 10);
  // 200 characters less the 10 that fit whole into 84 pixels. Spreading the 1516 hidden pixels
  // over these 190 steps gives about 7.98 pixels a step, slightly less than a character.
  EXPECT_EQ(memo.HorzRange(), 190);
  EXPECT_DOUBLE_EQ(memo.HorzStep(), (1600.0 - 84) / 190);
  EXPECT_EQ(memo.Scroll().HorzMax, 192);
  EXPECT_EQ(memo.horizontalScrollBar()->maximum(), 191);
  EXPECT_EQ(memo.HorzOffset(), 0);
  memo.HScrollTo(11);
  EXPECT_EQ(memo.HorzOffset(), static_cast<int>(10 * memo.HorzStep() + 0.5));
  // Position 191 is 190 steps from the start, which is exactly the hidden 1516 pixels. HScrollTo
  // can go one position beyond the bar's maximum: 191 steps would give 1524, but the paint width
  // holds the offset at 1521.
  memo.HScrollTo(191);
  EXPECT_EQ(memo.HorzOffset(), 1600 - 84);
  memo.HScrollTo(500);
  EXPECT_EQ(memo.Scroll().HorzPos, 192);
  EXPECT_EQ(memo.HorzOffset(), 1605 - 84) << "limited by the paint width";
}

TEST_F(ScrollTest, NoOffsetWhenTheWidestLineFits) {
  memo.SetScrollBars(ssBoth);
  memo.SetClient(84, 4 + 10 * 16);
  memo.SetText("abcdefghij"); // 80 pixels
  memo.viewport()->repaint();
  EXPECT_EQ(memo.Scroll().HorzMax, 1);
  EXPECT_EQ(memo.HorzOffset(), 0);
  memo.SetText(std::string(11, 'w')); // 88 pixels
  memo.SetClient(88, 4 + 10 * 16);
  memo.viewport()->repaint();
  EXPECT_EQ(memo.TextWidth(), 88);
  EXPECT_EQ(memo.HorzOffset(), 0) << "a text width equal to the client width";
}

// The vertical bar that appears narrows the client area; the rows follow, none runs under it.
TEST_F(ScrollTest, RowsFollowTheWidthLeftByANewBar) {
  memo.SetScrollBars(ssVertical);
  memo.SetClient(84 + 40, 4 + 4 * 16);
  // At the full width a row holds (124 - 4) / 8 = 15 characters, so 70 of them need five rows
  // where four fit, and the bar appears. Its width depends on the style, hence perRow is worked
  // out from the client area that is left.
  memo.SetText(std::string(70, 'x'));
  memo.viewport()->repaint();
  ASSERT_TRUE(memo.verticalScrollBar()->isVisible());
  const int client = memo.viewport()->width();
  ASSERT_LT(client, 84 + 40);
  const int perRow = (client - 4) / 8;
  EXPECT_EQ(static_cast<int>(memo.GetRowText(0).size()), perRow);
  EXPECT_EQ(memo.Scroll().VertMax, (70 + perRow - 1) / perRow - 4 + 1);
}

TEST_F(ScrollTest, WordWrapChangePutsBothPositionsBackToOne) {
  memo.SetText(ManyLines(30, 30));
  memo.viewport()->repaint();
  memo.VScrollTo(12);
  memo.ClickGap(12, 4, false);
  // The caret is compared as line and character because its row and column may change with the new
  // layout, while its place in the text must not.
  int line = -1, pos = -1;
  memo.RowColToLineChar(memo.CaretRow(), memo.CaretCol(), line, pos);
  memo.SetWordWrap(false);
  EXPECT_EQ(memo.Scroll().VertPos, 1);
  EXPECT_EQ(memo.Scroll().HorzPos, 1);
  int l = -1, p = -1;
  memo.RowColToLineChar(memo.CaretRow(), memo.CaretCol(), l, p);
  EXPECT_EQ(l, line);
  EXPECT_EQ(p, pos);
}

TEST_F(ScrollTest, ScrollBarsStyleChoosesWrapping) {
  memo.SetText(std::string(200, 'x'));
  memo.viewport()->repaint();
  EXPECT_GT(memo.Formatter()->Count(), 1);
  memo.SetScrollBars(ssBoth);
  EXPECT_EQ(memo.Formatter()->Count(), 1);
  // With a horizontal bar the rows stay unwrapped whatever WordWrap says; without one, switching
  // WordWrap off still wraps, but by characters.
  memo.SetWordWrap(false);
  EXPECT_EQ(memo.Formatter()->Count(), 1);
  EXPECT_TRUE(memo.horizontalScrollBar()->isVisible());
  memo.SetScrollBars(ssNone);
  EXPECT_GT(memo.Formatter()->Count(), 1) << "character wrap";
  EXPECT_FALSE(memo.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(memo.verticalScrollBar()->isVisible());
}

TEST_F(ScrollTest, CaretIntoViewAndRowEnd) {
  memo.SetScrollBars(ssBoth);
  memo.SetClient(84, 4 + 10 * 16);
  std::string text = std::string(100, 'x') + "\r\n" + ManyLines(30);
  memo.SetText(text);
  memo.viewport()->repaint();
  for (int i = 0; i < 10; ++i)
    memo.PressKey(Qt::Key_Down);
  ASSERT_EQ(memo.CaretRow(), 10);
  memo.VScrollTo(1); // the caret's row out of view
  memo.ScrollCaretIntoView();
  EXPECT_EQ(memo.TopRow(), 10);
  memo.PressKey(Qt::Key_Home, Qt::ControlModifier);
  for (int i = 1; i < 60; ++i)
    memo.PressKey(Qt::Key_Right);
  ASSERT_EQ(memo.GetCaretPos(), (TPoint{60, 0}));
  memo.VScrollTo(11);
  memo.HScrollTo(1); // the caret out of view both ways
  memo.ScrollCaretIntoView();
  EXPECT_EQ(memo.TopRow(), 0);
  EXPECT_TRUE(memo.IsCaretXVisible());
  memo.ScrollToLeft();
  EXPECT_EQ(memo.Scroll().HorzPos, 1);
  memo.ScrollToRowEnd();
  // The row's 800 pixels and both 2-pixel margins must be in view. One position less must fall
  // short, so the scroll stops at the smallest position that shows the row's end.
  EXPECT_GE(memo.HorzOffset() + memo.viewport()->width(), 100 * 8 + 4);
  const int pos = memo.Scroll().HorzPos;
  memo.HScrollTo(pos - 1);
  EXPECT_LT(memo.HorzOffset() + memo.viewport()->width(), 100 * 8 + 4) << "the first such place";
}

} // namespace
