// Layout and view metrics: the relayout with its changed rows, the text metrics and the scroll
// state with the bars that show it.
#include "ColorMem.h"

#include "Finally.h"

#include <algorithm>

void TColorMemo::FormatLines() {
  if (!FFormatter)
    FFormatter = NewFormatter();
  // The layout last painted is what the new one is compared with.
  std::shared_ptr<TFormatter> replaced = std::move(FFormatter);
  const TFormatter* old = FModifyState.Formatter ? FModifyState.Formatter.get() : replaced.get();
  FFormatter = NewFormatter();

  TFormatMode mode = fmCharWrap;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
    mode = fmNoWrap;
  else if (FWordWrap)
    mode = fmWordWrap;
  // Only the lines changed since the replaced layout was made need formatting, as long as the
  // mode is the one it was made with, and so are the width and the font where rows wrap.
  const bool sameMeasure = replaced->ClientRect() == FFormatter->ClientRect() &&
                           FLayoutFontChangeCount == FCanvas->FontChangeCount();
  int head = 0;
  int tail = 0;
  if (FFastPaths && FLayoutReusable && replaced->Mode() == mode &&
      (sameMeasure || mode == fmNoWrap) && FLines->UnchangedSince(FLayoutChangeCount, head, tail)) {
    UnchangedLines(FLayoutChangeCount, FLayoutLineCount, head, tail);
    FFormatter->FormatChanged(*replaced, head, tail, mode);
  } else {
    FFormatter->Format(mode);
  }
  // The rows read their texts from a copy of the lines, which blocks of lines unchanged since
  // share, so that the layout keeps its texts while the lines change on.
  FFormatter->KeepText(CurrentLines());
  FLayoutChangeCount = FLines->ChangeCount();
  FLayoutFontChangeCount = FCanvas->FontChangeCount();
  FLayoutLineCount = FLines->Count();
  FLayoutReusable = true;

  int first = 0;
  int last = -1;
  int firstMoved = 0;
  int lastMoved = -1;
  if (FFastPaths)
    FFormatter->CompareWith(*old, first, last, firstMoved, lastMoved);
  else
    CompareEveryRow(*old, first, last, firstMoved, lastMoved);
  FFirstChangedRow = first;
  FLastChangedRow = last;
  FChangedRowsKnown = last >= 0;
  FFirstMovedRow = firstMoved;
  FLastMovedRow = lastMoved;
  FMovedRowsKnown = lastMoved >= 0;
  replaced.reset();

  MeasureLines();
  Exclude(msFormatPending);
}

// Every row against the row of the same index in the older layout.
void TColorMemo::CompareEveryRow(const TFormatter& Old, int& First, int& Last, int& FirstMoved,
                                 int& LastMoved) const {
  for (int r = 0; r < FFormatter->Count(); ++r) {
    const bool sameText = r < Old.Count() && FFormatter->SameText(r, Old, r);
    if (sameText) {
      if (Last == -1)
        First = r + 1;
    } else {
      Last = r;
    }
    if (sameText && FFormatter->SamePlace(r, Old, r)) {
      if (LastMoved == -1)
        FirstMoved = r + 1;
    } else {
      LastMoved = r;
    }
  }
  // Rows the layout no longer has leave their place on screen empty.
  if (Old.Count() > FFormatter->Count())
    LastMoved = Old.Count() - 1;
}

