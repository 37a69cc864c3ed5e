// Painting: the band of rows to redraw, the colour of every character and the paint events.
#include "ColorMem.h"

#include "Finally.h"

#include <QPaintEvent>
#include <QPainter>

void TColorMemo::paintEvent(QPaintEvent* Event) {
  QPainter window(viewport());
  const QRect area = Event->rect();
  FitBackBuffer();
  const QRect& caretDirty = FSystemCaret.Dirty();
  // A paint asked for by the caret alone shows what was last painted, without painting again.
  if (caretDirty.isNull() || !caretDirty.contains(area)) {
    FInPaint = true;
    QPainter back(&FBackBuffer);
    FCanvas->BindPainter(&back);
    TryFinally([&] { Paint(); },
               [&] {
                 FCanvas->BindPainter(nullptr);
                 FInPaint = false;
               });
  }
  window.drawImage(area, FBackBuffer, area);
  FSystemCaret.Draw(window, FBackBuffer);
}

// The window keeps its pixels where a paint draws nothing, so a new size keeps the old picture.
void TColorMemo::FitBackBuffer() {
  const QSize size = viewport()->size();
  if (FBackBuffer.size() == size)
    return;
  QImage image(size, QImage::Format_RGB32);
  image.fill(ToQColor(FColor));
  if (!FBackBuffer.isNull()) {
    QPainter p(&image);
    p.drawImage(0, 0, FBackBuffer);
  }
  FBackBuffer = image;
}

void TColorMemo::Paint() {
  if (Has(msFormatPending))
    FormatLines();
  if (Has(msScrollRangePending))
    UpdateScrollRanges();
  if (Has(msScrollResetPending))
    ResetScrollPos();
  if (FUpdateCount != 0)
    return;
  CalcPaintRange();
  SaveModifyState();
  if (OnStartPaint)
    OnStartPaint(this);

  const int offset = PaintOffset();
  const TRect clip = Rect(offset, 0, offset + ClientWidth(), ClientHeight());
  QPainter* windowPainter = FCanvas->Painter();
  // Only the part of the band that lands in the window is held: a long line would otherwise ask
  // for a bitmap of its whole width.
  const int width = std::min(FPaintRect.Width() - offset, ClientWidth());
  if (!FPaintRect.IsEmpty() && width > 0) {
    QImage band(width, FPaintRect.Height(), QImage::Format_RGB32);
    {
      QPainter bandPainter(&band);
      bandPainter.translate(-offset, 0);
      FCanvas->BindPainter(&bandPainter);
      FCanvas->FillRect(FPaintRect, FColor);
      DrawRows(clip);
    }
    FCanvas->BindPainter(windowPainter);
    if (windowPainter != nullptr)
      windowPainter->drawImage(QPoint(0, FPaintTop), band);
  } else if (!FPaintRect.IsEmpty()) {
    // Nothing lands in the window, but the owner still hears of every character.
    FCanvas->BindPainter(nullptr);
    DrawRows(clip);
    FCanvas->BindPainter(windowPainter);
  }

  if (OnEndPaint)
    OnEndPaint(this);
}

void TColorMemo::DrawRows(const TRect& Clip) {
  const int h = FCanvas->TextHeight("Test");
  const bool enabled = isEnabled();
  const bool showSelection = HasFocus() || !FHideSelection;
  int y = FPaintFromTop ? 2 : 0;
  std::vector<TCanvas::TCell>& cells = FRowCells;
  for (int r = FPaintFirstRow; r <= FPaintLastRow; ++r) {
    const std::string text = GetRowText(r);
    cells.clear();
    int x = 2;
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char ch = static_cast<unsigned char>(text[i]);
      const int w = FCanvas->CharWidth(ch);
      if (x + w + 2 > FPaintRect.Width())
        break;
      const int col = static_cast<int>(i) + 1;
      const bool selected = IsSelected(r, col);
      const TSymbolColor* pair = FTextColor.get();
      if (!enabled)
        pair = FDisableColor.get();
      else if (selected && showSelection)
        pair = FSelectColor.get();
      TColor textColor = pair->TextColor();
      TColor backColor = pair->BackColor();
      if (OnGetSymbolColor) {
        int line = 0;
        int pos = 1;
        RowColToLineChar(r, col, line, pos);
        OnGetSymbolColor(this, ch, line, pos, selected, textColor, backColor);
      }
      if (FFastPaths)
        cells.push_back({ch, textColor, backColor});
      else
        FCanvas->DrawChar(x, y, ch, Clip, textColor, backColor);
      x += w;
    }
    FCanvas->DrawCells(2, y, cells, Clip);
    y += h;
  }
}

