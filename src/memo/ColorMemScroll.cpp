// Scrolling: the scroll messages, the standard bars that follow the memo's own scroll state, and
// the operations that bring the caret into view.
#include "ColorMem.h"

#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// A click in the page area moves this many rows or units, not a page.
constexpr int PageScrollStep = 3;

} // namespace

QScrollBar* TColorMemo::Bar(Qt::Orientation Orientation) const {
  return Orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
}

// The bars are only a view of FScroll: their own moves are answered as scroll messages and the
// bar is then set from FScroll. The thumb counts only when it is let go.
void TColorMemo::ConnectScrollBar(QScrollBar* Bar, Qt::Orientation Orientation) {
  Bar->setTracking(false);
  Bar->setSingleStep(1);
  connect(Bar, &QScrollBar::actionTriggered, this,
          [this, Orientation](int Action) { ScrollBarAction(Orientation, Action); });
  connect(Bar, &QScrollBar::sliderReleased, this,
          [this, Orientation] { ScrollBarReleased(Orientation); });
}

void TColorMemo::ScrollBarAction(Qt::Orientation Orientation, int Action) {
  QScrollBar* bar = Bar(Orientation);
  int code = -1;
  switch (Action) {
  case QAbstractSlider::SliderSingleStepSub:
    code = SB_LINEUP;
    break;
  case QAbstractSlider::SliderSingleStepAdd:
    code = SB_LINEDOWN;
    break;
  case QAbstractSlider::SliderPageStepSub:
    code = SB_PAGEUP;
    break;
  case QAbstractSlider::SliderPageStepAdd:
    code = SB_PAGEDOWN;
    break;
  default:
    break;
  }
  if (code >= 0) {
    if (Orientation == Qt::Vertical)
      WMVScroll(code, 0);
    else
      WMHScroll(code, 0);
  } else if (bar->isSliderDown()) {
    return;
  }
  // The bar applies its own idea of the action after this; it must be ours.
  bar->setSliderPosition(Orientation == Qt::Vertical ? FScroll.VertPos : FScroll.HorzPos);
}

void TColorMemo::ScrollBarReleased(Qt::Orientation Orientation) {
  const int pos = Bar(Orientation)->sliderPosition();
  if (Orientation == Qt::Vertical)
    WMVScroll(SB_THUMBPOSITION, pos);
  else
    WMHScroll(SB_THUMBPOSITION, pos);
  Bar(Orientation)
      ->setSliderPosition(Orientation == Qt::Vertical ? FScroll.VertPos : FScroll.HorzPos);
}

void TColorMemo::SetBarRangePage(Qt::Orientation Orientation, int Min, int Max, int Page) {
  QScrollBar* bar = Bar(Orientation);
  const int top = std::max(Min, Max - Page + 1);
  const bool show = top > Min;
  bar->setRange(Min, top);
  bar->setPageStep(std::max(Page, 1));
  const Qt::ScrollBarPolicy policy = show ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (Orientation == Qt::Vertical)
    setVerticalScrollBarPolicy(policy);
  else
    setHorizontalScrollBarPolicy(policy);
}

void TColorMemo::SetBarRange(Qt::Orientation Orientation, int Min, int Max) {
  QScrollBar* bar = Bar(Orientation);
  bar->setRange(Min, Max);
  const Qt::ScrollBarPolicy policy = Max > Min ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (Orientation == Qt::Vertical)
    setVerticalScrollBarPolicy(policy);
  else
    setHorizontalScrollBarPolicy(policy);
}

void TColorMemo::SetBarPos(Qt::Orientation Orientation, int Pos) {
  Bar(Orientation)->setValue(Pos);
}

void TColorMemo::ApplyVertical() {
  SetBarPos(Qt::Vertical, FScroll.VertPos);
  Include(msFullRepaint);
  RepaintNow();
  UpdateCaretY();
}

void TColorMemo::ApplyHorizontal() {
  SetBarPos(Qt::Horizontal, FScroll.HorzPos);
  Include(msFullRepaint);
  RepaintNow();
  UpdateCaretX();
}

void TColorMemo::WMVScroll(int Code, int Pos) {
  TMemoScroll& s = FScroll;
  switch (Code) {
  case SB_LINEUP:
    if (s.VertPos > s.VertMin) {
      --s.VertPos;
      ApplyVertical();
    }
    break;
  case SB_LINEDOWN:
    if (s.VertPos < s.VertMax) {
      ++s.VertPos;
      ApplyVertical();
    }
    break;
  case SB_PAGEUP:
    s.VertPos = std::max(s.VertPos - PageScrollStep, s.VertMin);
    ApplyVertical();
    break;
  case SB_PAGEDOWN:
    s.VertPos = std::min(s.VertPos + PageScrollStep, s.VertMax);
    ApplyVertical();
    break;
  case SB_THUMBPOSITION:
    s.VertPos = Pos;
    ApplyVertical();
    break;
  default:
    break;
  }
}

