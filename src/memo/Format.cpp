#include "Format.h"

#include "Errors.h"

#include <algorithm>

TFormatter::TFormatter(TStrings* ALines, TCanvas* ACanvas, const TRect& ARect, int ALeftMargin,
                       int ARightMargin)
    : FLines(ALines), FCanvas(ACanvas), FRect(ARect), FLeftMargin(ALeftMargin),
      FRightMargin(ARightMargin) {}

const TFormatLine& TFormatter::GetLine(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Index);
  return *FRows[static_cast<size_t>(Index)];
}

int TFormatter::FirstRowOf(int LineIndex) const {
  const auto row = std::lower_bound(FRows.begin(), FRows.end(), LineIndex,
                                    [](const std::shared_ptr<const TFormatLine>& Row, int Line) {
                                      return Row->LineIndex < Line;
                                    });
  return static_cast<int>(row - FRows.begin());
}

void TFormatter::Clear() {
  FRows.clear();
}

void TFormatter::AddLine(int LineIndex, int StartPos, int EndPos) {
  if (LineIndex < 0 || LineIndex > FLines->Count() - 1)
    return;
  const std::string& line = FLines->Get(LineIndex);
  TFormatLine row{LineIndex, StartPos, EndPos, {}};
  // A copy of a layout older than its lines may name positions the line no longer has.
  const int first = std::max(StartPos, 1);
  const int last = std::min(EndPos, static_cast<int>(line.size()));
  if (last >= first)
    row.Text = line.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
  FRows.push_back(std::make_shared<const TFormatLine>(std::move(row)));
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
  FRows.reserve(Source->FRows.size());
  for (const auto& row : Source->FRows)
    AddLine(row->LineIndex, row->StartPos, row->EndPos);
}

int TFormatter::FitChars(int X, const std::string& S) const {
  return FitRange(X, S.data(), S.data() + S.size());
}

int TFormatter::FitRange(int X, const char* First, const char* Last) const {
  int count = 0;
  for (const char* c = First; c != Last; ++c) {
    const int w = FCanvas->CharWidth(static_cast<unsigned char>(*c));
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
    const int n = FitAtLeastOne(FLeftMargin, S.data() + start - 1, S.data() + length);
    AddLine(LineIndex, start, start + n - 1);
    start += n;
  }
}

// The rest of the line still to place is always a tail of S, so it is kept as an index.
void TFormatter::FormatWordWrap(const std::string& S, int LineIndex) {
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
    last = restPos >= length;
  }
  if (start <= end)
    AddLine(LineIndex, start, end);
}

void TFormatter::FormatLine(const std::string& S, int LineIndex, TFormatMode Mode) {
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
  FRows.reserve(static_cast<size_t>(FLines->Count()));
  for (int i = 0; i < FLines->Count(); ++i)
    FormatLine(FLines->Get(i), i, Mode);
  FLineCount = FLines->Count();
  FMode = Mode;
}

void TFormatter::FormatChanged(const TFormatter& Prev, int Head, int Tail, TFormatMode Mode) {
  if (FLines->Count() == 0)
    return;
  Clear();
  const int count = FLines->Count();
  const int shift = count - Prev.FLineCount;
  const int headRows = Prev.FirstRowOf(Head);
  const int tailRows = Prev.Count() - Prev.FirstRowOf(Prev.FLineCount - Tail);
  FRows.reserve(static_cast<size_t>(std::max(Prev.Count() + shift, count)));
  FRows.insert(FRows.end(), Prev.FRows.begin(), Prev.FRows.begin() + headRows);
  for (int i = Head; i < count - Tail; ++i)
    FormatLine(FLines->Get(i), i, Mode);
  for (auto row = Prev.FRows.end() - tailRows; row != Prev.FRows.end(); ++row) {
    if (shift == 0)
      FRows.push_back(*row);
    else
      FRows.push_back(std::make_shared<const TFormatLine>(
          TFormatLine{(*row)->LineIndex + shift, (*row)->StartPos, (*row)->EndPos, (*row)->Text}));
  }
  FLineCount = count;
  FMode = Mode;
}

bool TFormatter::SameText(int Row, const TFormatter& Other, int OtherRow) const {
  const auto& mine = FRows[static_cast<size_t>(Row)];
  const auto& theirs = Other.FRows[static_cast<size_t>(OtherRow)];
  return mine == theirs || mine->Text == theirs->Text;
}

bool TFormatter::SamePlace(int Row, const TFormatter& Other, int OtherRow) const {
  const auto& mine = FRows[static_cast<size_t>(Row)];
  const auto& theirs = Other.FRows[static_cast<size_t>(OtherRow)];
  return mine->LineIndex == theirs->LineIndex && mine->StartPos == theirs->StartPos;
}
