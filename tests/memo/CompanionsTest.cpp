// The colour pair, the caret object and the canvas the memo draws with.
#include "Canvas.h"
#include "Caret.h"
#include "CodePages.h"
#include "SymColor.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SymbolColor, WritersAndUseDefault) {
  TSymbolColor c(clBlack, clWhite);
  int changes = 0;
  c.OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, &c);
    ++changes;
  };
  EXPECT_TRUE(c.UseDefault());
  c.SetBackColor(clWhite); // its own default: nothing
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(c.UseDefault());
  c.SetBackColor(clRed);
  EXPECT_FALSE(c.UseDefault());
  EXPECT_EQ(changes, 1);
  c.SetBackColor(clWhite); // back to the default: the flag stays cleared
  EXPECT_FALSE(c.UseDefault());
  EXPECT_EQ(changes, 2);
  c.SetTextColor(clBlue);
  // Setting clBlue made the count 3, and the return to the defaults adds a single event, 4 in all,
  // although it covers both colours.
  c.SetUseDefault(true);
  EXPECT_EQ(c.TextColor(), clBlack);
  EXPECT_EQ(c.BackColor(), clWhite);
  EXPECT_EQ(changes, 4);
  c.SetUseDefault(true); // fires even when nothing changes
  EXPECT_EQ(changes, 5);
  c.SetUseDefault(false);
  EXPECT_EQ(changes, 5);
}

TEST(SymbolColor, AssignCopiesColoursThroughTheWriters) {
  TSymbolColor source(clWhite, clHighlight);
  source.SetTextColor(clYellow);
  TSymbolColor target(clBlack, clWhite);
  int changes = 0;
  target.OnChange = [&](TObject*) { ++changes; };
  // Both colours differ from the target's, so the writers fire twice and clear its default flag.
  // The defaults themselves are not copied: clBlack stays the target's default text colour.
  target.Assign(source);
  EXPECT_EQ(target.TextColor(), clYellow);
  EXPECT_EQ(target.BackColor(), clHighlight);
  EXPECT_FALSE(target.UseDefault());
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(target.DefaultTextColor(), clBlack);
}

// Records the calls a caret makes on its window.
class RecordingWindow : public TCaretWindow {
public:
  void CreateSystemCaret(int Width, int Height) override {
    Calls.push_back("create " + std::to_string(Width) + "x" + std::to_string(Height));
  }
  void DestroySystemCaret() override { Calls.push_back("destroy"); }
  void ShowSystemCaret() override { Calls.push_back("show"); }
  void HideSystemCaret() override { Calls.push_back("hide"); }
  void SetSystemCaretPos(int X, int Y) override {
    Calls.push_back("pos " + std::to_string(X) + "," + std::to_string(Y));
  }
  std::vector<std::string> Calls;
};

TEST(Caret, HideAndShowAreCounted) {
  RecordingWindow window;
  {
    // The inner block ends the caret's life before the call list is read, so that the destroy made
    // by its destructor is recorded. A new caret starts hidden with a count of 1; Show lowers the
    // count, Hide raises it, and the caret is visible at 0.
    TCaret caret(&window, 2, 16);
    EXPECT_FALSE(caret.IsVisible());
    EXPECT_EQ(caret.HideCount(), 1);
    caret.Show();
    EXPECT_TRUE(caret.IsVisible());
    // A Show at 0 must not go below it; from -1 the two Hides that follow would reach only 1, and
    // a single Show would bring the caret back.
    caret.Show();
    EXPECT_EQ(caret.HideCount(), 0);
    caret.Hide();
    caret.Hide();
    caret.Show();
    EXPECT_FALSE(caret.IsVisible());
    caret.Show();
    EXPECT_TRUE(caret.IsVisible());
  }
  EXPECT_EQ(window.Calls.front(), "create 2x16");
  EXPECT_EQ(window.Calls.back(), "destroy");
}

TEST(Caret, SetHeightKeepsVisibility) {
  RecordingWindow window;
  TCaret caret(&window, 2, 16);
  caret.Show();
  caret.SetHeight(20);
  EXPECT_TRUE(caret.IsVisible());
  EXPECT_EQ(caret.Height(), 20);
  caret.Hide();
  caret.Hide();
  // Two Hides made the count 2; the new height drops it back to 1, so the caret stays hidden but
  // one Show is then enough.
  caret.SetHeight(12);
  EXPECT_FALSE(caret.IsVisible());
  EXPECT_EQ(caret.HideCount(), 1);
  EXPECT_EQ(caret.Width(), 2);
}

} // namespace

// ---- The canvas draws every character as drawing its one-character text does -------------------

class TShownCanvas : public TQtCanvas {
public:
  using TQtCanvas::Ascent;
  using TQtCanvas::DrawFont;
};

TEST(Canvas, EveryCharacterLooksAsItsTextDrawnDirectly) {
  TShownCanvas canvas;
  canvas.Font().SetName("Terminal");
  canvas.Font().SetCharset(OEM_CHARSET);
  canvas.Font().SetHeight(19);
  const int h = canvas.TextHeight("W");
  for (int ch = 1; ch < 256; ++ch) {
    const int w = canvas.CharWidth(static_cast<unsigned char>(ch));
    // Four spare pixels on each side reveal drawing that strays outside the character's cell.
    QImage drawn(w + 8, h + 8, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QImage direct = drawn;
    {
      QPainter painter(&drawn);
      canvas.BindPainter(&painter);
      canvas.DrawChar(4, 4, static_cast<unsigned char>(ch), Rect(0, 0, w + 8, h + 8), clBlue,
                      clYellow);
      // The canvas outlives this painter, so it is unbound before the painter is destroyed at the
      // end of the block.
      canvas.BindPainter(nullptr);
    }
    {
      QPainter painter(&direct);
      painter.setFont(canvas.DrawFont());
      painter.fillRect(QRect(4, 4, w, h), Qt::yellow);
      if (ch != ' ') {
        painter.setPen(Qt::blue);
        // A QPoint given to drawText is the left end of the baseline, so the ascent is added to
        // the cell's top.
        painter.drawText(QPoint(4, 4 + canvas.Ascent()),
                         QString(QChar(OemCharToGlyph(static_cast<unsigned char>(ch)))));
      }
    }
    EXPECT_TRUE(drawn == direct) << "character " << ch;
  }
}
