#include "KeyCapture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace {

// An event time further than this from the clock is taken as a new start of the system's count.
constexpr std::int64_t MostEventSkewUs = 500000;

} // namespace

TSendingClock SteadyClock() {
  auto timer = std::make_shared<QElapsedTimer>();
  timer->start();
  return [timer] { return timer->nsecsElapsed() / 1000; };
}

TKeyCapture::TKeyCapture(QWidget* Window, QWidget* Pad, TSendingClock Clock, QObject* Parent)
    : QObject(Parent), FWindow(Window), FPad(Pad), FClock(std::move(Clock)) {
  // The application's filter sees a key before the focused control can take it.
  qApp->installEventFilter(this);
}

TKeyCapture::~TKeyCapture() {
  qApp->removeEventFilter(this);
}

void TKeyCapture::SetInput(TKeyInput Input) {
  if (Input == FInput)
    return;
  ReleaseAll();
  FInput = Input;
}

void TKeyCapture::SetEnabled(bool Enabled) {
  if (!Enabled)
    ReleaseAll();
  FEnabled = Enabled;
}

void TKeyCapture::ChooseKey(int Which) {
  ReleaseAll();
  FChoosing = Which;
}

void TKeyCapture::ReleaseAll() {
  const std::int64_t now = std::max(FLast, FClock());
  SetStraight(false, now);
  SetPaddles(false, false, now);
}

bool TKeyCapture::InWindow(QObject* Watched) const {
  const auto* widget = qobject_cast<const QWidget*>(Watched);
  return FWindow && widget && widget->window() == FWindow;
}

bool TKeyCapture::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
    return InWindow(Watched) && KeyEvent(static_cast<QKeyEvent*>(Event));
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseButtonRelease:
    return Watched == FPad && MouseEvent(Event);
  case QEvent::WindowDeactivate:
    // A key held as the window loses the keyboard would never be seen to come up.
    if (Watched == FWindow)
      ReleaseAll();
    return false;
  default:
    return false;
  }
}

bool TKeyCapture::Matches(const TKeyChoice& Choice, const QKeyEvent* Event) const {
  if (Event->key() != Choice.Key)
    return false;
  // Without the system's own code both keys of a pair read alike: the first of them takes it.
  return Choice.Native == 0 || Event->nativeVirtualKey() == 0 ||
         Event->nativeVirtualKey() == Choice.Native;
}

bool TKeyCapture::ChooseFrom(QKeyEvent* Event) {
  if (Event->type() != QEvent::KeyPress || Event->isAutoRepeat())
    return true;
  const int which = FChoosing;
  FChoosing = -1;
  if (Event->key() == Qt::Key_Escape)
    return true;
  const TKeyChoice key{Event->key(), Event->nativeVirtualKey()};
  (which == 0 ? StraightKey : which == 1 ? DotKey : DashKey) = key;
  if (OnKeyChosen)
    OnKeyChosen(which, key);
  return true;
}

bool TKeyCapture::KeyEvent(QKeyEvent* Event) {
  if (FChoosing >= 0)
    return ChooseFrom(Event);
  if (!FEnabled)
    return false;
  const bool down = Event->type() == QEvent::KeyPress;
  if (FInput == TKeyInput::KeyboardStraight) {
    if (!Matches(StraightKey, Event))
      return false;
    if (!Event->isAutoRepeat())
      SetStraight(down, EventTime(Event));
    return true;
  }
  if (FInput != TKeyInput::KeyboardPaddles)
    return false;
  const bool dot = Matches(DotKey, Event);
  const bool dash = !dot && Matches(DashKey, Event);
  if (!dot && !dash)
    return false;
  if (!Event->isAutoRepeat())
    SetPaddles(dot ? down : FDot, dash ? down : FDash, EventTime(Event));
  return true;
}

bool TKeyCapture::MouseEvent(QEvent* Event) {
  if (!FEnabled || (FInput != TKeyInput::MouseStraight && FInput != TKeyInput::MousePaddles))
    return false;
  auto* mouse = static_cast<QMouseEvent*>(Event);
  const Qt::MouseButton button = mouse->button();
  if (button != Qt::LeftButton && button != Qt::RightButton)
    return false;
  const bool down = Event->type() != QEvent::MouseButtonRelease;
  const std::int64_t time = EventTime(mouse);
  if (FInput == TKeyInput::MouseStraight)
    // Either button keys; the key is up once neither is held.
    SetStraight((mouse->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0 || down, time);
  else
    SetPaddles(button == Qt::LeftButton ? down : FDot, button == Qt::RightButton ? down : FDash,
               time);
  return true;
}

// The system's time of an event tells when the key moved, however late the event is handled; it
// is counted in milliseconds from a start of its own, set against the clock at the first event.
std::int64_t TKeyCapture::EventTime(const QInputEvent* Event) {
  const std::int64_t now = FClock();
  std::int64_t time = now;
  if (Event->timestamp() != 0) {
    const std::int64_t at = static_cast<std::int64_t>(Event->timestamp()) * 1000;
    if (!FHaveOffset || std::abs(at + FOffset - now) > MostEventSkewUs) {
      FOffset = now - at;
      FHaveOffset = true;
    }
    time = std::min(now, at + FOffset);
  }
  FLast = std::max(FLast, time);
  return FLast;
}

void TKeyCapture::SetStraight(bool Down, std::int64_t TimeUs) {
  if (Down == FStraight)
    return;
  FStraight = Down;
  if (OnStraight)
    OnStraight(Down, TimeUs);
}

void TKeyCapture::SetPaddles(bool Dot, bool Dash, std::int64_t TimeUs) {
  if (Dot == FDot && Dash == FDash)
    return;
  FDot = Dot;
  FDash = Dash;
  if (OnPaddles)
    OnPaddles(Dot, Dash, TimeUs);
}
