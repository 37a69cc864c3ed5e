/*
 * Gives a window a blinking caret in two layers: a wrapper forwards requests to the window's caret
 * and keeps its own hide count, while the drawn caret holds the rectangle, timer and blink phase.
 * Changes of place, phase or visibility only mark a rectangle for update; the bar appears when the
 * window's paint calls Draw. Creation leaves the caret hidden, so a show must follow.
 */
#include "Caret.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

TCaret::TCaret(TCaretWindow* AHandle, int AWidth, int AHeight) : FHandle(AHandle) {
  CreateShape(AWidth, AHeight, 1);
}

TCaret::~TCaret() {
  FHandle->DestroySystemCaret();
}

void TCaret::CreateShape(int AWidth, int AHeight, int AHideCount) {
  FHandle->CreateSystemCaret(AWidth, AHeight);
  FWidth = AWidth;
  FHeight = AHeight;
  FHideCount = AHideCount;
}

void TCaret::Hide() {
  FHandle->HideSystemCaret();
  ++FHideCount;
}

void TCaret::Show() {
  FHandle->ShowSystemCaret();
  if (FHideCount > 0)
    --FHideCount;
}

void TCaret::SetPos(int X, int Y) {
  FHandle->SetSystemCaretPos(X, Y);
}

void TCaret::SetHeight(int AHeight) {
  // Recreating the caret sets the hide count to 1, so visibility is read first and a single Show
  // restores it.
  const bool visible = IsVisible();
  FHandle->DestroySystemCaret();
  CreateShape(FWidth, AHeight, 1);
  if (visible)
    Show();
}

TDrawnCaret::TDrawnCaret(QWidget* AWindow) : FWindow(AWindow) {
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Blink(); });
}

void TDrawnCaret::CreateSystemCaret(int Width, int Height) {
  Invalidate();
  FExists = true;
  FHideCount = 1;
  FRect = QRect(FRect.topLeft(), QSize(Width, Height));
  RestartBlink();
}

void TDrawnCaret::DestroySystemCaret() {
  Invalidate();
  FExists = false;
  FTimer.stop();
}

void TDrawnCaret::ShowSystemCaret() {
  if (!FExists || FHideCount == 0)
    return;
  if (--FHideCount == 0) {
    RestartBlink();
    Invalidate();
  }
}

void TDrawnCaret::HideSystemCaret() {
  if (!FExists)
    return;
  if (FHideCount++ == 0)
    Invalidate();
}

void TDrawnCaret::SetSystemCaretPos(int X, int Y) {
  if (FRect.topLeft() == QPoint(X, Y))
    return;
  // Marked at the old place and again at the new one, so the old bar is erased as well.
  Invalidate();
  FRect.moveTo(X, Y);
  RestartBlink();
  Invalidate();
}

void TDrawnCaret::Draw(QPainter& Painter, const QImage& Beneath) {
  // Cleared before the early return, so a paint that shows no caret also starts a new dirty area.
  FDirty = QRect();
  if (!IsShowing() || !FBlinkOn)
    return;
  QImage cell = Beneath.copy(FRect);
  cell.invertPixels();
  Painter.drawImage(FRect.topLeft(), cell);
}

void TDrawnCaret::Invalidate() {
  if (!FExists || FRect.isEmpty())
    return;
  FDirty |= FRect;
  FWindow->update(FRect);
}

void TDrawnCaret::Blink() {
  FBlinkOn = !FBlinkOn;
  Invalidate();
}

void TDrawnCaret::RestartBlink() {
  FBlinkOn = true;
  const int flash = QApplication::cursorFlashTime();
  if (flash > 0 && FExists)
    FTimer.start(flash / 2);
  else
    FTimer.stop();
}
