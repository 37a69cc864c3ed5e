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
        if (FFastPaths)
          RestoreChangedLines(saved.Text);
        else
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

namespace {

const std::string LineBreak = "\r\n";

// Whether line S followed by its line break is the piece of Text that starts at At. Every CR LF of
// a text ends a line of it, so a line that holds one is never a piece of its own.
bool PieceAt(const std::string& Text, size_t At, const std::string& S) {
  return At + S.size() + 2 <= Text.size() && Text.compare(At, S.size(), S) == 0 &&
         Text.compare(At + S.size(), 2, LineBreak) == 0 && S.find(LineBreak) == std::string::npos;
}

} // namespace

// The same lines as RestoreLines gives, for a text every line of which ends with CR LF: the lines
// at both ends that the text has as they are stay, the others are replaced in one change each.
void TColorMemo::RestoreChangedLines(const std::string& Text) {
  const int count = FLines->Count();
  int head = 0;
  size_t front = 0;
  while (head < count && PieceAt(Text, front, FLines->Get(head))) {
    front += FLines->Get(head).size() + 2;
    ++head;
  }
  int tail = 0;
  size_t back = Text.size();
  while (tail < count - head) {
    const std::string& s = FLines->Get(count - 1 - tail);
    if (back < front + s.size() + 2)
      break;
    const size_t at = back - s.size() - 2;
    // The piece must start where a line does.
    if (!PieceAt(Text, at, s) ||
        (at != front && (at < front + 2 || Text.compare(at - 2, 2, LineBreak) != 0)))
      break;
    back -= s.size() + 2;
    ++tail;
  }
  std::vector<std::string> middle;
  for (size_t at = front; at < back;) {
    const size_t end = Text.find(LineBreak, at);
    middle.push_back(Text.substr(at, end - at));
    at = end + 2;
  }
  const int old = count - head - tail;
  const int common = std::min(old, static_cast<int>(middle.size()));
  for (int i = 0; i < common; ++i)
    if (FLines->Get(head + i) != middle[static_cast<size_t>(i)])
      FLines->Put(head + i, middle[static_cast<size_t>(i)]);
  if (old > common)
    FLines->DeleteRange(head + common, old - common);
  else
    FLines->InsertRange(head + common,
                        std::vector<std::string>(middle.begin() + common, middle.end()));
}
