// The single undo snapshot: the whole text with the caret, the selection and the scroll state.
#include "ColorMem.h"

#include "Finally.h"

void TColorMemo::SaveUndo(int Kind) {
  // A run of edits of one kind keeps its first snapshot; the text is taken only when needed.
  if (Kind != ukUndo && Kind == FUndo.Kind)
    return;
  std::string text = FLines->GetText();
  if (text == FUndo.Text)
    return;
  FUndo.Text = std::move(text);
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
  TryFinally(
      [&] {
        Include(msInternalChange);
        RestoreLines(saved.Text);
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
      },
      [&] {
        Exclude(msInternalChange);
        Include(msFullRepaint);
        EndUpdate();
      });
}

// Lines never hold a CR but may hold a lone LF, which a split at every line break would turn
// into a break of its own; the text of the lines is split at CR LF only.
void TColorMemo::RestoreLines(const std::string& Text) {
  TStrings lines;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find("\r\n", start);
    if (end == std::string::npos) {
      end = Text.size();
      // A cut through the last CR LF leaves a lone CR, which adds no line.
      std::string last = Text.substr(start);
      if (!last.empty() && last.back() == '\r')
        last.pop_back();
      lines.Add(last);
      break;
    }
    lines.Add(Text.substr(start, end - start));
    start = end + 2;
  }
  FLines->Assign(lines);
}
