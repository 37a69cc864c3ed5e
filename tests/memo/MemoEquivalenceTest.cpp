// The memo with its fast paths against the memo that relays out, compares and undoes the whole
// text every time: random operation sequences must leave both in the same observable state after
// every step, pixels on screen included. TUMBEL_MEMO_EQUIV_STEPS sets the number of steps of memos
// that cannot paint (200,000 by default); the painting memos take a twentieth and a two-hundredth
// of it. TUMBEL_MEMO_SEED sets the seed.
#include "MemoTestSupport.h"

#include "Clipboard.h"
#include "ScriptedModalUI.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>

namespace {

// Characters of different widths, as in a proportional font: which line is the widest then tells
// how far the text scrolls.
class TVaryingCanvas : public TFixedPitchCanvas {
public:
  TVaryingCanvas(int CellWidth, int CellHeight)
      : TFixedPitchCanvas(CellWidth, CellHeight), FCellWidth(CellWidth) {}
  int CharWidth(unsigned char Ch) override { return FCellWidth + Ch % 3; }
  int TextWidth(const std::string& S) override {
    int w = 0;
    for (const char c : S)
      w += CharWidth(static_cast<unsigned char>(c));
    return w;
  }

private:
  int FCellWidth;
};

struct TObserved {
  int Changes = 0;
  std::vector<TColorCall> Calls;
};

// One memo and what its owner heard from it.
struct TWatchedMemo {
  TTestMemo Memo;
  TObserved Seen;
  TWatchedMemo(bool FastPaths, bool Shown) {
    Memo.SetFastPaths(FastPaths);
    Memo.SetCanvas(std::make_unique<TVaryingCanvas>(8, 16));
    Memo.SetClient(120, 90);
    if (Shown)
      Memo.ShowAndPaint();
    Memo.OnChange = [this](TObject*) { ++Seen.Changes; };
    RecordColors(Memo, Seen.Calls);
  }
};

std::string LinesOf(const TTestMemo& M) {
  std::ostringstream s;
  const TStrings& lines = *M.Lines();
  for (int i = 0; i < lines.Count(); ++i)
    s << testing::PrintToString(lines.Get(i)) << ' ';
  return s.str();
}

std::string RowsOf(const TTestMemo& M) {
  std::ostringstream s;
  const TFormatter* f = M.Formatter();
  for (int i = 0; f != nullptr && i < f->Count(); ++i) {
    const TFormatLine& r = f->GetLine(i);
    s << r.LineIndex << ':' << r.StartPos << '-' << r.EndPos << '"' << r.Text << "\" ";
  }
  return s.str();
}

std::string StateOfUndo(const TTestMemo& M) {
  const TUndoRecord& u = M.UndoRecord();
  std::ostringstream s;
  s << "undo " << u.Valid << ' ' << u.Kind << ' ' << testing::PrintToString(u.Text) << ' '
    << u.CaretRow << ',' << u.CaretCol << ' ' << u.CaretX << ',' << u.CaretY << ' ' << u.SelStartRow
    << ',' << u.SelStartCol << '-' << u.SelEndRow << ',' << u.SelEndCol << ' ' << u.Scroll.VertMin
    << ' ' << u.Scroll.VertMax << ' ' << u.Scroll.VertPos << ' ' << u.Scroll.HorzMin << ' '
    << u.Scroll.HorzMax << ' ' << u.Scroll.HorzPos;
  return s.str();
}

// Everything an owner or a user can tell the two memos apart by.
std::string StateOf(TWatchedMemo& W) {
  TTestMemo& m = W.Memo;
  std::ostringstream s;
  const TMemoScroll& sc = m.Scroll();
  s << "lines " << LinesOf(m) << "\nrows " << RowsOf(m) << "\ncaret " << m.CaretRow() << ','
    << m.CaretCol() << ' ' << m.CaretPixel().X << ',' << m.CaretPixel().Y << " selection "
    << m.SelStartRow() << ',' << m.SelStartCol() << '-' << m.SelEndRow() << ',' << m.SelEndCol()
    << "\nscroll " << sc.VertMin << ' ' << sc.VertMax << ' ' << sc.VertPos << ' ' << sc.HorzMin
    << ' ' << sc.HorzMax << ' ' << sc.HorzPos << " offset " << m.HorzOffset() << "\nmetrics "
    << m.PageRows() << ' ' << m.VisibleRows() << ' ' << m.TextWidth() << ' ' << m.HorzRange() << ' '
    << m.HorzStep() << ' ' << m.HorzPageChars() << "\nchanged rows " << m.FirstChangedRow() << '-'
    << m.LastChangedRow() << " band " << m.PaintFirstRow() << '-' << m.PaintLastRow() << '\n'
    << StateOfUndo(m) << "\nchanges " << W.Seen.Changes << " colour calls";
  for (const TColorCall& c : W.Seen.Calls)
    s << ' ' << int(c.Ch) << '@' << c.Row << ',' << c.Col << (c.Selected ? "s" : "");
  return s.str();
}

// Line by line, which also tells lines apart that join to the same text.
bool SameLines(const TTestMemo& A, const TTestMemo& B) {
  const TStrings& a = *A.Lines();
  const TStrings& b = *B.Lines();
  if (a.Count() != b.Count())
    return false;
  for (int i = 0; i < a.Count(); ++i)
    if (a.Get(i) != b.Get(i))
      return false;
  return true;
}

bool SameRows(const TTestMemo& A, const TTestMemo& B) {
  const TFormatter* a = A.Formatter();
  const TFormatter* b = B.Formatter();
  const int n = a != nullptr ? a->Count() : 0;
  if (n != (b != nullptr ? b->Count() : 0))
    return false;
  for (int i = 0; i < n; ++i)
    if (a->RowLine(i) != b->RowLine(i) || a->RowStart(i) != b->RowStart(i) ||
        a->RowEnd(i) != b->RowEnd(i) || a->RowText(i) != b->RowText(i))
      return false;
  return true;
}

bool SameCalls(const std::vector<TColorCall>& A, const std::vector<TColorCall>& B) {
  return std::equal(
      A.begin(), A.end(), B.begin(), B.end(), [](const TColorCall& X, const TColorCall& Y) {
        return X.Ch == Y.Ch && X.Row == Y.Row && X.Col == Y.Col && X.Selected == Y.Selected;
      });
}

bool SameUndo(const TUndoRecord& A, const TUndoRecord& B) {
  return A.Valid == B.Valid && A.Kind == B.Kind && A.Text == B.Text && A.CaretRow == B.CaretRow &&
         A.CaretCol == B.CaretCol && A.CaretX == B.CaretX && A.CaretY == B.CaretY &&
         A.SelStartRow == B.SelStartRow && A.SelStartCol == B.SelStartCol &&
         A.SelEndRow == B.SelEndRow && A.SelEndCol == B.SelEndCol && A.Scroll == B.Scroll;
}

// The quick look first; what differs is spelt out by StateOf.
bool SameState(TWatchedMemo& A, TWatchedMemo& B) {
  TTestMemo& a = A.Memo;
  TTestMemo& b = B.Memo;
  return SameLines(a, b) && SameRows(a, b) && a.CaretRow() == b.CaretRow() &&
         a.CaretCol() == b.CaretCol() && a.CaretPixel() == b.CaretPixel() &&
         a.SelStartRow() == b.SelStartRow() && a.SelStartCol() == b.SelStartCol() &&
         a.SelEndRow() == b.SelEndRow() && a.SelEndCol() == b.SelEndCol() &&
         a.Scroll() == b.Scroll() && a.HorzOffset() == b.HorzOffset() &&
         a.PageRows() == b.PageRows() && a.VisibleRows() == b.VisibleRows() &&
         a.TextWidth() == b.TextWidth() && a.HorzRange() == b.HorzRange() &&
         a.HorzStep() == b.HorzStep() && a.HorzPageChars() == b.HorzPageChars() &&
         a.FirstChangedRow() == b.FirstChangedRow() && a.LastChangedRow() == b.LastChangedRow() &&
         a.PaintFirstRow() == b.PaintFirstRow() && a.PaintLastRow() == b.PaintLastRow() &&
         A.Seen.Changes == B.Seen.Changes && SameCalls(A.Seen.Calls, B.Seen.Calls) &&
         SameUndo(a.UndoRecord(), b.UndoRecord());
}

class TSteps {
public:
  TSteps(unsigned Seed, int MaxLines) : FRandom(Seed), FMaxLines(MaxLines) {}
  int Between(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(FRandom); }

