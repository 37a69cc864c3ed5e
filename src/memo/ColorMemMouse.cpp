// The mouse: the caret and the selection with the left button, automatic scrolling past the
// edges, and the double-click word selection.
#include "ColorMem.h"

#include <QMenu>
#include <QMouseEvent>

namespace {

TShiftState ShiftOfMouse(const QMouseEvent& Event) {
  TShiftState shift = 0;
  if (Event.modifiers() & Qt::ShiftModifier)
    shift |= ssShift;
  if (Event.modifiers() & Qt::ControlModifier)
    shift |= ssCtrl;
  if (Event.modifiers() & Qt::AltModifier)
    shift |= ssAlt;
  return shift;
}

bool IsBlank(char Ch) {
  return Ch == ' ' || Ch == '\t';
}

} // namespace

// The events are the memo's: accepted, so that they do not travel on to the parent windows.
void TColorMemo::mousePressEvent(QMouseEvent* Event) {
  QAbstractScrollArea::mousePressEvent(Event);
  Event->accept();
  if (Event->button() != Qt::LeftButton)
    return;
  FormatIfPending();
  FShiftState = ShiftOfMouse(*Event);
  const QPoint p = Event->position().toPoint();
  const int oldRow = FCaretRow;
  const int oldCol = FCaretCol;
  CaretFromPoint(p.x(), p.y());
  if (IsSelecting()) {
    // A click on the caret's own gap leaves the selection as it is.
    if (FCaretRow != oldRow || FCaretCol != oldCol)
      ExtendSelection(oldRow, oldCol);
    UpdateChanges();
  } else if (HasSelection()) {
    ResetSelection();
    UpdateChanges();
  }
  Include(msMouseSelecting);
  if (!HasFocus())
    setFocus(Qt::MouseFocusReason);
  if (FCaret)
    FCaret->Show();
  TellReaders();
}

// Past an edge every move steps the caret one character or row, sideways first.
void TColorMemo::mouseMoveEvent(QMouseEvent* Event) {
  QAbstractScrollArea::mouseMoveEvent(Event);
  Event->accept();
  if (!HasFocus() || !Has(msMouseSelecting))
    return;
  const QPoint p = Event->position().toPoint();
  const int x = p.x();
  const int y = p.y();
  if (x <= 1) {
    CaretLeft();
  } else if (x > ClientWidth() - 2) {
    CaretRight();
  } else if (y <= 1) {
    CaretUp();
  } else if (y > ClientHeight() - 2) {
    CaretDown();
  } else {
    const int oldRow = FCaretRow;
    const int oldCol = FCaretCol;
    CaretFromPoint(x, y);
    if (FCaretRow != oldRow || FCaretCol != oldCol) {
      ExtendSelection(oldRow, oldCol);
      UpdateChanges();
      if (FCaret)
        FCaret->Show();
    }
  }
}

void TColorMemo::mouseReleaseEvent(QMouseEvent* Event) {
  QAbstractScrollArea::mouseReleaseEvent(Event);
  Event->accept();
  if (Event->button() == Qt::LeftButton) {
    Exclude(msMouseSelecting);
  } else if (Event->button() == Qt::RightButton) {
    if (!HasFocus() && focusPolicy() != Qt::NoFocus && isEnabled())
      setFocus(Qt::MouseFocusReason);
    if (PopupMenu != nullptr)
      return;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    // The chosen item's handler has run when the menu returns.
    menu->exec(viewport()->mapToGlobal(Event->position().toPoint()));
  }
}

// The first press of the double click has already placed the caret; no mouse selection starts.
void TColorMemo::mouseDoubleClickEvent(QMouseEvent* Event) {
  Event->accept();
  if (Event->button() != Qt::LeftButton)
    return;
  if (FLines->Count() > 0)
    SelectWord();
}

// A selection from the word at or left of the caret through the blanks after it, read from the
// layout of the text as it is now: the owner's last change may not have been laid out yet.
void TColorMemo::SelectWord() {
  FormatIfPending();
  const std::string s = GetRowText(FCaretRow);
  const int length = static_cast<int>(s.size());
  if (length == 0)
    return;
  auto at = [&s](int Index) { return s[static_cast<size_t>(Index - 1)]; };
  const int c = std::min(FCaretCol, length + 1);
  int start = c - 1 == 0 ? 1 : c - 1;
  while (start > 1 && IsBlank(at(start)))
    --start;
  while (start > 1 && !IsBlank(at(start - 1)))
    --start;
  int stop = c - 1 == 0 ? 1 : c - 1;
  while (stop < length && !IsBlank(at(stop)))
    ++stop;
  while (stop < length && IsBlank(at(stop + 1)))
    ++stop;
  FSelStartRow = FCaretRow;
  FSelEndRow = FCaretRow;
  FSelStartCol = start;
  FSelEndCol = stop;
  FCaretCol = stop + 1;
  UpdateChanges();
  UpdateCaretX();
}
