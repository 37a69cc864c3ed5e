// What the memo remembers of its last paint is kept up to date by the changes of the lines
// alone: texts made equal again, lines split differently into the same text, many changes in one
// update, and the widths of edited lines.
#include "MemoTestSupport.h"

#include <QApplication>

namespace {

class MemoChangeTrackingTest : public ::testing::Test {
protected:
  void SetUp() override {
    memo.SetClient(84, 200);
    memo.ShowAndPaint();
    memo.SetText("abc\r\ndef\r\nghi");
    memo.OnChange = [this](TObject*) { ++changes; };
  }
  // Changes made as the memo's own edits make them, in one update; then the update's paint.
  template <class TChanges> void InternalChange(TChanges Changes) {
    memo.BeginUpdate();
    memo.Include(msInternalChange);
    Changes(*memo.Lines());
    memo.Exclude(msInternalChange);
    memo.FormatLines();
    memo.UpdateScrollRanges();
    memo.KeepInLayout();
    memo.EndUpdate();
  }
  TTestMemo memo;
  int changes = 0;
};

TEST_F(MemoChangeTrackingTest, ChangesThatRestoreTheTextFireNothing) {
  InternalChange([](TStrings& L) {
    L.Put(1, "dXf");
    L.Put(1, "def");
  });
  InternalChange([](TStrings& L) {
    L.Insert(1, "new");
    L.Delete(1);
  });
  // More changes than the list remembers one by one.
  InternalChange([](TStrings& L) {
    for (int i = 0; i < 200; ++i)
      L.Put(i % 3, "x");
    L.Put(0, "abc");
    L.Put(1, "def");
    L.Put(2, "ghi");
  });
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(memo.IsModified());
  InternalChange([](TStrings& L) {
    for (int i = 0; i < 200; ++i)
      L.Put(i % 3, "y");
  });
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(memo.Text(), "y\r\ny\r\ny");
}

// Lines.Text is compared, not the lines: a line that holds CR LF can stand for two.
TEST_F(MemoChangeTrackingTest, SameTextFromOtherLinesFiresNothing) {
  InternalChange([](TStrings& L) {
    L.Delete(1);
    L.Put(0, "abc\r\ndef");
  });
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(memo.Lines()->Count(), 2);
  InternalChange([](TStrings& L) { L.Put(0, "abc\r\nde"); });
  EXPECT_EQ(changes, 1);
}

TEST_F(MemoChangeTrackingTest, OwnerChangeAfterAnEditComparesWithThePaintedText) {
  InternalChange([](TStrings& L) { L.Put(0, "abcd"); });
  EXPECT_EQ(changes, 1);
  memo.Lines()->Put(0, "abcd"); // as painted: nothing
  EXPECT_EQ(changes, 1);
  memo.Lines()->Put(2, "g");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(memo.Text(), "abcd\r\ndef\r\ng");
}

// The widest line and the horizontal metrics follow every edit as a fresh measurement would.
TEST_F(MemoChangeTrackingTest, WidthsFollowEditsAndTheFont) {
  memo.SetScrollBars(ssBoth);
  const auto expectMetricsOf = [this](const std::string& Text) {
    TTestMemo fresh;
    fresh.SetScrollBars(ssBoth);
    fresh.SetClient(memo.width(), memo.height());
    fresh.ShowAndPaint();
    fresh.SetText(Text);
    fresh.viewport()->repaint();
    memo.viewport()->repaint();
    EXPECT_EQ(memo.TextWidth(), fresh.TextWidth()) << Text;
    EXPECT_EQ(memo.HorzRange(), fresh.HorzRange()) << Text;
    EXPECT_EQ(memo.HorzPageChars(), fresh.HorzPageChars()) << Text;
  };
  InternalChange([](TStrings& L) { L.Put(1, std::string(30, 'w')); });
  expectMetricsOf("abc\r\n" + std::string(30, 'w') + "\r\nghi");
  InternalChange([](TStrings& L) {
    L.Insert(0, std::string(40, 'v'));
    L.Delete(2);
  });
  expectMetricsOf(std::string(40, 'v') + "\r\nabc\r\nghi");
  InternalChange([](TStrings& L) { L.Put(0, "v"); });
  expectMetricsOf("v\r\nabc\r\nghi");
  EXPECT_EQ(memo.TextWidth(), 3 * 8);
  memo.SetCanvas(std::make_unique<TFixedPitchCanvas>(16, 16));
  memo.viewport()->repaint();
  EXPECT_EQ(memo.TextWidth(), 3 * 16);
  InternalChange([](TStrings& L) { L.Put(0, std::string(10, 'v')); });
  memo.viewport()->repaint();
  EXPECT_EQ(memo.TextWidth(), 10 * 16);
}

// A relayout after a resize, an edit or a change of mode gives the rows that formatting every
// line for the new width gives.
TEST_F(MemoChangeTrackingTest, RelayoutsGiveTheRowsOfAWholeFormat) {
  memo.SetText("hello world foo\r\n\r\nabcdefghijklmnopqrstuvwxyz\r\nab cd");
  const auto expectWholeFormat = [this](const char* Step) {
    const TFormatter* f = memo.Formatter();
    ASSERT_NE(f, nullptr);
    TFormatter whole(memo.Lines(), memo.Canvas(), f->ClientRect(), 2, 2);
    whole.Format(f->Mode());
    EXPECT_EQ(RowTexts(*f), RowTexts(whole)) << Step;
    EXPECT_TRUE(FormatterIsSound(*f, *memo.Lines())) << Step;
  };
  memo.viewport()->repaint();
  expectWholeFormat("wrapped");
  memo.SetClient(124, 200);
  expectWholeFormat("wrapped, wider");
  InternalChange([](TStrings& L) { L.Insert(1, "x y z w v u t s r q"); });
  expectWholeFormat("wrapped, a line added");
  memo.SetScrollBars(ssBoth);
  expectWholeFormat("not wrapped");
  memo.SetClient(60, 150);
  expectWholeFormat("not wrapped, narrower");
  InternalChange([](TStrings& L) { L.Delete(0); });
  expectWholeFormat("not wrapped, a line gone");
  memo.SetScrollBars(ssNone);
  memo.SetWordWrap(false);
  expectWholeFormat("wrapped at characters");
}

} // namespace