  std::string Line(int Max) {
    std::string s;
    const int n = Between(0, Max);
    for (int i = 0; i < n; ++i)
      s += Between(0, 3) == 0 ? ' ' : static_cast<char>(Between(33, 126));
    return s;
  }
  std::string Text(int Lines, const char* Break) {
    std::string s;
    for (int i = 0; i < Lines; ++i)
      s += (i > 0 ? Break : "") + Line(Between(0, 4) == 0 ? 40 : 12);
    return s;
  }

  // One operation, drawn once and applied to both memos alike.
  std::string Draw(std::function<void(std::function<void(TTestMemo&)>)> Apply,
                   TMemoryClipboard& Clipboard, const TTestMemo& Model) {
    const int rows = Model.Formatter() ? Model.Formatter()->Count() : 0;
    switch (Between(0, 19)) {
    case 0:
    case 1:
    case 2: {
      const QString c(QChar(Between(32, 126)));
      Apply([c](TTestMemo& M) { M.TypeText(c); });
      return "type";
    }
    case 3:
      Apply([](TTestMemo& M) { M.PressKey(Qt::Key_Return); });
      return "Enter";
    case 4:
    case 5: {
      const Qt::Key key = Between(0, 1) == 0 ? Qt::Key_Backspace : Qt::Key_Delete;
      Apply([key](TTestMemo& M) { M.PressKey(key); });
      return "Backspace or Delete";
    }
    case 6: {
      const std::string text = Text(Between(1, 6), "\r\n");
      Apply([&Clipboard, text](TTestMemo& M) {
        Clipboard.SetAsText(text);
        M.PressKey(Qt::Key_Insert, Qt::ShiftModifier);
      });
      return "paste";
    }
    case 7:
      Apply([](TTestMemo& M) { M.PressKey(Qt::Key_X, Qt::ControlModifier); });
      return "cut";
    case 8:
    case 9:
      Apply([](TTestMemo& M) { M.PressKey(Qt::Key_Z, Qt::ControlModifier); });
      return "undo";
    case 10:
    case 11: {
      const QPoint p(Between(0, Model.viewport()->width()), Between(0, Model.viewport()->height()));
      const bool shift = Between(0, 2) == 0;
      Apply([=](TTestMemo& M) { M.ClickAt(p, shift); });
      return "click";
    }
    case 12: {
      const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                              Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
      const Qt::Key key = keys[Between(0, 7)];
      Qt::KeyboardModifiers mods;
      if (Between(0, 2) == 0)
        mods |= Qt::ShiftModifier;
      if (Between(0, 3) == 0)
        mods |= Qt::ControlModifier;
      Apply([=](TTestMemo& M) { M.PressKey(key, mods); });
      return "movement";
    }
    case 13:
      Apply([](TTestMemo& M) { M.SelectAll(); });
      return "select all";
    case 14: {
      const bool wrap = Between(0, 1) == 0;
      const auto bars = static_cast<TScrollStyle>(Between(0, 3));
      Apply([=](TTestMemo& M) {
        M.SetWordWrap(wrap);
        M.SetScrollBars(bars);
      });
      return "wrap";
    }
    case 15: {
      const int w = Between(4, 12);
      const int h = Between(8, 20);
      Apply([=](TTestMemo& M) { M.SetCanvas(std::make_unique<TVaryingCanvas>(w, h)); });
      return "font";
    }
    case 16: {
      const int w = Between(30, 200);
      const int h = Between(30, 150);
      Apply([=](TTestMemo& M) { M.SetClient(w, h); });
      return "resize";
    }
    case 17: {
      const std::string text = Text(Between(0, FMaxLines), Between(0, 1) == 0 ? "\r\n" : "\n");
      Apply([text](TTestMemo& M) { M.SetText(text); });
      return "owner's text";
    }
    case 18: {
      const int pos = Between(-1, rows + 1);
      Apply([pos](TTestMemo& M) { M.VScrollTo(pos); });
      return "scroll";
    }
    default: {
      if (Model.Lines()->Count() == 0)
        return "none";
      const int line = Between(0, Model.Lines()->Count() - 1);
      const std::string text = Line(20);
      Apply([=](TTestMemo& M) { M.Lines()->Put(line, text); });
      return "owner's line";
    }
    }
  }

private:
  std::mt19937 FRandom;
  int FMaxLines;
};

int Steps() {
  const char* env = std::getenv("TUMBEL_MEMO_EQUIV_STEPS");
  return env != nullptr ? std::atoi(env) : 200000;
}

// Part numbers runs that are the same but for their seeds.
void CheckEquivalence(int MaxLines, int Count, bool Shown, unsigned Part = 0) {
  const char* seedEnv = std::getenv("TUMBEL_MEMO_SEED");
  const unsigned seed =
      (seedEnv != nullptr ? static_cast<unsigned>(std::atoi(seedEnv)) : 20261222u) + Part;
  TMemoryClipboard clipboard;
  TScriptedModalUI ui;
  SetClipboard(&clipboard);
  SetModalUI(&ui);
  TWatchedMemo fast(true, Shown);
  TWatchedMemo reference(false, Shown);
  // The active window is another one, so that neither memo gets the focus a click asks for and
  // both draw their selections alike.
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  QApplication::processEvents();
  TSteps steps(seed, MaxLines);
  for (int i = 0; i < Count; ++i) {
    fast.Seen.Calls.clear();
    reference.Seen.Calls.clear();
    const std::string op = steps.Draw(
        [&](const std::function<void(TTestMemo&)>& Op) {
          Op(fast.Memo);
          Op(reference.Memo);
        },
        clipboard, reference.Memo);
    // Paints one memo left pending may have run while the other one worked.
    QApplication::processEvents();
    if (!SameState(fast, reference)) {
      ASSERT_EQ(StateOf(fast), StateOf(reference))
          << "seed " << seed << ", step " << i << ", after " << op;
      FAIL() << "the memos differ in what their printed states leave out: seed " << seed
             << ", step " << i << ", after " << op;
    }
    ASSERT_TRUE(fast.Memo.ShownImage() == reference.Memo.ShownImage())
        << "seed " << seed << ", step " << i << ", after " << op;
  }
  SetClipboard(nullptr);
  SetModalUI(nullptr);
}

TEST(MemoEquivalence, FastPathsChangeNothingObservable) {
  CheckEquivalence(40, Steps() / 20, true);
}

// Texts of many row blocks, whose edits take over the blocks around them.
TEST(MemoEquivalence, FastPathsChangeNothingObservableInLongTexts) {
  CheckEquivalence(1500, Steps() / 200, true);
}

// Memos that cannot paint compare each layout with one painted long before, and tell of their
// changes without a paint; without paints the steps are quick enough for many of them. They
// run in parts of their own seeds, which the test runner runs side by side.
constexpr int UnpaintedParts = TUMBEL_MEMO_EQUIV_PARTS;

class MemoEquivalenceWithoutPaints : public testing::TestWithParam<int> {};

TEST_P(MemoEquivalenceWithoutPaints, FastPathsChangeNothingObservable) {
  CheckEquivalence(40, Steps() / UnpaintedParts, false, static_cast<unsigned>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Part, MemoEquivalenceWithoutPaints, testing::Range(0, UnpaintedParts));

} // namespace
