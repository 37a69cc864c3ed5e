// The memo with its fast paths against the memo that relays out, compares and undoes the whole
// text every time: random operation sequences must leave both in the same observable state after
// every step, pixels on screen included. TUMBEL_MEMO_EQUIV_STEPS sets the number of steps (10,000
// by default, a few seconds in the sanitizer build), TUMBEL_MEMO_SEED the seed.
#include "MemoTestSupport.h"

#include "Clipboard.h"
#include "ModalUI.h"

#include <cstdlib>
#include <random>
#include <sstream>

namespace {

struct TObserved {
  int Changes = 0;
  std::vector<TColorCall> Calls;
};

// One memo and what its owner heard from it.
struct TWatchedMemo {
  TTestMemo Memo;
  TObserved Seen;
  explicit TWatchedMemo(bool FastPaths) {
    Memo.SetFastPaths(FastPaths);
    Memo.SetClient(120, 90);
    Memo.ShowAndPaint();
    Memo.OnChange = [this](TObject*) { ++Seen.Changes; };
    RecordColors(Memo, Seen.Calls);
  }
};

std::string RowsOf(const TColorMemo& M) {
  std::ostringstream s;
  const TFormatter* f = M.Formatter();
  for (int i = 0; f != nullptr && i < f->Count(); ++i) {
    const TFormatLine& r = f->GetLine(i);
    s << r.LineIndex << ':' << r.StartPos << '-' << r.EndPos << '"' << r.Text << "\" ";
  }
  return s.str();
}

// Everything an owner or a user can tell the two memos apart by.
std::string StateOf(TWatchedMemo& W) {
  TColorMemo& m = W.Memo;
  std::ostringstream s;
  const TMemoScroll& sc = m.Scroll();
  const TUndoRecord& u = m.UndoRecord();
  s << "text " << testing::PrintToString(m.Lines()->GetText()) << "\nrows " << RowsOf(m)
    << "\ncaret " << m.CaretRow() << ',' << m.CaretCol() << ' ' << m.CaretPixel().X << ','
    << m.CaretPixel().Y << " selection " << m.SelStartRow() << ',' << m.SelStartCol() << '-'
    << m.SelEndRow() << ',' << m.SelEndCol() << "\nscroll " << sc.VertMin << ' ' << sc.VertMax
    << ' ' << sc.VertPos << ' ' << sc.HorzMin << ' ' << sc.HorzMax << ' ' << sc.HorzPos
    << " offset " << m.HorzOffset() << "\nmetrics " << m.PageRows() << ' ' << m.VisibleRows() << ' '
    << m.TextWidth() << ' ' << m.HorzRange() << ' ' << m.HorzStep() << ' ' << m.HorzPageChars()
    << "\nchanged rows " << m.FirstChangedRow() << '-' << m.LastChangedRow() << " band "
    << m.PaintFirstRow() << '-' << m.PaintLastRow() << "\nundo " << u.Valid << ' ' << u.Kind << ' '
    << testing::PrintToString(u.Text) << ' ' << u.CaretRow << ',' << u.CaretCol << ' ' << u.CaretX
    << ',' << u.CaretY << ' ' << u.SelStartRow << ',' << u.SelStartCol << '-' << u.SelEndRow << ','
    << u.SelEndCol << ' ' << u.Scroll.VertPos << ',' << u.Scroll.HorzPos << "\nchanges "
    << W.Seen.Changes << " colour calls";
  for (const TColorCall& c : W.Seen.Calls)
    s << ' ' << int(c.Ch) << '@' << c.Row << ',' << c.Col << (c.Selected ? "s" : "");
  return s.str();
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
      const char c = static_cast<char>(Between(32, 126));
      Apply([c](TTestMemo& M) { M.InsertChar(c); });
      return "type";
    }
    case 3:
      Apply([](TTestMemo& M) { M.NewLine(); });
      return "Enter";
    case 4:
    case 5: {
      const int direction = Between(0, 1) == 0 ? -1 : 1;
      Apply([direction](TTestMemo& M) {
        if (M.HasSelection())
          M.ClearSelection();
        else
          M.DeleteChar(direction);
      });
      return "Backspace or Delete";
    }
    case 6: {
      const std::string text = Text(Between(1, 6), "\r\n");
      Apply([&Clipboard, text](TTestMemo& M) {
        Clipboard.SetAsText(text);
        M.DoPaste();
      });
      return "paste";
    }
    case 7:
      Apply([](TTestMemo& M) { M.DoCut(); });
      return "cut";
    case 8:
    case 9:
      Apply([](TTestMemo& M) { M.Undo(); });
      return "undo";
    case 10:
    case 11:
    case 12: {
      if (rows == 0)
        return "none";
      const int row = Between(0, rows - 1);
      const int col = Between(1, static_cast<int>(Model.GetRowText(row).size()) + 1);
      const bool shift = Between(0, 2) == 0;
      Apply([=](TTestMemo& M) { M.MoveCaret(row, col, shift); });
      return "caret move";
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
      Apply([=](TTestMemo& M) { M.SetCanvas(std::make_unique<TFixedPitchCanvas>(w, h)); });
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
  return env != nullptr ? std::atoi(env) : 10000;
}

void CheckEquivalence(int MaxLines, int Count) {
  const char* seedEnv = std::getenv("TUMBEL_MEMO_SEED");
  const unsigned seed = seedEnv != nullptr ? static_cast<unsigned>(std::atoi(seedEnv)) : 20261222u;
  TMemoryClipboard clipboard;
  TScriptedModalUI ui;
  SetClipboard(&clipboard);
  SetModalUI(&ui);
  TWatchedMemo fast(true);
  TWatchedMemo reference(false);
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
    const std::string expected = StateOf(reference);
    const std::string actual = StateOf(fast);
    ASSERT_EQ(actual, expected) << "seed " << seed << ", step " << i << ", after " << op;
    ASSERT_TRUE(fast.Memo.ShownImage() == reference.Memo.ShownImage())
        << "seed " << seed << ", step " << i << ", after " << op;
  }
  SetClipboard(nullptr);
  SetModalUI(nullptr);
}

TEST(MemoEquivalence, FastPathsChangeNothingObservable) {
  CheckEquivalence(40, Steps());
}

// Texts of many row blocks, whose edits take over the blocks around them.
TEST(MemoEquivalence, FastPathsChangeNothingObservableInLongTexts) {
  CheckEquivalence(1500, Steps() / 10);
}

} // namespace
