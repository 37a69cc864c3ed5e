// The selection: an anchor and a moving end, both characters of visual rows, inclusive.
#include "ColorMem.h"

#include "Finally.h"

namespace {

// Characters From..To (1-based, inclusive) of S, as far as S has them.
std::string Mid(const std::string& S, int From, int To) {
  From = std::max(From, 1);
  To = std::min(To, static_cast<int>(S.size()));
  if (To < From)
    return std::string();
  return S.substr(static_cast<size_t>(From - 1), static_cast<size_t>(To - From + 1));
}

} // namespace

bool TColorMemo::HasSelection() const {
  return FSelStartRow >= 0 && FSelStartCol >= 0 && FSelEndRow >= 0 && FSelEndCol >= 0;
}

void TColorMemo::GetOrderedSel(int& FirstRow, int& LastRow, int& FirstCol, int& LastCol) const {
  if (FSelStartRow == FSelEndRow) {
    FirstRow = LastRow = FSelStartRow;
    FirstCol = std::min(FSelStartCol, FSelEndCol);
    LastCol = std::max(FSelStartCol, FSelEndCol);
  } else if (FSelStartRow < FSelEndRow) {
    FirstRow = FSelStartRow;
    FirstCol = FSelStartCol;
    LastRow = FSelEndRow;
    LastCol = FSelEndCol;
  } else {
    FirstRow = FSelEndRow;
    FirstCol = FSelEndCol;
    LastRow = FSelStartRow;
    LastCol = FSelStartCol;
  }
}

bool TColorMemo::IsSelecting() const {
  return InSet(FShiftState, ssShift) || Has(msMouseSelecting);
}

void TColorMemo::CheckSelecting() {
  if (!IsSelecting())
    ResetSelection();
}

void TColorMemo::After(int Row, int Col, int& SelRow, int& SelCol) const {
  SelRow = Row;
  SelCol = GetRowText(Row).empty() ? 0 : Col;
}

void TColorMemo::Before(int Row, int Col, int& SelRow, int& SelCol) const {
  SelRow = Row;
  SelCol = GetRowText(Row).empty() ? 0 : Col - 1;
}

void TColorMemo::ExtendSelection(int OldRow, int OldCol) {
  if (FLines->Count() == 0 || !IsSelecting())
    return;
  if (!HasSelection()) {
    // A caret that has not moved selects nothing.
    if (OldRow < FCaretRow || (OldRow == FCaretRow && OldCol < FCaretCol)) {
      After(OldRow, OldCol, FSelStartRow, FSelStartCol);
      Before(FCaretRow, FCaretCol, FSelEndRow, FSelEndCol);
    } else if (OldRow > FCaretRow || OldCol > FCaretCol) {
      Before(OldRow, OldCol, FSelStartRow, FSelStartCol);
      After(FCaretRow, FCaretCol, FSelEndRow, FSelEndCol);
    }
    return;
  }

  int firstRow, lastRow, firstCol, lastCol;
  GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
  // Which end the anchor is, by row and column: a column alone would also match the other end of
  // a selection over several rows and move the anchor by one character.
  const bool anchorFirst = FSelStartRow == firstRow && FSelStartCol == firstCol;
  const bool anchorLast = FSelStartRow == lastRow && FSelStartCol == lastCol;
  const bool backAtAnchor =
      (anchorFirst && FCaretRow == FSelStartRow && FCaretCol == FSelStartCol) ||
      (anchorLast && FCaretRow == FSelStartRow && FCaretCol == FSelStartCol + 1);
  if (backAtAnchor) {
    ResetSelection();
    return;
  }
  const bool inside = (firstRow < FCaretRow && FCaretRow < lastRow) ||
                      (FCaretRow == firstRow && firstRow < lastRow && FCaretCol > firstCol) ||
                      (FCaretRow == lastRow && lastRow > firstRow && FCaretCol <= lastCol) ||
                      (firstRow == lastRow && FCaretRow == firstRow && firstCol < FCaretCol &&
                       FCaretCol <= lastCol);
  int row, col;
  if (inside) {
    if (anchorFirst)
      Before(FCaretRow, FCaretCol, row, col);
    else
      After(FCaretRow, FCaretCol, row, col);
  } else if (FCaretRow < firstRow || (FCaretRow == firstRow && FCaretCol < firstCol)) {
    if (anchorFirst && OldCol != FSelStartCol)
      --FSelStartCol;
    After(FCaretRow, FCaretCol, row, col);
  } else {
    if (anchorLast && OldCol != FSelStartCol + 1)
      ++FSelStartCol;
    Before(FCaretRow, FCaretCol, row, col);
  }
  SetMovingEnd(row, col);
}

