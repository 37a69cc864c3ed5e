// Select-all and the clipboard. The clipboard carries the memo's bytes unchanged; a code-page
// conversion of the clipboard is the owner's business.
#include "ColorMem.h"
#include "Finally.h"

#include "Clipboard.h"

namespace {

// Longer clipboard texts are cut to this many characters.
constexpr size_t MaxPasteLength = 30717;

// The clipboard text as the memo pastes it: up to its first zero, and not too long.
std::string PasteText(std::string Text) {
  const size_t zero = Text.find('\0');
  if (zero != std::string::npos)
    Text.resize(zero);
  if (Text.size() > MaxPasteLength)
    Text.resize(MaxPasteLength);
  return Text;
}

// Parts between line breaks: CR or CR LF ends a part, a lone LF is an ordinary character, and a
// break at the very end starts no further part.
std::vector<std::string> SplitAtCR(const std::string& Text) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\r') {
      parts.back() += Text[i];
      continue;
    }
    if (i + 1 < Text.size() && Text[i + 1] == '\n')
      ++i;
    if (i + 1 < Text.size())
      parts.emplace_back();
  }
  return parts;
}

} // namespace

// The whole text is selected whatever selecting gesture is under way: a Shift recorded at an
// earlier key or a held mouse button would otherwise extend the old selection instead.
void TColorMemo::SelectAll() {
  if (FLines->Count() == 0)
    return;
  FormatIfPending();
  const bool mouseSelecting = Has(msMouseSelecting);
  BeginUpdate();
  TryFinally(
      [&] {
        ResetSelection();
        FShiftState &= ~static_cast<unsigned>(ssShift);
        Exclude(msMouseSelecting);
        TextEnd();
        FShiftState |= ssShift;
        ExtendSelection(0, 1);
        FShiftState &= ~static_cast<unsigned>(ssShift);
      },
      [&] {
        if (mouseSelecting)
          Include(msMouseSelecting);
        EndUpdate();
      });
}

void TColorMemo::DoCopy() {
  Clipboard().SetAsText(GetSelText());
}

void TColorMemo::DoCut() {
  if (FReadOnly)
    return;
  SaveUndo(ukDelete);
  DoCopy();
  ClearSelection();
}

void TColorMemo::DoPaste() {
  if (FReadOnly)
    return;
  FormatIfPending();
  EnsureLine();
  if (FCaret)
    FCaret->Hide();
  BeginUpdate();
  Include(msInternalChange);
  TryFinally(
      [&] {
        ReplaceSelection();
        // Deleting a selection ends its own internal change.
        Include(msInternalChange);
        const std::vector<std::string> parts = SplitAtCR(PasteText(Clipboard().GetAsText()));

        // The start of the pasted text as a place in its line, since a wrapped row may break
        // differently once the text is in.
        int line = 0;
        int pos = 1;
        RowColToLineChar(FCaretRow, FCaretCol, line, pos);
        const int startLine = line;
        const std::string s = FLines->Get(line);
        const size_t cut = std::min(static_cast<size_t>(std::max(pos, 1) - 1), s.size());
        const int startPos = static_cast<int>(cut) + 1;
        const std::string tail = s.substr(cut);
        FLines->Put(line, s.substr(0, cut) + parts.front());
        // The further parts go in as one change, so that what follows compares only them.
        FLines->InsertRange(line + 1, std::vector<std::string>(parts.begin() + 1, parts.end()));
        line += static_cast<int>(parts.size()) - 1;
        pos = static_cast<int>(FLines->Get(line).size()) + 1;
        FLines->Put(line, FLines->Get(line) + tail);

        FormatLines();
        LineCharToRowCol(line, pos, FCaretRow, FCaretCol);
        UpdateScrollRanges();
        UpdateCaretY();
        UpdateCaretX();
        if (!IsCaretRowVisible())
          VScrollTo(FCaretRow - FVisibleRows + 2);

        int oldRow = FCaretRow;
        int oldCol = FCaretCol;
        LineCharToRowCol(startLine, startPos, oldRow, oldCol);
        const TShiftState shift = FShiftState;
        FShiftState |= ssShift;
        ExtendSelection(oldRow, oldCol);
        FShiftState = shift;
      },
      [&] {
        Exclude(msInternalChange);
        EndUpdate();
        if (FCaret)
          FCaret->Show();
      });
}

// The clipboard messages reach the clipboard operations at once: the memo's window always exists.
void TColorMemo::CopyToClipboard() {
  DoCopy();
}

void TColorMemo::CutToClipboard() {
  DoCut();
}

void TColorMemo::PasteFromClipboard() {
  DoPaste();
}