void TColorMemo::WMHScroll(int Code, int Pos) {
  TMemoScroll& s = FScroll;
  switch (Code) {
  case SB_LINELEFT:
    if (s.HorzPos > s.HorzMin) {
      --s.HorzPos;
      ApplyHorizontal();
    }
    break;
  case SB_LINERIGHT:
    if (s.HorzPos < s.HorzMax) {
      ++s.HorzPos;
      ApplyHorizontal();
    }
    break;
  case SB_PAGELEFT:
    s.HorzPos = std::max(s.HorzPos - PageScrollStep, s.HorzMin);
    ApplyHorizontal();
    break;
  case SB_PAGERIGHT:
    s.HorzPos = std::min(s.HorzPos + PageScrollStep, s.HorzMax);
    ApplyHorizontal();
    break;
  case SB_THUMBPOSITION:
    s.HorzPos = Pos;
    ApplyHorizontal();
    break;
  default:
    break;
  }
}

void TColorMemo::VScrollTo(int Pos) {
  Pos = std::min(std::max(Pos, FScroll.VertMin), FScroll.VertMax);
  WMVScroll(SB_THUMBPOSITION, Pos);
}

void TColorMemo::HScrollTo(int Pos) {
  Pos = std::min(std::max(Pos, FScroll.HorzMin), FScroll.HorzMax);
  WMHScroll(SB_THUMBPOSITION, Pos);
}

bool TColorMemo::IsCaretXVisible() const {
  return FCaretX > 1 && FCaretX <= ClientWidth() - 2;
}

void TColorMemo::ScrollCaretIntoView() {
  if (FLines->Count() == 0)
    return;
  if (!IsCaretRowVisible())
    VScrollTo(FScroll.VertMin + FCaretRow);
  if (IsCaretXVisible())
    return;
  int target;
  if (FCaretX < 2) {
    const int d = 2 - FCaretX;
    target = FHorzStep > 0 ? FScroll.HorzPos - static_cast<int>(d / FHorzStep + 0.5) - 3
                           : FScroll.HorzMin;
  } else {
    const int d = FCaretX - ClientWidth() + 2;
    target = FHorzStep > 0 ? FScroll.HorzPos + static_cast<int>(d / FHorzStep + 0.5) + 3
                           : FScroll.HorzMax;
  }
  HScrollTo(target);
}

void TColorMemo::ScrollToLeft() {
  if (FLines->Count() == 0)
    return;
  if (FScroll.HorzPos > FScroll.HorzMin)
    HScrollTo(FScroll.HorzMin);
}

// Finds the first position that shows the whole caret row; the view only moves right.
void TColorMemo::ScrollToRowEnd() {
  if (FLines->Count() == 0)
    return;
  const int w = FCanvas->TextWidth(GetRowText(FCaretRow));
  const int remembered = FScroll.HorzPos;
  int p = FScroll.HorzMin;
  for (;; ++p) {
    FScroll.HorzPos = p;
    if (HorzOffset() + ClientWidth() >= w + 4 || p >= FScroll.HorzMax)
      break;
  }
  FScroll.HorzPos = remembered;
  if (remembered < p)
    HScrollTo(p);
}

void TColorMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars)
    return;
  FScrollBars = Value;
  Reformat(true);
}

// A resize or move of the memo itself; the viewport resizing because a bar came or went is not.
void TColorMemo::WMWindowPosChanged() {
  if (!FDestroying)
    RelayoutKeepingCaret(false);
}

void TColorMemo::RelayoutKeepingCaret(bool ResetScroll) {
  int line = 0;
  int pos = 1;
  RowColToLineChar(FCaretRow, FCaretCol, line, pos);
  FormatLines();
  UpdateScrollRanges();
  LineCharToRowCol(line, pos, FCaretRow, FCaretCol);
  KeepInLayout();
  if (ResetScroll)
    ResetScrollPos();
  UpdateCaretY();
  UpdateCaretX();
}

bool TColorMemo::event(QEvent* Event) {
  const bool result = QAbstractScrollArea::event(Event);
  if (Event->type() == QEvent::Resize || Event->type() == QEvent::Move)
    WMWindowPosChanged();
  return result;
}

// A desktop user scrolls with the wheel: three rows a notch, as a click in the bar's page area.
void TColorMemo::wheelEvent(QWheelEvent* Event) {
  FWheelDelta += Event->angleDelta().y();
  const int notches = FWheelDelta / QWheelEvent::DefaultDeltasPerStep;
  FWheelDelta -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches != 0)
    VScrollTo(FScroll.VertPos - 3 * notches);
  Event->accept();
}
