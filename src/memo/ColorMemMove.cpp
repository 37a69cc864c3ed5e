// The ten caret movements and how they extend the selection.
#include "ColorMem.h"
#include "Finally.h"

namespace {

// Horizontal scroll units the view jumps when the caret leaves it sideways.
constexpr int SideJump = 3;

} // namespace

// A caret that did not move leaves the selection as it is; extending from its own gap would
// shift the anchor past the text.
template <class TBody> void TColorMemo::Movement(TBody Body) {
  if (FLines->Count() == 0)
    return;
  // The bodies read rows, row counts and scroll limits, so a pending layout has to be made before
  // any of them runs.
  FormatIfPending();
  BeginUpdate();
  // A body may call another movement, as CaretLeft does with CaretUp, so these pairs nest; the
  // second lambda closes the update even if the body throws.
  TryFinally(
      [&] {
        CheckSelecting();
        const int oldRow = FCaretRow;
        const int oldCol = FCaretCol;
        Body();
        if (IsSelecting() && (FCaretRow != oldRow || FCaretCol != oldCol))
          ExtendSelection(oldRow, oldCol);
      },
      [&] { EndUpdate(); });
}

void TColorMemo::TextHome() {
  Movement([&] {
    if (FScroll.VertPos > FScroll.VertMin)
      VScrollTo(FScroll.VertMin);
    FCaretRow = 0;
    FCaretCol = 1;
    ScrollToLeft();
    UpdateCaretY();
    UpdateCaretX();
  });
}

void TColorMemo::TextEnd() {
  Movement([&] {
    if (FScroll.VertPos < FScroll.VertMax)
      VScrollTo(FScroll.VertMax);
    FCaretRow = std::max(RowCount() - 1, 0);
    // Columns count from 1 and name the gap before a character, so a last row "abc" puts the caret
    // at column 4.
    FCaretCol = static_cast<int>(GetRowText(FCaretRow).size()) + 1;
    // Reads FCaretRow to measure the row, so it must follow the assignment above.
    ScrollToRowEnd();
    UpdateCaretY();
    UpdateCaretX();
  });
}

void TColorMemo::LineHome() {
  Movement([&] {
    ScrollToLeft();
    FCaretCol = 1;
    FCaretX = 2;
    if (FCaret)
      FCaret->SetPos(FCaretX, FCaretY);
  });
}

void TColorMemo::LineEnd() {
  Movement([&] {
    ScrollToRowEnd();
    FCaretCol = RowEndCol(FCaretRow, FCaretX);
    if (FCaret)
      FCaret->SetPos(FCaretX, FCaretY);
  });
}

void TColorMemo::CaretLeft() {
  Movement([&] {
    if (FCaretCol == 1) {
      if (FCaretRow == 0)
        return;
      CaretUp();
      ScrollToRowEnd();
      FCaretCol = RowEndCol(FCaretRow, FCaretX);
      if (FCaret)
        FCaret->SetPos(FCaretX, FCaretY);
      return;
    }
    const std::string row = GetRowText(FCaretRow);
    --FCaretCol;
    // A caret beyond the row's end has no character to step over, so its x is worked out afresh.
    if (FCaretCol > static_cast<int>(row.size())) {
      UpdateCaretX();
      return;
    }
    // The column is already lowered, so this is the character just crossed: from column 3 to 2 it
    // is row[1].
    FCaretX -=
        FCanvas->CharWidth(static_cast<unsigned char>(row[static_cast<size_t>(FCaretCol - 1)]));
    if (FCaretX >= 2) {
      if (FCaret)
        FCaret->SetPos(FCaretX, FCaretY);
    } else {
      HScrollTo(FScroll.HorzPos - SideJump);
      UpdateCaretX();
    }
  });
}

void TColorMemo::CaretRight() {
  Movement([&] {
    const std::string row = GetRowText(FCaretRow);
    if (FCaretCol >= static_cast<int>(row.size()) + 1) {
      if (FCaretRow >= RowCount() - 1)
        return;
      CaretDown();
      ScrollToLeft();
      FCaretCol = 1;
      FCaretX = 2;
      if (FCaret)
        FCaret->SetPos(FCaretX, FCaretY);
      return;
    }
    // Here the column is not yet raised: at column 2 the character crossed is row[1].
    FCaretX +=
        FCanvas->CharWidth(static_cast<unsigned char>(row[static_cast<size_t>(FCaretCol - 1)]));
    ++FCaretCol;
    if (FCaretX > ClientWidth() - 2) {
      HScrollTo(FScroll.HorzPos + SideJump);
      UpdateCaretX();
    } else if (FCaret) {
      FCaret->SetPos(FCaretX, FCaretY);
    }
  });
}

void TColorMemo::CaretUp() {
  Movement([&] {
    ScrollCaretIntoView();
    const int top = TopRow();
    if (top == 0 && FCaretRow == 0)
      return;
    // Scrolling first moves FCaretY down with its row, so that the point sought below lies inside
    // the window.
    if (FCaretRow == top)
      VScrollTo(FScroll.VertPos - 1);
    // One pixel past the row's edge: with a line height of 16 and FCaretY 34 it asks for y 19.
    CaretFromPoint(FCaretX, FCaretY - LineHeight() + 1);
  });
}

void TColorMemo::CaretDown() {
  Movement([&] {
    ScrollCaretIntoView();
    // With top row 5 and 10 visible rows the bottom is row 14.
    const int bottom = TopRow() + FVisibleRows - 1;
    if (bottom == RowCount() - 1 && FCaretRow == bottom)
      return;
    if (FCaretRow == bottom)
      VScrollTo(FScroll.VertPos + 1);
    CaretFromPoint(FCaretX, FCaretY + LineHeight() + 1);
  });
}

// The caret keeps its place in the window over the new page; at the end of the view the key does
// nothing at all.
void TColorMemo::PageUp() {
  if (FLines->Count() == 0 || FScroll.VertPos == FScroll.VertMin)
    return;
  // One row stays in sight: with 10 visible rows, position 20 becomes 11, and the old top row is
  // now the last.
  MovePage(FScroll.VertPos - FVisibleRows + 1);
}

void TColorMemo::PageDown() {
  if (FLines->Count() == 0 || FScroll.VertPos == FScroll.VertMax)
    return;
  MovePage(FScroll.VertPos + FVisibleRows - 1);
}

void TColorMemo::MovePage(int VertPos) {
  CheckSelecting();
  // Saved before VScrollTo, which updates FCaretY to follow the caret's old row.
  const int x = FCaretX;
  const int y = FCaretY;
  const int oldRow = FCaretRow;
  const int oldCol = FCaretCol;
  VScrollTo(VertPos);
  CaretFromPoint(x, y);
  if (FCaret)
    FCaret->Show();
  if (IsSelecting() && (FCaretRow != oldRow || FCaretCol != oldCol)) {
    ExtendSelection(oldRow, oldCol);
    // No Movement surrounds this, so the changed selection is passed on here.
    UpdateChanges();
  }
}