void TColorMemo::MeasureLines() {
  const int clientWidth = ClientWidth();
  const int clientHeight = ClientHeight();
  FTextWidth = clientWidth;
  FHorzStep = 0;
  FHorzRange = 0;

  FVisibleRows = 0;
  FPageRows = 0;
  const int h = FCanvas->TextHeight("Test");
  if (h > 0) {
    int b = 4;
    int t = TopRow();
    while (true) {
      b += h;
      if (b > clientHeight)
        break;
      ++FPageRows;
      if (t < RowCount())
        ++FVisibleRows;
      ++t;
    }
  }

  if (FScrollBars == ssVertical || FLines->Count() == 0)
    return;

  const std::vector<int>& widths = LineWidths();
  const int widest = FWidestLine;
  FTextWidth = widest >= 0 ? widths[static_cast<size_t>(widest)] : 4;
  if (widest < 0)
    return;

  const std::string& line = FLines->Get(widest);
  int x = 2;
  FHorzPageChars = 0;
  for (const char c : line) {
    const int w = FCanvas->CharWidth(static_cast<unsigned char>(c));
    if (x + w + 2 > clientWidth)
      break;
    ++FHorzPageChars;
    x += w;
  }
  FHorzRange = static_cast<int>(line.size()) - FHorzPageChars;
  if (FHorzRange > 0)
    FHorzStep = static_cast<double>(FTextWidth - clientWidth) / FHorzRange;
}

namespace {

// The first of the widest lines wider than 4 pixels, or -1.
int WidestOf(const std::vector<int>& Widths, size_t First, size_t Last, int Than) {
  int widest = -1;
  for (size_t i = First; i < Last; ++i) {
    if (Widths[i] > Than) {
      Than = Widths[i];
      widest = static_cast<int>(i);
    }
  }
  return widest;
}

} // namespace

const std::vector<int>& TColorMemo::LineWidths() {
  int head = 0;
  int tail = 0;
  const bool incremental =
      FLineWidthsValid && FLineWidthsFontChangeCount == FCanvas->FontChangeCount();
  if (incremental) {
    if (FLineWidthsChangeCount == FLines->ChangeCount())
      return FLineWidths;
    UnchangedLines(FLineWidthsChangeCount, static_cast<int>(FLineWidths.size()), head, tail);
  }
  const int oldCount = static_cast<int>(FLineWidths.size());
  if (incremental)
    for (int i = head; i < oldCount - tail; ++i)
      CountWidth(FLineWidths[static_cast<size_t>(i)], -1);
  else
    FWidthCounts.clear();
  std::vector<int> middle;
  middle.reserve(static_cast<size_t>(FLines->Count() - tail - head));
  for (int i = head; i < FLines->Count() - tail; ++i) {
    middle.push_back(FCanvas->TextWidth(FLines->Get(i)));
    CountWidth(middle.back(), 1);
  }
  ReplaceMiddle(FLineWidths, head, tail, std::move(middle));
  FLineWidthsChangeCount = FLines->ChangeCount();
  FLineWidthsFontChangeCount = FCanvas->FontChangeCount();
  FLineWidthsValid = true;
  FollowWidestLine(incremental, head, tail, oldCount);
  return FLineWidths;
}

void TColorMemo::CountWidth(int Width, int Change) {
  auto found = FWidthCounts.try_emplace(Width, 0).first;
  found->second += Change;
  if (found->second == 0)
    FWidthCounts.erase(found);
}

void TColorMemo::FollowWidestLine(bool Incremental, int Head, int Tail, int OldCount) {
  if (FFastPaths && Incremental)
    FollowWidestLineInChanges(Head, Tail, OldCount);
  else
    FWidestLine = WidestOf(FLineWidths, 0, FLineWidths.size(), 4);
}

// The widest line is found again among the changed lines only, unless it was one of them; then
// the count of lines by width tells how wide the widest is, and the first that wide is sought.
void TColorMemo::FollowWidestLineInChanges(int Head, int Tail, int OldCount) {
  const int w = FWidestLine;
  if (w >= Head && w < OldCount - Tail) {
    const int widest = FWidthCounts.empty() ? 0 : FWidthCounts.rbegin()->first;
    const auto first = std::find(FLineWidths.begin(), FLineWidths.end(), widest);
    FWidestLine = widest > 4 ? static_cast<int>(first - FLineWidths.begin()) : -1;
    return;
  }
  const size_t middleEnd = FLineWidths.size() - static_cast<size_t>(Tail);
  if (w < 0) {
    FWidestLine = WidestOf(FLineWidths, static_cast<size_t>(Head), middleEnd, 4);
  } else if (w < Head) {
    const int wider = WidestOf(FLineWidths, static_cast<size_t>(Head), middleEnd,
                               FLineWidths[static_cast<size_t>(w)]);
    FWidestLine = wider >= 0 ? wider : w;
  } else {
    // A line after the changed ones loses to a changed line as wide as itself.
    const int moved = w + static_cast<int>(FLineWidths.size()) - OldCount;
    const int wider = WidestOf(FLineWidths, static_cast<size_t>(Head), middleEnd,
                               FLineWidths[static_cast<size_t>(moved)] - 1);
    FWidestLine = wider >= 0 ? wider : moved;
  }
}

