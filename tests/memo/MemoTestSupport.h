#pragma once
// Helpers shared by the memo tests: a memo on a fixed-pitch canvas of 8 x 16 pixels per
// character, with the internal steps of the later editing operations reachable.
#include "ColorMem.h"
#include "Errors.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the invariants of a formatted row list against its lines.
inline ::testing::AssertionResult FormatterIsSound(const TFormatter& F, const TStrings& Lines) {
  int row = 0;
  for (int line = 0; line < Lines.Count(); ++line) {
    const std::string& s = Lines[line];
    if (row >= F.Count())
      return ::testing::AssertionFailure() << "line " << line << " has no row";
    if (s.empty()) {
      const TFormatLine& r = F.GetLine(row++);
      if (r.LineIndex != line || r.StartPos != 0 || r.EndPos != 0 || !r.Text.empty())
        return ::testing::AssertionFailure() << "bad row of empty line " << line;
      continue;
    }
    int next = 1;
    while (next <= static_cast<int>(s.size())) {
      if (row >= F.Count())
        return ::testing::AssertionFailure() << "line " << line << " not covered past " << next;
      const TFormatLine& r = F.GetLine(row++);
      if (r.LineIndex != line || r.StartPos != next || r.EndPos < r.StartPos)
        return ::testing::AssertionFailure()
               << "row " << row - 1 << " of line " << line << " starts at " << r.StartPos
               << ", expected " << next;
      if (r.Text != s.substr(static_cast<size_t>(r.StartPos - 1),
                             static_cast<size_t>(r.EndPos - r.StartPos + 1)))
        return ::testing::AssertionFailure() << "row " << row - 1 << " text differs";
      next = r.EndPos + 1;
    }
    if (next != static_cast<int>(s.size()) + 1)
      return ::testing::AssertionFailure() << "line " << line << " overrun";
  }
  if (row != F.Count())
    return ::testing::AssertionFailure() << "extra rows: " << F.Count() - row;
  return ::testing::AssertionSuccess();
}

inline std::vector<std::string> RowTexts(const TFormatter& F) {
  std::vector<std::string> rows;
  for (int i = 0; i < F.Count(); ++i)
    rows.push_back(F.GetLine(i).Text);
  return rows;
}

// Exposes the steps an editing operation is made of, so that the tests can change the text the
// way the memo itself does (with the line-list hook silenced) and move the caret as the caret
// movements do.
class TTestMemo : public TColorMemo {
public:
  using TColorMemo::FCaretCol;
  using TColorMemo::FCaretRow;
  using TColorMemo::FSelEndCol;
  using TColorMemo::FSelEndRow;
  using TColorMemo::FSelStartCol;
  using TColorMemo::FSelStartRow;

  TTestMemo() {
    SetBorderStyle(bsNone);
    SetCanvas(std::make_unique<TFixedPitchCanvas>(8, 16));
  }

  // Client area of exactly Width x Height while no bar is shown.
  void SetClient(int Width, int Height) {
    resize(Width, Height);
    QApplication::processEvents();
  }

  // Shown without the focus; the tests that need it take it.
  void ShowAndPaint() {
    show();
    QApplication::processEvents();
    clearFocus();
    QApplication::processEvents();
    viewport()->repaint();
  }

  // One line changed as an edit changes it, bracketed like an edit.
  void EditLine(int Line, const std::string& S, int UndoKind = 0) {
    BeginUpdate();
    if (UndoKind != 0)
      SaveUndo(UndoKind);
    Include(msInternalChange);
    Lines()->Put(Line, S);
    Exclude(msInternalChange);
    FormatLines();
    UpdateScrollRanges();
    KeepInLayout();
    UpdateCaretY();
    UpdateCaretX();
    EndUpdate();
  }

  // A caret movement to the gap (Row, Col), with or without Shift.
  void MoveCaret(int Row, int Col, bool Shift) {
    BeginUpdate();
    SetShiftState(Shift ? TShiftState(ssShift) : TShiftState(0));
    CheckSelecting();
    const int oldRow = FCaretRow;
    const int oldCol = FCaretCol;
    FCaretRow = Row;
    FCaretCol = Col;
    UpdateCaretY();
    UpdateCaretX();
    if (IsSelecting())
      ExtendSelection(oldRow, oldCol);
    EndUpdate();
  }

  void SetSelection(int StartRow, int StartCol, int EndRow, int EndCol) {
    BeginUpdate();
    FSelStartRow = StartRow;
    FSelStartCol = StartCol;
    FSelEndRow = EndRow;
    FSelEndCol = EndCol;
    EndUpdate();
  }

  using TColorMemo::Exclude;
  using TColorMemo::Include;
  using TColorMemo::KeepInLayout;
};

// Records every colour callback of the paints it watches.
struct TColorCall {
  unsigned char Ch;
  int Row;
  int Col;
  bool Selected;
  TColor Text;
  TColor Back;
};

inline void RecordColors(TColorMemo& Memo, std::vector<TColorCall>& Calls) {
  Memo.OnGetSymbolColor = [&Calls](TObject*, unsigned char Ch, int Row, int Col, bool Selected,
                                   TColor& Text, TColor& Back) {
    Calls.push_back(TColorCall{Ch, Row, Col, Selected, Text, Back});
  };
}
