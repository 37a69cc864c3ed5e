/*
 * Lays out logical lines as visual rows and compares two layouts to find the rows that changed.
 * The format routines measure characters through the canvas and pass each row to AddLine, which
 * packs rows into blocks that several layouts can share. Blocks number their lines from a base
 * kept beside them, so FormatChanged can take over unchanged blocks and only format the lines
 * between. A row stores positions, not text: RowText cuts its text from the lines, or from the
 * copy handed to KeepText. Lookups go from a row to its block through FRowStarts, and CompareWith
 * uses shared blocks to skip rows that cannot differ.
 */
#include "Format.h"

#include "Errors.h"

#include <algorithm>

TFormatter::TFormatter(TStrings* ALines, TCanvas* ACanvas, const TRect& ARect, int ALeftMargin,
                       int ARightMargin)
    : FLines(ALines), FCanvas(ACanvas), FRect(ARect), FLeftMargin(ALeftMargin),
      FRightMargin(ARightMargin) {}

namespace {

// Lines per block: a keystroke formats or copies the rows of one block.
constexpr int BlockLines = 256;

} // namespace

int TFormatter::BlockOfRow(int Index) const {
  // The block of the last lookup is tried first, which makes reading rows in order cheap.
  // FRowStarts holds one entry more than there are blocks, so b + 1 is the end of block b.
  const int b = FLastBlock;
  if (b + 1 < static_cast<int>(FRowStarts.size()) && FRowStarts[b] <= Index &&
      Index < FRowStarts[b + 1])
    return b;
  // The closing row count is left out of the search. With starts 0, 256, 500 and row 300, the
  // search over 0 and 256 ends at 2, giving block 1.
  FLastBlock = static_cast<int>(std::upper_bound(FRowStarts.begin(), FRowStarts.end() - 1, Index) -
                                FRowStarts.begin()) -
               1;
  return FLastBlock;
}

TFormatter::TRowPiece TFormatter::Piece(int Index) const {
  const int b = BlockOfRow(Index);
  const TRowBlock& block = *FBlocks[static_cast<size_t>(b)];
  const int r = Index - FRowStarts[b];
  // A listed block has its pieces ready. In a counted block, row r is line r of the block, and its
  // positions follow from the length of that line.
  if (block.WholeLines == 0)
    return block.Rows[static_cast<size_t>(r)];
  const int length = LineLength(FBlockBase[static_cast<size_t>(b)] + r);
  return TRowPiece{r, length > 0 ? 1 : 0, length};
}

int TFormatter::RowLine(int Index) const {
  const int b = BlockOfRow(Index);
  const TRowBlock& block = *FBlocks[static_cast<size_t>(b)];
  const int r = Index - FRowStarts[b];
  return FBlockBase[static_cast<size_t>(b)] +
         (block.WholeLines > 0 ? r : block.Rows[static_cast<size_t>(r)].Line);
}

int TFormatter::LineLength(int LineIndex) const {
  // A layout may be older than its lines, so a line past the end counts as empty.
  return LineIndex < LineCount() ? static_cast<int>(LineText(LineIndex).size()) : 0;
}

bool TFormatter::WholeLine(int LineIndex, int StartPos, int EndPos) const {
  const int length = LineLength(LineIndex);
  return StartPos == (length > 0 ? 1 : 0) && EndPos == length;
}

void TFormatter::ListRows(TRowBlock& Block, int Base) const {
  // Room for one more row, since AddLine calls this just before it appends the row that ended the
  // counting.
  Block.Rows.reserve(static_cast<size_t>(Block.WholeLines) + 1);
  for (int r = 0; r < Block.WholeLines; ++r) {
    const int length = LineLength(Base + r);
    Block.Rows.push_back(TRowPiece{r, length > 0 ? 1 : 0, length});
  }
  // Piece, RowLine and FirstRowOf take a count above zero to mean that Rows is empty, so the count
  // must go once the rows are listed.
  Block.WholeLines = 0;
}

TFormatLine TFormatter::GetLine(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Index);
  const TRowPiece row = Piece(Index);
  return TFormatLine{RowLine(Index), row.StartPos, row.EndPos, std::string(RowText(Index))};
}

std::string_view TFormatter::LineText(int LineIndex) const {
  return FText ? FText->Get(LineIndex) : std::string_view(FLines->Get(LineIndex));
}

int TFormatter::LineCount() const {
  return FText ? FText->Count() : FLines->Count();
}