int TColorMemo::PaintWidth() const {
  const int clientWidth = ClientWidth();
  return clientWidth < FTextWidth ? FTextWidth + 5 : clientWidth;
}

int TColorMemo::HorzOffset() {
  if (Has(msFormatPending))
    FormatLines();
  const int clientWidth = ClientWidth();
  if (FTextWidth < clientWidth)
    return 0;
  int o = static_cast<int>((FScroll.HorzPos - FScroll.HorzMin) * FHorzStep + 0.5);
  if (o > PaintWidth() - clientWidth)
    o = PaintWidth() - clientWidth;
  return o;
}

int TColorMemo::TopRow() const {
  return FLines->Count() > 0 ? FScroll.VertPos - FScroll.VertMin : -1;
}

void TColorMemo::UpdateScrollRanges() {
  if (Has(msFormatPending))
    FormatLines();
  const TRect before = ClientRect();

  FScroll.VertMin = 1;
  const int rows = RowCount();
  if (rows > FPageRows) {
    if (FVisibleRows < FPageRows) {
      FVisibleRows = FPageRows;
      Include(msFullRepaint);
    }
    FScroll.VertMax = rows - FVisibleRows + 1;
  } else {
    FScroll.VertMax = 1;
  }

  if (FScrollBars == ssVertical || FScrollBars == ssBoth)
    SetBarRangePage(Qt::Vertical, FScroll.VertMin, rows, FPageRows);
  else
    SetBarRange(Qt::Vertical, 1, 1);

  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
    FScroll.HorzMin = 1;
    FScroll.HorzMax = ClientWidth() < FTextWidth ? FHorzRange + 2 : FScroll.HorzMin;
    SetBarRangePage(Qt::Horizontal, FScroll.HorzMin, FHorzPageChars + FHorzRange, FHorzPageChars);
  } else {
    SetBarRange(Qt::Horizontal, 1, 1);
  }

  Exclude(msScrollRangePending);
  ApplyScrollPos();

  if (ClientRect() != before) {
    FollowClientSize();
    Include(msFullRepaint);
    RepaintNow();
  }
}

// A bar that came or went changed the client area: the rows and the scroll metrics must follow
// its width, or rows run under the bar and the end of the widest line is out of reach. The bars
// depend on the width in one direction only, so a few rounds settle them.
void TColorMemo::FollowClientSize() {
  if (FFollowingClientSize)
    return;
  FFollowingClientSize = true;
  TryFinally(
      [&] {
        TRect measured;
        for (int round = 0; round < 3 && ClientRect() != measured; ++round) {
          measured = ClientRect();
          RelayoutKeepingCaret(false);
        }
      },
      [&] { FFollowingClientSize = false; });
}

void TColorMemo::ApplyScrollPos() {
  if (Has(msScrollRangePending))
    UpdateScrollRanges();
  FScroll.VertPos = std::max(FScroll.VertPos, FScroll.VertMin);
  FScroll.VertPos = std::min(FScroll.VertPos, FScroll.VertMax);
  FScroll.HorzPos = std::max(FScroll.HorzPos, FScroll.HorzMin);
  FScroll.HorzPos = std::min(FScroll.HorzPos, FScroll.HorzMax);
  SetBarPos(Qt::Vertical, FScroll.VertPos);
  SetBarPos(Qt::Horizontal, FScroll.HorzPos);
  Exclude(msScrollResetPending);
}

void TColorMemo::ResetScrollPos() {
  FScroll.VertPos = 1;
  FScroll.HorzPos = 1;
  ApplyScrollPos();
}
