// Thousands of random operations on random 8-bit texts, with the memo's invariants checked after
// each one. The seed is printed with every failure; TUMBEL_MEMO_SEED repeats a run.
#include "MemoInputSupport.h"

#include "CodePages.h"

#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>

namespace {

// The fixed-pitch canvas with small glyphs in the middle of cells at least 8 pixels high: a glyph
// reaching into the next row would show wherever a paint leaves that row alone.
class TCellCanvas : public TFixedPitchCanvas {
public:
  // The height is raised to 8 for the base class and for FHeight alike, so the cell height and the
  // glyph size derived from it agree.
  TCellCanvas(int CellWidth, int CellHeight)
      : TFixedPitchCanvas(CellWidth, std::max(CellHeight, 8)), FHeight(std::max(CellHeight, 8)) {}

protected:
  QFont DrawFont() const override {
    QFont f = TFixedPitchCanvas::DrawFont();
    // A third of the cell: 5 pixels in a cell of 16. The minimum height of 8 still gives 2, so the
    // size never drops to zero, which QFont does not accept.
    f.setPixelSize(FHeight / 3);
    return f;
  }
  // Puts the baseline at 10 in a cell of 16. With a glyph size of 5 this leaves free space above
  // and below the glyph.
  int Ascent() const override { return FHeight * 2 / 3; }

private:
  int FHeight;
};

// Holds the one random generator that both the contents and the choice of operations draw from. A
// seed fixes a run only as long as the draws keep their order, so adding, removing or moving a
// call of Between changes what an old seed does.
class RandomMemo {
public:
  explicit RandomMemo(unsigned Seed) : FRandom(Seed) {}

  // Both ends are included. The standard fixes the numbers of mt19937 but not how the distribution
  // maps them, nor the order in which two draws in one argument list are made. A seed is therefore
  // sure to repeat a run only with the same compiler and library.
  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

  std::string RandomLine(int MaxLength) {
    std::string s;
    const int length = Between(0, MaxLength);
    const bool words = Between(0, 1) == 1;
    for (int i = 0; i < length; ++i) {
      // Zero is left out, and the two line break characters become spaces, so the result is always
      // a single line. All other 8-bit codes can occur, including control characters.
      int ch = Between(1, 255);
      if (ch == '\r' || ch == '\n')
        ch = ' ';
      // In half of the lines about one character in five becomes a space, which gives word wrap
      // places to break at. The other lines are mostly one long word that has to be cut in the
      // middle.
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
      // One line in four may reach 120 characters, far wider than the usual client area; the
      // others stay within 25.
      text += RandomLine(Between(0, 3) == 0 ? 120 : 25);
      text += breaks[Between(0, 2)];
    }
    // Half of the texts may end in a line without a closing break, so both forms of the last line
    // occur.
    if (Between(0, 1) == 1)
      text += RandomLine(10);
    return text;
  }

