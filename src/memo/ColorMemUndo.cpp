// The single undo snapshot: the whole text with the caret, the selection and the scroll state.
#include "ColorMem.h"

#include "Finally.h"

void TColorMemo::SaveUndo(int Kind) {
  // A run of edits of one kind keeps its first snapshot; the text is taken only when needed.
  if (Kind != ukUndo && Kind == FUndo.Kind)
    return;
  TLineRope lines;
  if (!(FFastPaths ? NewUndoLinesShared(lines) : NewUndoLinesCopied(lines)))
    return;
  FUndo.Lines = std::move(lines);
  FUndo.ChangeCount = FLines->ChangeCount();
  static_cast<TMemoPlace&>(FUndo) = Place();
  FUndo.Kind = Kind;
  FUndo.Valid = true;
}

// The lines for a new snapshot, unless their text is the snapshot's: shared with the painted
// text and compared line by line where they changed.
bool TColorMemo::NewUndoLinesShared(TLineRope& Lines) const {
  Lines = CurrentLines();
  return !Lines.SameText(FUndo.Lines);
}

// The same from the whole text, compared and copied.
bool TColorMemo::NewUndoLinesCopied(TLineRope& Lines) const {
  if (FLines->GetText() == FUndo.Lines.Text())
    return false;
  Lines.Assign(*FLines);
  return true;
}

TUndoRecord TColorMemo::UndoRecord() const {
  TUndoRecord record;
  static_cast<TMemoPlace&>(record) = FUndo;
  record.Valid = FUndo.Valid;
  record.Kind = FUndo.Kind;
  record.Text = FUndo.Lines.Text();
  return record;
}

void TColorMemo::ClearUndo() {
  FUndo.Valid = false;
  FUndo.Kind = 0;
}

// The replaced state becomes the new snapshot, so a second Undo undoes the first.
void TColorMemo::Undo() {
  if (!FUndo.Valid)
    return;
  const TUndoSnapshot saved = FUndo;
  SaveUndo(ukUndo);
  BeginUpdate();
  TryFinally(
      [&] {
        Include(msInternalChange);
        // A line that holds CR LF becomes two lines when the text is split again.
        if (FFastPaths && !saved.Lines.HoldsLineBreak())
          RestoreChangedLines(saved.Lines, saved.ChangeCount);
        else
          RestoreLines(saved.Lines.Text());
        Exclude(msInternalChange);
        SetPlace(saved);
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

// The lines that the changes since then left alone are the saved ones; of the others, those at
// both ends that are still the same stay as well.
void TColorMemo::RestoreChangedLines(const TLineRope& Saved, uint64_t Since) {
  const int count = FLines->Count();
  const int savedCount = Saved.Count();
  int head = 0;
  int tail = 0;
  UnchangedLines(Since, savedCount, head, tail);
  while (head < std::min(count, savedCount) - tail && FLines->Get(head) == Saved.Get(head))
    ++head;
  while (tail < std::min(count, savedCount) - head &&
         FLines->Get(count - 1 - tail) == Saved.Get(savedCount - 1 - tail))
    ++tail;
  const int old = count - head - tail;
  const int now = savedCount - head - tail;
  const int common = std::min(old, now);
  for (int i = head; i < head + common; ++i)
    if (FLines->Get(i) != Saved.Get(i))
      FLines->Put(i, std::string(Saved.Get(i)));
  if (old > common) {
    FLines->DeleteRange(head + common, old - common);
  } else if (now > common) {
    std::vector<std::string> lines;
    for (int i = head + common; i < head + now; ++i)
      lines.emplace_back(Saved.Get(i));
    FLines->InsertRange(head + common, lines);
  }
}
