#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>

namespace {

// A widget window paints within the handling of its native window's expose or update request;
// once that handling has returned, every child is painted and the picture flushed.
class TFirstPaintWatch : public QObject {
public:
  TFirstPaintWatch(QWidget* Window, std::function<void()> Then)
      : QObject(Window), FWindow(Window), FNative(Window->windowHandle()), FThen(std::move(Then)) {
    FWindow->installEventFilter(this);
    FNative->installEventFilter(this);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched == FWindow) {
      if (Event->type() == QEvent::Paint)
        FPainted = true;
      return false;
    }
    const bool draws = Event->type() == QEvent::Expose || Event->type() == QEvent::UpdateRequest;
    if (Watched != FNative || !draws || FForwarding || FDone)
      return false;
    FForwarding = true;
    QCoreApplication::sendEvent(Watched, Event);
    FForwarding = false;
    if (FPainted) {
      FDone = true;
      FWindow->removeEventFilter(this);
      FNative->removeEventFilter(this);
      deleteLater();
      FThen();
    }
    return true;
  }

private:
  QWidget* FWindow;
  QWindow* FNative;
  std::function<void()> FThen;
  bool FPainted = false;
  bool FForwarding = false;
  bool FDone = false;
};

} // namespace

void AfterFirstPaint(QWidget* Window, std::function<void()> Then) {
  // A window without a native one will never be painted: nothing to wait for.
  if (!Window->windowHandle()) {
    Then();
    return;
  }
  new TFirstPaintWatch(Window, std::move(Then));
}

void PrintFirstPaintMark() {
  if (!qEnvironmentVariableIsSet("TUMBEL_FIRST_PAINT_MARK"))
    return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  std::printf("first-paint %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
  std::fflush(stdout);
}