  // Performs one random operation and returns its name for the failure message. Nothing is checked
  // here; the caller compares the state before and after. Each operation changes the text at most
  // once, because CheckOperations expects one OnChange for a changed text.
  std::string Step(TTestMemo& Memo) {
    const int rows = Memo.Formatter() ? Memo.Formatter()->Count() : 0;
    switch (Between(0, 15)) {
    case 0:
      Memo.SetText(RandomText());
      return "SetText";
    case 1: {
      // Put and Delete need an existing line, and Between needs a range that is not empty, so an
      // empty memo gets a line added instead.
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
      // The cell is at least as high as it is wide, and TCellCanvas raises heights below 8.
      // Changing the cell size changes how many columns and rows fit.
      Memo.SetCanvas(std::make_unique<TCellCanvas>(cell, Between(cell, 24)));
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
    case 7:
      Memo.ClickAt(
          QPoint(Between(0, Memo.viewport()->width()), Between(0, Memo.viewport()->height())),
          Between(0, 2) != 0);
      return "click";
    case 8:
      Memo.ClearSelection();
      return "ClearSelection";
    case 9:
      Memo.Undo();
      return "Undo";
    case 10:
      // Goes past both ends on purpose. MemoIsSound then requires the position to lie within the
      // scroll range.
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
      const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return};
      if (Between(0, 1) == 0)
        Memo.TypeText(QString(QChar(Between(32, 126))));
      else
        Memo.PressKey(keys[Between(0, 2)]);
      return "edit";
    }
    case 14:
      // The points reach beyond the largest client size of 400 by 300 and below zero, so the caret
      // has to be brought back into the text.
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
  // Checks from the inside out: layout, caret, selection, scroll position and finally the pixels.
  // The check is not passive: it handles pending events and repaints, so colour callbacks run
  // during it and the memo is freshly painted afterwards.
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
    // The caret stands in a gap, not on a character: a row of 5 characters allows columns 1 to 6,
    // an empty row only column 1.
    const int length = static_cast<int>(Memo.GetRowText(Memo.CaretRow()).size());
    if (Memo.CaretCol() < 1 || Memo.CaretCol() > length + 1)
      return ::testing::AssertionFailure()
             << "caret column " << Memo.CaretCol() << " of " << length;
  }
  if (Memo.HasSelection()) {
    // The moving end follows the caret; the anchor's column moves by one whenever the caret
    // crosses it from a gap other than the anchor's own, and may so pass its row's end.
    if (Memo.SelStartRow() >= rows || Memo.SelEndRow() >= rows ||
        Memo.SelEndCol() > static_cast<int>(Memo.GetRowText(Memo.SelEndRow()).size()) + 1)
      return ::testing::AssertionFailure()
             << "selection " << Memo.SelStartRow() << "," << Memo.SelStartCol() << "-"
             << Memo.SelEndRow() << "," << Memo.SelEndCol() << " outside the text";
    // Catches a selection that reads beyond the text or takes a piece of it twice.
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
  // What the window shows once the step's own paints are done must be what a full paint of the
  // same state shows: a partial paint may skip only rows that did not change.
  QApplication::processEvents();
  // The picture has to be taken after the pending events and before the repaint; in any other
  // order a row that a partial paint missed would go unnoticed.
  const QImage shown = Memo.ShownImage();
  Memo.viewport()->repaint();
  // A client area of no size gets no paint.
  if (Memo.viewport()->rect().isEmpty())
    return ::testing::AssertionSuccess();
  if (shown != Memo.ShownImage())
    return ::testing::AssertionFailure() << "the window shows other pixels than a full paint";
  // Only meaningful after the repaint above, since a paint is what brings the painted state up to
  // date. For an empty client area the function has already returned.
  if (Memo.IsModified())
    return ::testing::AssertionFailure() << "painted state differs from the memo after a paint";
  // A hidden bar may keep an old value, so it is compared only while it is visible.
  if (Memo.verticalScrollBar()->isVisible() && Memo.verticalScrollBar()->value() != s.VertPos)
    return ::testing::AssertionFailure() << "vertical bar does not show VertPos";
  return ::testing::AssertionSuccess();
}

// Colours that follow a character's place in the text, so that a row shown for another line or
// from another start position shows other pixels. Selected characters keep the selection colours.
void ColourByPlace(int Row, int Col, bool Selected, TColor& Back) {
  // Row and column each fill a byte of their own: at most 6 * 36 = 216 and 4 * 50 = 200, so
  // neither spills into the next. Row 3, column 12 gives 108 + (100 << 8) + 0x400000 = 0x40646C.
  // The pattern repeats after 7 rows and 5 columns.
  if (!Selected)
    Back = static_cast<TColor>((Row % 7) * 36 + ((Col % 5) * 50 << 8) + 0x400000);
}

void RecordAndColour(TColorMemo& Memo, std::vector<TColorCall>& Calls) {
  Memo.OnGetSymbolColor = [&Calls](TObject*, unsigned char Ch, int Row, int Col, bool Selected,
                                   TColor& Text, TColor& Back) {
    // The call is recorded before the background is replaced, so the list holds the colours the
    // memo passed in. The list is captured by reference and has to exist whenever the memo paints.
    Calls.push_back(TColorCall{Ch, Row, Col, Selected, Text, Back});
    ColourByPlace(Row, Col, Selected, Back);
  };
}

unsigned Seed() {
  const char* env = std::getenv("TUMBEL_MEMO_SEED");
  // The default is fixed so that a plain run does the same each time. The variable is read as a
  // decimal number; text that does not start with one gives 0.
  return env != nullptr ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261222u;
}

// Runs random steps on one memo and checks three things after each: the memo is sound, OnChange
// fired as often as it should, and the callbacks named the right characters. A failed ASSERT
// leaves only this function, so a caller that loops has to look for the failure itself.
void CheckOperations(unsigned Seed, int Steps) {
  const unsigned seed = Seed;
  RandomMemo random(seed);
  TTestMemo memo;
  memo.SetCanvas(std::make_unique<TCellCanvas>(8, 16));
  memo.SetClient(160, 120);
  memo.ShowAndPaint();
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  std::vector<TColorCall> calls;
  RecordAndColour(memo, calls);
  for (int step = 0; step < Steps; ++step) {
    const std::string before = memo.Lines()->GetText();
    const int changesBefore = changes;
    calls.clear();
    const std::string op = random.Step(memo);
    const ::testing::AssertionResult sound = MemoIsSound(memo);
    ASSERT_TRUE(sound) << "seed " << seed << ", step " << step << ", after " << op;
    const bool textChanged = memo.Lines()->GetText() != before;
    // Exactly one notification for a changed text and none otherwise. Replacing a line by an equal
    // one must therefore stay silent, as must a resize or a click.
    ASSERT_EQ(changes - changesBefore, textChanged ? 1 : 0)
        << "seed " << seed << ", step " << step << ", after " << op;
    // The list holds the paints of the step and the full repaint made by MemoIsSound. All of them
    // are compared with the text as it is now, so a paint that still showed the old text would
    // fail here.
    for (const TColorCall& c : calls) {
      ASSERT_LT(c.Row, memo.Lines()->Count()) << "seed " << seed << ", step " << step;
      ASSERT_GE(c.Col, 1);
      // Columns count from 1, hence the subtraction; the check above keeps the index from going
      // below zero.
      ASSERT_EQ(static_cast<unsigned char>((*memo.Lines())[c.Row][c.Col - 1]), c.Ch)
          << "seed " << seed << ", step " << step << ", after " << op;
    }
  }
}

TEST(MemoRandom, InvariantsHoldAfterEveryOperation) {
  CheckOperations(Seed(), 4000);
}

TEST(MemoRandom, InvariantsHoldFromManySeeds) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    CheckOperations(seed, 300);
    // Without this test the loop would go on with the next seed after a failure and bury the first
    // message.
    if (::testing::Test::HasFatalFailure())
      return;
  }
}

