// Editing: typing, inserting a string, breaking, deleting and joining lines, the length limit and
// the whole text.
#include "ColorMem.h"
#include "Finally.h"

#include "ModalUI.h"

namespace {

// The length of Lines.Text, without building it.
size_t TextLength(const TStrings& Lines) {
  size_t length = 0;
  for (int i = 0; i < Lines.Count(); ++i)
    length += Lines.Get(i).size() + 2;
  return length;
}

} // namespace

void TColorMemo::FormatIfPending() {
  if (Has(msFormatPending))
    FormatLines();
}

// Typing, a line break and a paste replace the selection, undone in one step with what they put
// in its place.
void TColorMemo::ReplaceSelection() {
  if (HasSelection()) {
    ClearSelection();
    SetUndoKind(ukInsert);
  }
  SaveUndo(ukInsert);
}

// The frame of typing and of a line break: a text to insert into and the selection replaced,
// in one update.
template <class TBody> void TColorMemo::Insertion(TBody Body) {
  FormatIfPending();
  EnsureLine();
  BeginUpdate();
  TryFinally(
      [&] {
        ReplaceSelection();
        Body();
      },
      [&] { EndUpdate(); });
}

void TColorMemo::InsertChar(char Ch) {
  if (FReadOnly)
    return;
  const auto code = static_cast<unsigned char>(Ch);
  // Their key downs have already acted.
  if (code == 0 || code == 8 || code == 13 || code == 27)
    return;
  if (code < 32) {
    ModalUI().Beep();
    return;
  }
  FShiftState = 0;
  if (FMaxLength > 0 && TextLength(*FLines) >= static_cast<size_t>(FMaxLength) + 2)
    return;
  Insertion([&] {
    int line = 0;
    int pos = 1;
    RowColToLineChar(FCaretRow, FCaretCol, line, pos);
    std::string s = FLines->Get(line);
    pos = std::min(pos, static_cast<int>(s.size()) + 1);
    s.insert(static_cast<size_t>(pos - 1), 1, Ch);
    PutLine(line, s);
    FormatLines();
    UpdateScrollRanges();
    LineCharToRowCol(line, pos, FCaretRow, FCaretCol);
    if (!IsCaretRowVisible())
      VScrollTo(FScroll.VertPos + 1);
    UpdateCaretY();
    UpdateCaretX();
    CaretRight();
  });
}

// Line breaks in S are not inserted and the length limit applies to every character.
void TColorMemo::InsertText(const std::string& S) {
  BeginUpdate();
  TryFinally(
      [&] {
        ClearSelection();
        for (const char c : S)
          InsertChar(c);
      },
      [&] { EndUpdate(); });
}

void TColorMemo::NewLine() {
  if (FReadOnly)
    return;
  Insertion([&] {
    Include(msInternalChange);
    TryFinally(
        [&] {
          int line = 0;
          int pos = 1;
          RowColToLineChar(FCaretRow, FCaretCol, line, pos);
          const std::string s = FLines->Get(line);
          const size_t cut = std::min(static_cast<size_t>(pos - 1), s.size());
          FLines->Insert(line + 1, s.substr(cut));
          FLines->Put(line, s.substr(0, cut));
          ++line;
          FormatLines();
          LineCharToRowCol(line, 1, FCaretRow, FCaretCol);
          UpdateScrollRanges();
          UpdateCaretY();
          UpdateCaretX();
          if (!IsCaretRowVisible())
            VScrollTo(FScroll.VertPos + 1);
          ScrollToLeft();
        },
        [&] { Exclude(msInternalChange); });
  });
}

void TColorMemo::DeleteChar(int Direction) {
  if (FReadOnly || FLines->Count() == 0)
    return;
  FormatIfPending();
  int line = 0;
  int pos = 1;
  RowColToLineChar(FCaretRow, FCaretCol, line, pos);
  std::string s = FLines->Get(line);
  const int length = static_cast<int>(s.size());
  pos = std::min(pos, length + 1);
  BeginUpdate();
  TryFinally(
      [&] {
        // The caret goes back before the same character of the shortened line.
        auto removeAt = [&](int Index) {
          s.erase(static_cast<size_t>(Index - 1), 1);
          PutLine(line, s);
          FormatLines();
          UpdateScrollRanges();
          LineCharToRowCol(line, pos, FCaretRow, FCaretCol);
          UpdateCaretY();
          UpdateCaretX();
        };
        if (Direction < 0) {
          if (pos > 1 || line > 0)
            SaveUndo(ukDelete);
          if (pos > 1) {
            --pos;
            removeAt(pos);
          } else if (line > 0) {
            JoinLines(line - 1, line);
          }
        } else {
          if (pos <= length || line < FLines->Count() - 1)
            SaveUndo(ukDelete);
          if (pos <= length)
            removeAt(pos);
          else if (line < FLines->Count() - 1)
            JoinLines(line, line + 1);
        }
        if (!IsCaretRowVisible()) {
          if (TopRow() > FCaretRow)
            VScrollTo(FScroll.VertPos - 1);
          else
            VScrollTo(FScroll.VertPos + 1);
        }
      },
      [&] { EndUpdate(); });
}

void TColorMemo::JoinLines(int A, int B) {
  Include(msInternalChange);
  TryFinally(
      [&] {
        const int length = static_cast<int>(FLines->Get(A).size());
        FLines->Put(A, FLines->Get(A) + FLines->Get(B));
        FLines->Delete(B);
        FormatLines();
        LineCharToRowCol(A, length + 1, FCaretRow, FCaretCol);
        UpdateScrollRanges();
        UpdateCaretY();
        UpdateCaretX();
      },
      [&] { Exclude(msInternalChange); });
}

void TColorMemo::EnsureLine() {
  if (FLines->Count() > 0)
    return;
  Include(msInternalChange);
  TryFinally(
      [&] {
        FLines->Add(std::string());
        ResetCaret();
        FormatLines();
      },
      [&] { Exclude(msInternalChange); });
}

void TColorMemo::PutLine(int Index, const std::string& S) {
  Include(msInternalChange);
  TryFinally([&] { FLines->Put(Index, S); }, [&] { Exclude(msInternalChange); });
}

// A negative limit would freeze the property for good, so it is refused.
void TColorMemo::SetMaxLength(int Value) {
  if (Value == FMaxLength || Value < 0)
    return;
  FMaxLength = Value;
  const std::string text = FLines->GetText();
  if (Value == 0 || Value >= static_cast<int>(text.size()))
    return;
  // In an update bracket like every edit, so that OnChange fires also where nothing can paint.
  FullRepaintUpdate([&] {
    ClearUndo();
    Include(msInternalChange);
    TryFinally([&] { RestoreLines(text.substr(0, static_cast<size_t>(Value))); },
               [&] { Exclude(msInternalChange); });
    FormatLines();
    // The scroll ranges must follow the shorter text, or the bars offer rows that are gone.
    UpdateScrollRanges();
    KeepInLayout();
    FCaretRow = std::max(RowCount() - 1, 0);
    FCaretCol = static_cast<int>(GetRowText(FCaretRow).size()) + 1;
    ScrollCaretIntoView();
    UpdateCaretY();
    UpdateCaretX();
  });
}