std::string_view TFormatter::RowText(int Index) const {
  const int line = RowLine(Index);
  if (line >= LineCount())
    return {};
  const TRowPiece row = Piece(Index);
  const std::string_view text = LineText(line);
  // A layout older than its lines may name positions the line no longer has.
  const int first = std::max(row.StartPos, 1);
  const int last = std::min(row.EndPos, static_cast<int>(text.size()));
  if (last < first)
    return {};
  return text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

int TFormatter::FirstRowOf(int LineIndex) const {
  // Finds the last block whose base is not after LineIndex; -1 means the line comes before every
  // block, or that there are none.
  const int b = static_cast<int>(std::upper_bound(FBlockBase.begin(), FBlockBase.end(), LineIndex) -
                                 FBlockBase.begin()) -
                1;
  if (b < 0)
    return 0;
  const TRowBlock& block = *FBlocks[static_cast<size_t>(b)];
  const int line = LineIndex - FBlockBase[static_cast<size_t>(b)];
  if (block.WholeLines > 0)
    return FRowStarts[b] + std::min(line, block.WholeLines);
  const std::vector<TRowPiece>& rows = block.Rows;
  const auto row = std::lower_bound(rows.begin(), rows.end(), line,
                                    [](const TRowPiece& Row, int Line) { return Row.Line < Line; });
  return FRowStarts[b] + static_cast<int>(row - rows.begin());
}

void TFormatter::Clear() {
  FBlocks.clear();
  FBlockBase.clear();
  // Count reads the last entry, so the list keeps its leading 0 even without rows.
  FRowStarts.assign(1, 0);
  FLastBlock = 0;
  FSealed = false;
  FText.reset();
}

void TFormatter::StartBlock(int LineIndex) {
  TSharedBlock<TRowBlock> block = TSharedBlock<TRowBlock>::Make();
  // The new block begins empty, with its end equal to its start. AddLine must put a row in at
  // once, because LastLineOfBlock reads the last row without checking for one.
  FRowStarts.push_back(FRowStarts.back());
  FBlocks.push_back(std::move(block));
  FBlockBase.push_back(LineIndex);
  FSealed = false;
}

void TFormatter::AddLine(int LineIndex, int StartPos, int EndPos) {
  if (LineIndex < 0 || LineIndex > FLines->Count() - 1)
    return;
  // The rows of one line stay in one block; a block another layout holds is never added to.
  const bool sameLine = !FBlocks.empty() && LineIndex == FBlockBase.back() + LastLineOfBlock();
  if (FBlocks.empty() || FSealed || FBlocks.back().Shared() ||
      (!sameLine && LineIndex - FBlockBase.back() >= BlockLines))
    StartBlock(LineIndex);
  TRowBlock& block = *FBlocks.back();
  const int line = LineIndex - FBlockBase.back();
  ++FRowStarts.back();
  if (block.Rows.empty() && line == block.WholeLines && WholeLine(LineIndex, StartPos, EndPos)) {
    ++block.WholeLines;
    return;
  }
  if (block.WholeLines > 0)
    ListRows(block, FBlockBase.back());
  // A row for each line the block can take, so that its rows are seldom moved as it fills.
  if (block.Rows.empty())
    block.Rows.reserve(static_cast<size_t>(std::min(BlockLines, FLines->Count() - LineIndex)));
  block.Rows.push_back(TRowPiece{line, StartPos, EndPos});
}

int TFormatter::LastLineOfBlock() const {
  const TRowBlock& block = *FBlocks.back();
  return block.WholeLines > 0 ? block.WholeLines - 1 : block.Rows.back().Line;
}

void TFormatter::Assign(const TFormatter* Source) {
  if (Source == nullptr || Source == this)
    return;
  Clear();
  FLines = Source->FLines;
  FCanvas = Source->FCanvas;
  FRect = Source->FRect;
  FLeftMargin = Source->FLeftMargin;
  FRightMargin = Source->FRightMargin;
  FMode = Source->FMode;
  FLineCount = FLines->Count();
  // Rows are added afresh instead of sharing blocks, and AddLine drops those whose line no longer
  // exists.
  for (int r = 0; r < Source->Count(); ++r)
    AddLine(Source->RowLine(r), Source->RowStart(r), Source->RowEnd(r));
}

void TFormatter::KeepText(const TLineRope& Text) {
  FText = Text;
  // Rows added from now on would read another line than the kept one.
  Seal();
}

int TFormatter::FitChars(int X, const std::string& S) const {
  return FitRange(X, S.data(), S.data() + S.size());
}

int TFormatter::FitRange(int X, const char* First, const char* Last) const {
  int count = 0;
  for (const char* c = First; c != Last; ++c) {
    // The cast keeps characters above 127 from reaching CharWidth as negative values.
    const int w = FCanvas->CharWidth(static_cast<unsigned char>(*c));
    // A character that ends exactly at the limit still fits. With X 5, right margin 5, Right 40
    // and widths of 10, the sums are 20, 30, 40 and 50, so 3 characters fit.
    if (X + w + FRightMargin > FRect.Right)
      break;
    ++count;
    X += w;
  }
  return count;
}

int TFormatter::FitAtLeastOne(int X, const char* First, const char* Last) const {
  const int n = FitRange(X, First, Last);
  return n > 0 ? n : 1;
}

void TFormatter::FormatNoWrap(const std::string& S, int LineIndex) {
  if (S.empty())
    AddLine(LineIndex, 0, 0);
  else
    AddLine(LineIndex, 1, static_cast<int>(S.size()));
}

void TFormatter::FormatCharWrap(const std::string& S, int LineIndex) {
  const int length = static_cast<int>(S.size());
  int start = 1;
  while (start <= length) {
    // At least one character per row keeps start moving. Seven characters at three per row give
    // rows 1-3, 4-6 and 7-7.
    const int n = FitAtLeastOne(FLeftMargin, S.data() + start - 1, S.data() + length);
    AddLine(LineIndex, start, start + n - 1);
    start += n;
  }
}

// The rest of the line still to place is always a tail of S, so it is kept as an index.
void TFormatter::FormatWordWrap(const std::string& S, int LineIndex) {
  // The open row is start..end, empty while start > end, and restPos is the 0-based index of the
  // first character not yet placed. With no margins and room for 6 equal characters, "ab cdefghij"
  // first takes "ab ", then fills up with "cde" and closes row 1-6; "fghij" then makes row 7-11.
  const size_t length = S.size();
  int x = FLeftMargin;
  int start = 1;
  int end = 0;
  size_t restPos = 0;
  bool last = false;
  while (!last) {
    size_t wordPos = restPos;
    size_t wordLen;
    const size_t space = S.find(' ', restPos);
    if (space != std::string::npos) {
      // A word includes the space after it, so the space counts in its width and no character is
      // lost between rows.
      wordLen = space + 1 - restPos;
    } else {
      wordLen = length - restPos;
      last = true;
    }
    restPos += wordLen;
    const int w = FCanvas->TextWidth(S.substr(wordPos, wordLen));
    if (x + w + FRightMargin <= FRect.Right) {
      end += static_cast<int>(wordLen);
      x += w;
      continue;
    }
    // Only a word too wide for a full row is split, filling what is left of the open row. Others
    // move whole to the next row. An empty open row must take one character, or the loop would
    // never advance.
    if (FLeftMargin + w + FRightMargin > FRect.Right) {
      const char* first = S.data() + wordPos;
      const char* stop = first + wordLen;
      const size_t n = static_cast<size_t>(start > end ? FitAtLeastOne(x, first, stop)
                                                       : FitRange(x, first, stop));
      end += static_cast<int>(n);
      wordPos += n;
    }
    AddLine(LineIndex, start, end);
    start = end + 1;
    x = FLeftMargin;
    restPos = wordPos;
    // The word that did not fit is read again from wordPos, so last, perhaps already set for it,
    // has to be worked out anew.
    last = restPos >= length;
  }
  if (start <= end)
    AddLine(LineIndex, start, end);
}

void TFormatter::FormatLine(const std::string& S, int LineIndex, TFormatMode Mode) {
  // An empty line goes here in every mode, since the wrapping loops would give it no row.
  if (S.empty() || Mode == fmNoWrap)
    FormatNoWrap(S, LineIndex);
  else if (Mode == fmCharWrap)
    FormatCharWrap(S, LineIndex);
  else if (Mode == fmWordWrap)
    FormatWordWrap(S, LineIndex);
}

void TFormatter::Format(TFormatMode Mode) {
  if (FLines->Count() == 0)
    return;
  Clear();
  for (int i = 0; i < FLines->Count(); ++i)
    FormatLine(FLines->Get(i), i, Mode);
  FLineCount = FLines->Count();
  FMode = Mode;
}

// Blocks First .. Last - 1 of Prev, their lines shifted by Shift. Their row counts come from
// Prev's row starts, so that the blocks themselves are not read.
void TFormatter::TakeOver(const TFormatter& Prev, int First, int Last, int Shift) {
  for (size_t b = static_cast<size_t>(First); b < static_cast<size_t>(Last); ++b) {
    FRowStarts.push_back(FRowStarts.back() + Prev.FRowStarts[b + 1] - Prev.FRowStarts[b]);
    FBlocks.push_back(Prev.FBlocks[b]);
    // Rows count their lines from the base, so moving the base renumbers them without touching the
    // shared block.
    FBlockBase.push_back(Prev.FBlockBase[b] + Shift);
  }
}

// The blocks wholly before the changed lines and those wholly after them are taken over; the
// lines of the blocks between are formatted again.
void TFormatter::FormatChanged(const TFormatter& Prev, int Head, int Tail, TFormatMode Mode) {
  if (FLines->Count() == 0)
    return;
  // Prev must be another object, as its blocks are read after this call.
  Clear();
  const int count = FLines->Count();
  const int shift = count - Prev.FLineCount;
  const int blocks = static_cast<int>(Prev.FBlocks.size());
  const auto endLine = [&Prev, blocks](int B) {
    return B + 1 < blocks ? Prev.FBlockBase[static_cast<size_t>(B) + 1] : Prev.FLineCount;
  };
  int head = 0;
  while (head < blocks && endLine(head) <= Head)
    ++head;
  int tail = blocks;
  // Stopping at head keeps a block from being taken over twice when nothing changed.
  while (tail > head && Prev.FBlockBase[static_cast<size_t>(tail) - 1] >= Prev.FLineCount - Tail)
    --tail;
  FBlocks.reserve(Prev.FBlocks.size() + 2);
  FBlockBase.reserve(Prev.FBlocks.size() + 2);
  FRowStarts.reserve(Prev.FBlocks.size() + 3);
  TakeOver(Prev, 0, head, 0);
  const int firstLine =
      head < blocks ? Prev.FBlockBase[static_cast<size_t>(head)] : Prev.FLineCount;
  const int lastLine =
      (tail < blocks ? Prev.FBlockBase[static_cast<size_t>(tail)] : Prev.FLineCount) + shift;
  Seal();
  for (int i = firstLine; i < lastLine; ++i)
    FormatLine(FLines->Get(i), i, Mode);
  TakeOver(Prev, tail, blocks, shift);
  Seal();
  FLineCount = count;
  FMode = Mode;
}

bool TFormatter::SameText(int Row, const TFormatter& Other, int OtherRow) const {
  const int b = BlockOfRow(Row);
  const int other = Other.BlockOfRow(OtherRow);
  const bool taken = FBlocks[static_cast<size_t>(b)] == Other.FBlocks[static_cast<size_t>(other)] &&
                     Row - FRowStarts[b] == OtherRow - Other.FRowStarts[other];
  return taken || RowText(Row) == Other.RowText(OtherRow);
}

bool TFormatter::SamePlace(int Row, const TFormatter& Other, int OtherRow) const {
  // The end is not compared: CompareWith asks this only after SameText, and equal text from the
  // same start ends at the same position.
  return RowLine(Row) == Other.RowLine(OtherRow) && RowStart(Row) == Other.RowStart(OtherRow);
}

void TFormatter::CompareWith(const TFormatter& Old, int& First, int& Last, int& FirstMoved,
                             int& LastMoved) const {
  const int n = Count();
  const int o = Old.Count();
  const int common = std::min(n, o);
  const size_t blocks = FBlocks.size();
  const size_t oldBlocks = Old.FBlocks.size();
  // Blocks both hold at the same rows from the same line show the same.
  size_t front = 0;
  while (front < blocks && front < oldBlocks && FBlocks[front] == Old.FBlocks[front] &&
         FBlockBase[front] == Old.FBlockBase[front])
    ++front;
  const int start = FRowStarts[front];
  FirstMoved = start;
  while (FirstMoved < common && SameText(FirstMoved, Old, FirstMoved) &&
         SamePlace(FirstMoved, Old, FirstMoved))
    ++FirstMoved;
  // Rows that have not moved also have the same text, so First is never below FirstMoved and the
  // scan can go on from there.
  First = FirstMoved;
  while (First < common && SameText(First, Old, First))
    ++First;

  Last = n - 1;
  LastMoved = n - 1;
  // With more rows than Old, the last row has no counterpart there, so both ranges run to the end.
  if (n > o)
    return;
  size_t backText = 0;
  size_t backPlace = 0;
  // Blocks are matched from the back only when the row counts agree, because rows are compared at
  // equal indexes.
  if (n == o) {
    while (backText < blocks - front && backText < oldBlocks - front &&
           FBlocks[blocks - 1 - backText] == Old.FBlocks[oldBlocks - 1 - backText] &&
           FRowStarts[blocks - 1 - backText] == Old.FRowStarts[oldBlocks - 1 - backText]) {
      // backPlace grows only in step with backText, so it covers an unbroken run of blocks at the
      // end whose lines also kept their numbers.
      if (backPlace == backText &&
          FBlockBase[blocks - 1 - backText] == Old.FBlockBase[oldBlocks - 1 - backText])
        ++backPlace;
      ++backText;
    }
  }
  Last = FRowStarts[blocks - backText] - 1;
  while (Last >= First && SameText(Last, Old, Last))
    --Last;
  // When First reached the end no text differs, and Last still points at a matching row.
  if (First >= n)
    Last = -1;
  if (o > n) {
    LastMoved = o - 1;
    return;
  }
  LastMoved = FRowStarts[blocks - backPlace] - 1;
  while (LastMoved >= FirstMoved && SameText(LastMoved, Old, LastMoved) &&
         SamePlace(LastMoved, Old, LastMoved))
    --LastMoved;
  if (FirstMoved >= n)
    LastMoved = -1;
}