// Sizes down to nothing leave a layout unmade until a paint that never comes: whatever runs next
// must lay the text out before it reads it. The caret and the selection are checked against the
// layout the owner then reads.
TEST(MemoRandom, ResizesToNothingBetweenEditsKeepTheCaretInItsRow) {
  RandomMemo random(Seed());
  TTestMemo memo;
  memo.SetClient(160, 120);
  memo.ShowAndPaint();
  for (int step = 0; step < 3000; ++step) {
    // Width and height are each zero in a third of the steps, so 1 - 2/3 * 2/3, or 5 of 9 steps,
    // leave a client area that gets no paint.
    const int w = random.Between(0, 2) == 0 ? 0 : random.Between(1, 200);
    const int h = random.Between(0, 2) == 0 ? 0 : random.Between(1, 150);
    memo.SetClient(w, h);
    std::string op = "resize to " + std::to_string(w) + "x" + std::to_string(h);
    if (random.Between(0, 1) == 0) {
      memo.SetText(random.RandomText());
      op += ", owner's text";
    } else if (memo.Lines()->Count() > 0) {
      memo.Lines()->Put(random.Between(0, memo.Lines()->Count() - 1), random.RandomLine(12));
      op += ", owner's line";
    }
    switch (random.Between(0, 3)) {
    case 0:
      // The four actions start without any check or paint after the resize and the owner's edit,
      // so they are the first to need the new layout.
      memo.SelectWord();
      op += ", word selection";
      break;
    case 1:
      QTest::keyClick(&memo, random.Between(0, 1) == 0 ? Qt::Key_End : Qt::Key_Right,
                      random.Between(0, 1) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
      op += ", End or Right";
      break;
    case 2:
      QTest::keyClicks(&memo, "x y");
      op += ", typing";
      break;
    default:
      QTest::keyClick(&memo, Qt::Key_Backspace);
      op += ", Backspace";
      break;
    }
    // The result is dropped. This is the owner's read that the checks rely on, so it has to stay
    // ahead of the call to Formatter().
    memo.HorzOffset();
    const int rows = memo.Formatter() ? memo.Formatter()->Count() : 0;
    if (memo.Lines()->Count() == 0 || rows == 0)
      continue;
    const int length = static_cast<int>(memo.GetRowText(memo.CaretRow()).size());
    ASSERT_LT(memo.CaretRow(), rows) << "step " << step << ", " << op;
    ASSERT_LE(memo.CaretCol(), length + 1)
        << "step " << step << ", " << op << ": row "
        << testing::PrintToString(memo.GetRowText(memo.CaretRow()));
    if (memo.HasSelection()) {
      // Either end may be the later one, since a selection can be made backwards, so the larger
      // row is tested.
      ASSERT_LE(std::max(memo.SelStartRow(), memo.SelEndRow()), rows - 1)
          << "step " << step << ", " << op;
    }
  }
}

// ---- Typing, keys, the mouse and the clipboard ----------------------------------------------

using TLines = std::vector<std::string>;

// The text as a list of lines and the caret as a place in it, to predict what an edit does.
struct TModel {
  TLines Lines;
  // Counts from 0, whereas Pos counts gaps from 1: Pos 1 is before the first character, and size +
  // 1 is behind the last.
  int Line = 0;
  int Pos = 1;
};

TModel ModelOf(const TColorMemo& Memo) {
  TModel m;
  for (int i = 0; i < Memo.Lines()->Count(); ++i)
    m.Lines.push_back((*Memo.Lines())[i]);
  Memo.RowColToLineChar(Memo.CaretRow(), Memo.CaretCol(), m.Line, m.Pos);
  return m;
}

// The state a failing step started from, to see what went wrong.
std::string Describe(TTestMemo& Memo) {
  std::ostringstream s;
  s << "rows "
    << testing::PrintToString(Memo.Formatter() ? RowTexts(*Memo.Formatter())
                                               : std::vector<std::string>())
    << " caret " << Memo.CaretRow() << "," << Memo.CaretCol() << " selection " << Memo.SelStartRow()
    << "," << Memo.SelStartCol() << "-" << Memo.SelEndRow() << "," << Memo.SelEndCol() << " shift "
    << Memo.ShiftState() << " state " << Memo.State() << " scroll " << Memo.Scroll().VertPos << "/"
    << Memo.Scroll().VertMax << "," << Memo.Scroll().HorzPos << "/" << Memo.Scroll().HorzMax
    << " client " << Memo.viewport()->width() << "x" << Memo.viewport()->height();
  return s.str();
}

// Each helper performs one random input and returns a TStep saying what it did and what must come
// of it. Run draws the helpers and judges the result, so a new kind of input only has to fill in a
// TStep.
class InputRandom : public InputTest {
protected:
  struct TStep {
    std::string Name;
    // The lines the step must leave, when it can be predicted.
    std::optional<TLines> Expected;
    // What the step itself found wrong.
    std::string Fault;
    // How many times OnChange must fire, when that is not once for a changed text.
    std::optional<int> Changes;
  };

  // Leaves Expected and Changes unset: such a step is judged by its Fault, the general invariants
  // and the usual count of notifications.
  static TStep Named(std::string Name, std::string Fault = std::string()) {
    TStep step;
    step.Name = std::move(Name);
    step.Fault = std::move(Fault);
    return step;
  }

  std::string RandomClip() {
    std::string s;
    const int n = random->Between(0, 3) == 0 ? 0 : random->Between(1, 60);
    // Three of the seven pieces are line breaks, and a "\r" drawn just before a "\n" forms one
    // "\r\n". The pair above 127 tests that 8-bit characters survive the clipboard.
    const char* pieces[] = {"\r\n", "\r", "\n", " ", "ab", "\xC0\xFF", "xyz"};
    for (int i = 0; i < n; ++i)
      s += pieces[random->Between(0, 6)];
    return s;
  }

  QPoint RandomPoint() {
    // Up to 30 pixels outside on each side, where the mouse can be during a drag.
    return QPoint(random->Between(-30, memo.viewport()->width() + 30),
                  random->Between(-30, memo.viewport()->height() + 30));
  }

  // Edits without a selection in a writable memo are predicted from the model.
  bool Predictable() const {
    // The text must have a line because Edit and Clip index the model with the caret's line. A
    // selection is left out because typing or pasting would replace it first.
    return !memo.HasSelection() && !memo.ReadOnly() && memo.Lines()->Count() > 0;
  }

  // Backspace or Delete over a selection removes exactly the selected text, a piece of the text.
  TStep DeleteSelection(Qt::Key K) {
    // The text and the selection are read before the key is sent, since the expected result is
    // built from them.
    const std::string text = memo.Lines()->GetText();
    const std::string selected = memo.GetSelText();
    int firstRow, lastRow, firstCol, lastCol;
    memo.GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
    int line = 0, pos = 1;
    memo.RowColToLineChar(firstRow, firstCol, line, pos);
    size_t offset = 0;
    for (int i = 0; i < line; ++i)
      offset += (*memo.Lines())[i].size() + 2;
    // The anchor's column can lie past its row's end, as MemoIsSound allows, so the position is
    // first brought into the line.
    offset += static_cast<size_t>(
        std::min(std::max(pos, 1), static_cast<int>((*memo.Lines())[line].size()) + 1) - 1);
    Key(K);
    TStep step = Named("deleting the selection");
    if (text.compare(offset, selected.size(), selected) != 0)
      step.Fault = "the selected text is not the text at the selection's start";
    else if (memo.Lines()->GetText() !=
             text.substr(0, offset) + text.substr(offset + selected.size()))
      step.Fault = "deleting the selection removed other text";
    return step;
  }

  TStep Edit() {
    if (memo.HasSelection() && !memo.ReadOnly() && random->Between(0, 1) == 0)
      return DeleteSelection(random->Between(0, 1) == 0 ? Qt::Key_Backspace : Qt::Key_Delete);
    TModel m = ModelOf(memo);
    // The untouched copy is kept for a read-only memo, while m is turned into the predicted
    // result.
    const TModel before = m;
    const bool readOnly = memo.ReadOnly() && memo.Lines()->Count() > 0;
    const bool predict = Predictable();
    TStep step;
    // Points into m.Lines and is no longer valid once a line is inserted or erased there. The
    // cases below therefore finish with it before they change the list.
    std::string* line = predict ? &m.Lines[static_cast<size_t>(m.Line)] : nullptr;
    // The index of the character behind the caret; the one before it is at - 1.
    const size_t at = static_cast<size_t>(m.Pos - 1);
    switch (random->Between(0, 5)) {
    case 0:
    case 1: {
      const auto ch = static_cast<char>(random->Between(32, 255));
      // The key event carries Unicode, so the 8-bit code is converted first, and the memo has to
      // turn it back into the same byte.
      QString text(QChar(AnsiCharToUnicode(static_cast<unsigned char>(ch))));
      Type(text);
      step.Name = "type";
      if (predict) {
        line->insert(at, 1, ch);
        step.Expected = m.Lines;
      }
      break;
    }
    case 2:
      Key(Qt::Key_Backspace);
      step.Name = "Backspace";
      if (predict) {
        // At the start of a line Backspace joins it to the line above: "ab" and "cd" become
        // "abcd". At the very start of the text nothing changes, and that is predicted too.
        if (m.Pos > 1) {
          line->erase(at - 1, 1);
        } else if (m.Line > 0) {
          m.Lines[static_cast<size_t>(m.Line - 1)] += *line;
          m.Lines.erase(m.Lines.begin() + m.Line);
        }
        step.Expected = m.Lines;
      }
      break;
    case 3:
      Key(Qt::Key_Delete);
      step.Name = "Delete";
      if (predict) {
        // The mirror image of Backspace: at the end of a line the next line is pulled up, and at
        // the end of the text nothing changes.
        if (at < line->size()) {
          line->erase(at, 1);
        } else if (m.Line + 1 < static_cast<int>(m.Lines.size())) {
          *line += m.Lines[static_cast<size_t>(m.Line + 1)];
          m.Lines.erase(m.Lines.begin() + m.Line + 1);
        }
        step.Expected = m.Lines;
      }
      break;
    case 4:
      Key(Qt::Key_Return);
      step.Name = "Enter";
      if (predict) {
        // With "abcd" and the caret at Pos 3 the tail is "cd" and the line keeps "ab". The tail is
        // copied before the line is cut.
        const std::string tail = line->substr(at);
        line->resize(at);
        m.Lines.insert(m.Lines.begin() + m.Line + 1, tail);
        step.Expected = m.Lines;
      }
      break;
    default:
      // A control character as a key without a virtual-key code delivers it.
      Type(QString(QChar(random->Between(0, 31))));
      step.Name = "control character";
      if (predict)
        step.Expected = m.Lines;
      break;
    }
    // Nothing was predicted for a read-only memo above, so this sets the only expectation it gets.
    if (readOnly)
      step.Expected = before.Lines; // refused, whatever the key
    return step;
  }

  TStep Clip() {
    TStep step;
    switch (random->Between(0, 4)) {
    case 0: {
      const std::string selected = memo.GetSelText();
      Type("c", Qt::ControlModifier);
      step.Name = "copy";
      // This also holds without a selection: the clipboard must match what GetSelText returned.
      if (clipboard.GetAsText() != selected)
        step.Fault = "the clipboard does not hold the selected text";
      break;
    }
    case 1: {
      const std::string selected = memo.GetSelText();
      const std::string before = clipboard.GetAsText();
      const bool readOnly = memo.ReadOnly();
      memo.CutToClipboard();
      step.Name = "cut";
      // A cut in a read-only memo must leave the clipboard as it was; otherwise the clipboard
      // takes the text and the selection is gone.
      if (clipboard.GetAsText() != (readOnly ? before : selected))
        step.Fault = "the clipboard does not hold the cut text";
      else if (!readOnly && memo.HasSelection())
        step.Fault = "a selection is left after the cut";
      break;
    }
    case 2:
    case 3: {
      const std::string text = RandomClip();
      clipboard.SetAsText(text);
      TModel m = ModelOf(memo);
      const bool predict = Predictable();
      Key(Qt::Key_Insert, Qt::ShiftModifier);
      step.Name = "paste";
      if (predict) {
        // Splits the clip as the paste is expected to. "\r" and "\r\n" end a part, a lone "\n"
        // stays in it as a character, and a break at the very end opens no further part:
        // "ab\r\nxyz\r" gives "ab" and "xyz".
        std::vector<std::string> parts(1);
        for (size_t i = 0; i < text.size(); ++i) {
          if (text[i] != '\r') {
            parts.back() += text[i];
            continue;
          }
          if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
          if (i + 1 < text.size())
            parts.emplace_back();
        }
        // With "1234", the caret at Pos 3 and the parts "ab" and "xyz", the result is "12ab" and
        // "xyz34". The reference must not be used after the inserts below, which can move the
        // lines in memory.
        std::string& line = m.Lines[static_cast<size_t>(m.Line)];
        const std::string tail = line.substr(static_cast<size_t>(m.Pos - 1));
        line.resize(static_cast<size_t>(m.Pos - 1));
        line += parts[0];
        for (size_t i = 1; i < parts.size(); ++i)
          m.Lines.insert(m.Lines.begin() + m.Line + static_cast<int>(i), parts[i]);
        // The tail goes behind the last part, which is the caret's own line when the clip has only
        // one.
        m.Lines[static_cast<size_t>(m.Line) + parts.size() - 1] += tail;
        step.Expected = m.Lines;
        std::string pasted = parts[0];
        for (size_t i = 1; i < parts.size(); ++i)
          pasted += "\r\n" + parts[i];
        // A paste leaves the pasted text selected, with its breaks written as "\r\n" whatever they
        // were in the clip.
        if (!pasted.empty() && memo.GetSelText() != pasted)
          step.Fault = "the pasted text is not what is selected";
      }
      break;
    }
    default: {
      const std::string before = memo.Lines()->GetText();
      memo.Undo();
      const bool undone = memo.Lines()->GetText() != before;
      memo.Undo();
      step.Name = "undo twice";
      // The second undo takes back the first, so the text ends where it began although OnChange
      // fired twice. The usual rule would expect no notification here, hence the explicit count.
      step.Changes = undone ? 2 : 0;
      if (memo.Lines()->GetText() != before)
        step.Fault = "two undos did not come back to the text";
      break;
    }
    }
    return step;
  }

  TStep Move() {
    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                            Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
    const Qt::Key k = keys[random->Between(0, 7)];
    Qt::KeyboardModifiers mods;
    if (random->Between(0, 1) == 1)
      mods |= Qt::ShiftModifier;
    if (random->Between(0, 3) == 0)
      mods |= Qt::ControlModifier;
    const std::string before = memo.Lines()->GetText();
    Key(k, mods);
    // Names the key by its distance from Key_Home in Qt's numbering: 0 Home, 1 End, 2 Left, 3 Up,
    // 4 Right, 5 Down, 6 PageUp, 7 PageDown. The modifiers follow as the number of their flags.
    TStep step = Named("movement " + std::to_string(k - Qt::Key_Home) + " " + std::to_string(mods));
    if (memo.Lines()->GetText() != before)
      step.Fault = "a movement changed the text";
    return step;
  }

  // The events are drawn independently, so moves and releases come without a press, and a press
  // can stay open while other steps edit the text or resize the memo.
  TStep MouseStep() {
    switch (random->Between(0, 4)) {
    case 0:
      Mouse(QEvent::MouseButtonPress, RandomPoint(), Qt::LeftButton,
            random->Between(0, 2) == 0 ? Qt::ShiftModifier : Qt::NoModifier);
      return Named("press");
    case 1:
    case 2:
      Mouse(QEvent::MouseMove, RandomPoint());
      return Named("move");
    case 3:
      Mouse(QEvent::MouseButtonRelease, RandomPoint());
      return Named("release");
    default:
      DoubleClick(RandomPoint());
      return Named("double click");
    }
  }

  TStep Other(TTestMemo& Memo) {
    switch (random->Between(0, 5)) {
    case 0:
      // Read-only in one draw of four, so that most edits still go through. The setting lasts
      // until this case is drawn again.
      Memo.SetReadOnly(random->Between(0, 3) == 0);
      return Named("ReadOnly");
    case 1:
      // Mostly no limit: Run compares predictions only while MaxLength is 0, because the model
      // knows nothing of a limit.
      Memo.SetMaxLength(random->Between(0, 3) == 0 ? random->Between(0, 400) : 0);
      return Named("MaxLength");
    case 2:
      Memo.SelectAll();
      // The comparison is made only if the first row has characters; an empty first row is exempt.
      if (Memo.Lines()->Count() > 0 && !Memo.GetRowText(0).empty() &&
          Memo.GetSelText() != Memo.Text())
        return Named(
            "SelectAll",
            "select-all selected less than the text: " + testing::PrintToString(Memo.GetSelText()) +
                " of " + testing::PrintToString(Memo.Text()) + " rows " +
                testing::PrintToString(RowTexts(*Memo.Formatter())) + " sel " +
                std::to_string(Memo.SelStartRow()) + "," + std::to_string(Memo.SelStartCol()) +
                "," + std::to_string(Memo.SelEndRow()) + "," + std::to_string(Memo.SelEndCol()) +
                " caret " + std::to_string(Memo.CaretRow()) + "," +
                std::to_string(Memo.CaretCol()));
      return Named("SelectAll");
    case 3:
      Memo.InsertText(random->RandomLine(5));
      return Named("InsertText");
    default:
      // Two draws in six take an operation from RandomMemo, which mixes resizes, fonts, scrolling
      // and the owner's changes with the input.
      return Named(random->Step(Memo));
    }
  }

  void Run(unsigned Seed, int Steps);

  std::optional<RandomMemo> random;
};

void InputRandom::Run(unsigned Seed, int Steps) {
  const unsigned seed = Seed;
  const int steps = Steps;
  // The generator is made here because the fixture is built before the seed is known; the helpers
  // must not run earlier.
  random.emplace(seed);
  memo.SetCanvas(std::make_unique<TCellCanvas>(8, 16));
  memo.SetClient(160, 120);
  Focus();
  memo.OnGetSymbolColor = [](TObject*, unsigned char, int Row, int Col, bool Selected, TColor&,
                             TColor& Back) { ColourByPlace(Row, Col, Selected, Back); };
  int changes = 0;
  memo.OnChange = [&](TObject*) { ++changes; };
  for (int i = 0; i < steps; ++i) {
    const std::string before = memo.Lines()->GetText();
    const int changesBefore = changes;
    // Taken as text now, because the memo no longer holds this state when a failure is reported.
    const std::string stateBefore = Describe(memo);
    TStep step;
    switch (random->Between(0, 9)) {
    case 0:
    case 1:
    case 2:
      step = Edit();
      break;
    case 3:
    case 4:
      step = Move();
      break;
    case 5:
    case 6:
      step = MouseStep();
      break;
    case 7:
      step = Clip();
      break;
    default:
      step = Other(memo);
      break;
    }
    const std::string where = "seed " + std::to_string(seed) + ", step " + std::to_string(i) +
                              ", after " + step.Name + "\nbefore: " + stateBefore +
                              "\nafter: " + Describe(memo);
    ASSERT_EQ(step.Fault, "") << where;
    // Steps without a prediction, and memos with a length limit, are left to the general checks.
    if (step.Expected && memo.MaxLength() == 0) {
      ASSERT_EQ(ModelOf(memo).Lines, *step.Expected) << where;
    }
    // Both flags belong to work in progress, so neither may be left set once the step has
    // returned.
    ASSERT_FALSE(memo.State() & (msInternalChange | msPartialPaint)) << where;
    const ::testing::AssertionResult sound = MemoIsSound(memo);
    ASSERT_TRUE(sound) << where;
    const bool textChanged = memo.Lines()->GetText() != before;
    // The step's own count takes precedence; without one, a changed text means one notification
    // and an unchanged text none.
    ASSERT_EQ(changes - changesBefore, step.Changes.value_or(textChanged ? 1 : 0)) << where;
  }
}

TEST_F(InputRandom, TypingKeysMouseAndClipboardKeepTheInvariants) {
  const char* steps = std::getenv("TUMBEL_MEMO_STEPS");
  // The length does not influence the draws, so a failure at step 812 can be repeated with the
  // same seed and 813 steps.
  Run(Seed(), steps != nullptr ? std::atoi(steps) : 30000);
}

// Each seed on a memo of its own, from its first step.
class InputRandomSeed : public InputRandom {
public:
  // The test body is pure virtual in googletest, so it needs a definition before an object of this
  // class can be made by hand.
  void TestBody() override {}
  void RunFresh(unsigned Seed, int Steps) {
    // googletest calls SetUp and TearDown only for tests it runs itself, so they are called here.
    // A failed ASSERT returns from Run only, and TearDown still follows.
    SetUp();
    Run(Seed, Steps);
    TearDown();
  }
};

TEST(InputRandomSeeds, TypingKeysMouseAndClipboardFromManySeeds) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    // A new fixture object for each seed, so no text, selection or setting carries over and a
    // failure depends on its seed alone.
    InputRandomSeed run;
    run.RunFresh(seed, 1000);
    if (::testing::Test::HasFatalFailure())
      return;
  }
}

} // namespace
