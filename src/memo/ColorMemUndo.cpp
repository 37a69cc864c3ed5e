// The single undo snapshot: the whole text with the caret, the selection and the scroll state.
#include "ColorMem.h"

void TColorMemo::SaveUndo(int Kind) {
  const std::string text = FLines->GetText();
  if (text == FUndo.Text || (Kind != ukUndo && Kind == FUndo.Kind))
    return;
  FUndo.Text = text;
  FUndo.CaretRow = FCaretRow;
  FUndo.CaretCol = FCaretCol;
  FUndo.CaretX = FCaretX;
  FUndo.CaretY = FCaretY;
  FUndo.SelStartRow = FSelStartRow;
  FUndo.SelStartCol = FSelStartCol;
  FUndo.SelEndRow = FSelEndRow;
  FUndo.SelEndCol = FSelEndCol;
  FUndo.Scroll = FScroll;
  FUndo.Kind = Kind;
  FUndo.Valid = true;
}

void TColorMemo::ClearUndo() {
  FUndo.Valid = false;
  FUndo.Kind = 0;
}

// The replaced state becomes the new snapshot, so a second Undo undoes the first.
void TColorMemo::Undo() {
  if (!FUndo.Valid)
    return;
  const TUndoRecord saved = FUndo;
  SaveUndo(ukUndo);
  BeginUpdate();
  try {
    Include(msInternalChange);
    FLines->SetText(saved.Text);
    Exclude(msInternalChange);
    FCaretRow = saved.CaretRow;
    FCaretCol = saved.CaretCol;
    FCaretX = saved.CaretX;
    FCaretY = saved.CaretY;
    FSelStartRow = saved.SelStartRow;
    FSelStartCol = saved.SelStartCol;
    FSelEndRow = saved.SelEndRow;
    FSelEndCol = saved.SelEndCol;
    FScroll = saved.Scroll;
    FormatLines();
    KeepInLayout();
    UpdateScrollRanges();
    UpdateCaretY();
    UpdateCaretX();
  } catch (...) {
    Exclude(msInternalChange);
    Include(msFullRepaint);
    EndUpdate();
    throw;
  }
  Include(msFullRepaint);
  EndUpdate();
}