bool TColorMemo::IsSelected(int Row, int Col) const {
  int firstRow, lastRow, firstCol, lastCol;
  GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
  if (firstRow < Row && Row < lastRow)
    return true;
  if (Row == firstRow && firstRow < lastRow)
    return Col >= firstCol;
  if (Row == lastRow && lastRow > firstRow)
    return Col <= lastCol;
  return Row == firstRow && Row == lastRow && firstCol <= Col && Col <= lastCol;
}

bool TColorMemo::IsAllSelected() const {
  int firstRow, lastRow, firstCol, lastCol;
  GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
  return firstRow == 0 && firstCol == 1 && lastRow == RowCount() - 1 &&
         lastCol == static_cast<int>(GetRowText(lastRow).size());
}

int TColorMemo::GetSelLength() const {
  if (FLines->Count() == 0 || !HasSelection())
    return 0;
  int firstRow, lastRow, firstCol, lastCol;
  GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
  if (firstRow == lastRow)
    return lastCol - firstCol + 1;
  int length = static_cast<int>(GetRowText(firstRow).size()) - firstCol + 1;
  for (int r = firstRow + 1; r < lastRow; ++r)
    length += static_cast<int>(GetRowText(r).size());
  return length + lastCol;
}

std::string TColorMemo::GetSelText() const {
  if (!HasSelection())
    return std::string();
  int firstRow, lastRow, firstCol, lastCol;
  GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
  int firstLine = 0, firstPos = 1, lastLine = 0, lastPos = 0;
  RowColToLineChar(firstRow, firstCol, firstLine, firstPos);
  RowColToLineChar(lastRow, lastCol, lastLine, lastPos);
  if (lastRow >= RowCount())
    return std::string();
  if (firstLine == lastLine)
    return Mid(FLines->Get(firstLine), firstPos, lastPos);
  const std::string& head = FLines->Get(firstLine);
  std::string result = Mid(head, firstPos, static_cast<int>(head.size()));
  result += "\r\n";
  for (int i = firstLine + 1; i < lastLine; ++i) {
    result += FLines->Get(i);
    result += "\r\n";
  }
  result += Mid(FLines->Get(lastLine), 1, lastPos);
  return result;
}

void TColorMemo::ClearSelection() {
  if (!HasSelection() || FReadOnly)
    return;
  int firstRow, lastRow, firstCol, lastCol;
  GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
  // Ends left behind by a relayout that removed their rows would delete the wrong text.
  if (lastRow >= RowCount())
    return;
  SaveUndo(ukDelete);
  int firstLine = 0, firstPos = 1, lastLine = 0, lastPos = 0;
  RowColToLineChar(firstRow, firstCol, firstLine, firstPos);
  RowColToLineChar(lastRow, lastCol, lastLine, lastPos);
  // An end index past its row (an anchor that passed the row's end, or an index 0 before a
  // row's first character) maps outside its line: such a range is cut to the text, and one that
  // ends before it starts deletes nothing, instead of doubling characters or losing the caret.
  firstPos = std::min(std::max(firstPos, 1), static_cast<int>(FLines->Get(firstLine).size()) + 1);
  lastPos = std::min(std::max(lastPos, 0), static_cast<int>(FLines->Get(lastLine).size()));
  if (firstLine == lastLine && lastPos < firstPos)
    lastPos = firstPos - 1;

  Include(msInternalChange);
  BeginUpdate();
  TryFinally(
      [&] {
        const std::string& first = FLines->Get(firstLine);
        const std::string& last = FLines->Get(lastLine);
        const int firstLength = static_cast<int>(first.size());
        std::string joined = Mid(first, 1, firstPos - 1);
        if (firstLine == lastLine)
          joined += Mid(first, lastPos + 1, firstLength);
        else
          joined += Mid(last, lastPos + 1, static_cast<int>(last.size()));
        // The list object stays the same, so holders of it and of the layouts never dangle; the
        // lines around the deleted range stay untouched.
        FLines->Put(firstLine, joined);
        FLines->DeleteRange(firstLine + 1, lastLine - firstLine);

        FormatLines();
        LineCharToRowCol(firstLine, firstPos, FCaretRow, FCaretCol);
        UpdateScrollRanges();
        UpdateCaretY();
        UpdateCaretX();
        ResetSelection();
        if (!IsCaretRowVisible())
          VScrollTo(FCaretRow + 1);
      },
      [&] {
        Exclude(msInternalChange);
        Include(msFullRepaint);
        EndUpdate();
      });
}
