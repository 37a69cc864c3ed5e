// The caret and the mapping between logical positions, visual rows and client pixels.
#include "ColorMem.h"

#include "Finally.h"

// Converts between a line with a 1-based position and a wrapped row with a 1-based column, and
// turns the caret's row and column into client pixels by summing character widths. FCaretRow and
// FCaretCol hold the logical place; FCaretX and FCaretY are derived from them and go stale after
// an edit, a new layout or a scroll until they are updated. Both conversions leave their outputs
// untouched when nothing matches, so callers need usable values in them beforehand. In a row
// starting at position 11, column 3 is position 13.
void TColorMemo::RowColToLineChar(int Row, int Col, int& Line, int& Pos) const {
  if (Row < 0 || Col < 0 || !FFormatter || Row >= FFormatter->Count())
    return;
  Line = FFormatter->RowLine(Row);
  const int start = FFormatter->RowStart(Row);
  Pos = start > 0 ? start - 1 + Col : 1;
}

// The last matching row wins: a position on the seam of a wrapped line belongs to the later row.
void TColorMemo::LineCharToRowCol(int Line, int Pos, int& Row, int& Col) const {
  if (Line < 0 || Pos < 0 || !FFormatter || Line >= FLines->Count())
    return;
  for (int i = FFormatter->FirstRowOf(Line); i < FFormatter->Count(); ++i) {
    if (FFormatter->RowLine(i) != Line)
      break;
    const int start = FFormatter->RowStart(i);
    // The + 1 admits the place after the row's last character. With rows holding positions 1 to 10
    // and 11 to 20, position 11 matches both, and the second match overwrites the first with
    // column 1.
    if (start <= Pos && Pos <= FFormatter->RowEnd(i) + 1) {
      Row = i;
      Col = start > 0 ? Pos - start + 1 : 1;
    }
  }
}

void TColorMemo::UpdateCaretX() {
  const std::string row = GetRowText(FCaretRow);
  const int n = std::min(FCaretCol - 1, static_cast<int>(row.size()));
  int x = 2;
  for (int i = 0; i < n; ++i)
    x += FCanvas->CharWidth(static_cast<unsigned char>(row[static_cast<size_t>(i)]));
  FCaretX = x - HorzOffset();
  if (FCaret)
    FCaret->SetPos(FCaretX, FCaretY);
}

// Scrolling the caret's row out of view hides the caret once; bringing it back shows it once.
void TColorMemo::UpdateCaretY() {
  // While the row is out of view FCaretY keeps its old value.
  if (IsCaretRowVisible()) {
    FCaretY = LineHeight() * (FCaretRow - TopRow()) + 2;
    if (FCaret)
      FCaret->SetPos(FCaretX, FCaretY);
    if (Has(msCaretHidden)) {
      if (FCaret)
        FCaret->Show();
      Exclude(msCaretHidden);
    }
  } else if (FCaret && FCaret->IsVisible()) {
    FCaret->Hide();
    Include(msCaretHidden);
  }
}

bool TColorMemo::IsRowVisible(int Row) const {
  const int k = Row - TopRow();
  return k >= 0 && k < FPageRows;
}

bool TColorMemo::IsCaretRowVisible() const {
  return IsRowVisible(FCaretRow);
}

int TColorMemo::LineHeight() const {
  return FCaret ? FCaret->Height() : FCanvas->TextHeight("Caret");
}

int TColorMemo::RowEndCol(int Row, int& X) {
  X = 2;
  if (FLines->Count() == 0)
    return 1;
  const std::string s = GetRowText(Row);
  const int off = HorzOffset();
  const int right = ClientWidth() + off - 2;
  int e = 2;
  for (size_t i = 0; i < s.size(); ++i) {
    const int w = FCanvas->CharWidth(static_cast<unsigned char>(s[i]));
    if (e + w > right) {
      X = e - off;
      return static_cast<int>(i) + 1;
    }
    e += w;
  }
  X = e - off;
  return static_cast<int>(s.size()) + 1;
}

void TColorMemo::CaretFromPoint(int X, int Y) {
  if (FLines->Count() == 0 || X < 2 || X > ClientWidth() - 2 || Y < 2 || Y > ClientHeight() - 2)
    return;
  const int off = HorzOffset();
  X += off;
  const int h = LineHeight();
  int k = (Y - 2) / h;
  if (k > FVisibleRows - 1)
    k = FVisibleRows - 1;
  // A view too low for a whole row holds no row to land on.
  if (k < 0)
    return;
  FCaretRow = TopRow() + k;
  // Takes the end of the row for now; the loop below overrides it only when the point falls on a
  // character.
  FCaretCol = RowEndCol(FCaretRow, FCaretX);
  FCaretY = k * h + 2;

  const std::string s = GetRowText(FCaretRow);
  int left = 2;
  for (size_t i = 0; i < s.size(); ++i) {
    const int w = FCanvas->CharWidth(static_cast<unsigned char>(s[i]));
    const int right = left + w;
    if (right > X) {
      // The nearer edge wins: on a character 8 pixels wide starting at 20, X = 24 puts the caret
      // before it and X = 25 after it.
      if (X - left > w / 2) {
        FCaretX = right - off;
        FCaretCol = static_cast<int>(i) + 2;
      } else {
        FCaretX = left - off;
        FCaretCol = static_cast<int>(i) + 1;
      }
      break;
    }
    left = right;
  }
  if (FCaret)
    FCaret->SetPos(FCaretX, FCaretY);
}

// Relays the text out and keeps the caret before the same character.
void TColorMemo::Reformat(bool ResetScroll) {
  FullRepaintUpdate([&] { RelayoutKeepingCaret(ResetScroll); });
}

void TColorMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap)
    return;
  FWordWrap = Value;
  Reformat(true);
}

// Clamps the caret into the current layout, but drops a selection that no longer fits instead of
// trimming it. With 5 rows left, a caret in row 9 moves to row 4.
void TColorMemo::KeepInLayout() {
  const int rows = RowCount();
  if (rows == 0)
    return;
  FCaretRow = std::min(std::max(FCaretRow, 0), rows - 1);
  FCaretCol = std::min(std::max(FCaretCol, 1), static_cast<int>(GetRowText(FCaretRow).size()) + 1);
  if (!HasSelection())
    return;
  auto outside = [&](int Row, int Col) {
    // The row is tested first, so no text is asked for a row past the layout.
    return Row >= rows || Col > static_cast<int>(GetRowText(Row).size()) + 1;
  };
  if (outside(FSelStartRow, FSelStartCol) || outside(FSelEndRow, FSelEndCol))
    ResetSelection();
}