int TColorMemo::PaintOffset() {
  return FScrollBars == ssHorizontal || FScrollBars == ssBoth ? HorzOffset() : 0;
}

// Every row shows elsewhere after a scroll, a new shift or width of the text or a new client
// area, whatever rows changed.
bool TColorMemo::ViewMoved() {
  const TPaintedView view{FScroll.VertPos - FScroll.VertMin, PaintOffset(), PaintWidth(),
                          ClientRect()};
  const bool moved = view.TopRow != FPaintedView.TopRow || view.Offset != FPaintedView.Offset ||
                     view.Width != FPaintedView.Width || view.Client != FPaintedView.Client;
  FPaintedView = view;
  return moved;
}

// The rows of the selection and of the painted one join the band when the selection changed
// along with the text.
void TColorMemo::WidenToSelection(int First, int Last) {
  const int rows[] = {FSelStartRow, FSelEndRow, FModifyState.SelStartRow, FModifyState.SelEndRow};
  if (Place().SameSelection(FModifyState))
    return;
  int lo = -1;
  int hi = -1;
  for (const int r : rows) {
    if (r < 0)
      continue;
    lo = lo < 0 ? r : std::min(lo, r);
    hi = std::max(hi, r);
  }
  if (lo < 0)
    return;
  FPaintFirstRow = std::min(FPaintFirstRow, std::max(First, lo));
  FPaintLastRow = std::max(FPaintLastRow, std::min(Last, hi));
}

void TColorMemo::CalcPaintRange() {
  const int h = FCanvas->TextHeight("Test");
  MeasureLines();
  const int first = FScroll.VertPos - FScroll.VertMin;
  const int last = first + FVisibleRows - 1;
  FPaintFirstRow = first;
  FPaintLastRow = last;
  const bool viewMoved = ViewMoved();
  if (Has(msPartialPaint) && !Has(msFullRepaint) && !viewMoved) {
    // The moved rows hold the changed ones and also those shown from another line or position,
    // or uncovered by rows that are gone.
    if (FMovedRowsKnown) {
      FPaintFirstRow = std::max(first, FFirstMovedRow);
      FPaintLastRow = std::min(last, FLastMovedRow);
      WidenToSelection(first, last);
    } else if (HasSelection()) {
      int firstRow, lastRow, firstCol, lastCol;
      GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
      const int lo =
          std::min({firstRow, lastRow, FModifyState.SelStartRow, FModifyState.SelEndRow});
      const int hi =
          std::max({firstRow, lastRow, FModifyState.SelStartRow, FModifyState.SelEndRow});
      FPaintFirstRow = std::max(first, lo);
      FPaintLastRow = std::min(last, hi);
    }
  }
  FPaintRect = Rect(0, 0, PaintWidth(), (FPaintLastRow - FPaintFirstRow + 1) * h);
  FPaintFromTop = FPaintFirstRow == first;
  if (FPaintFromTop)
    FPaintRect.Bottom += 2;
  FPaintToBottom = FPaintLastRow == last;
  if (FPaintToBottom)
    FPaintRect.Bottom = ClientHeight();
  FPaintTop = FPaintFromTop ? 0 : 2 + (FPaintFirstRow - first) * h;
  FChangedRowsKnown = false;
  FMovedRowsKnown = false;
  Exclude(msFullRepaint);
}
