#include "LiveRegion.h"

#include <QLabel>

TLiveRegion::TLiveRegion(QLabel* Label, int IntervalMilliseconds)
    : QObject(Label), FLabel(Label), FInterval(IntervalMilliseconds) {
  FPending.setSingleShot(true);
  // A coarse timer may fire early, and two names would then come closer than the interval.
  FPending.setTimerType(Qt::PreciseTimer);
  connect(&FPending, &QTimer::timeout, this, [this] { Announce(); });
}

// A label without a name of its own tells a reader of every new text; one with a name, set
// before its text, tells nothing, so that its name alone speaks, as often as it is due.
void TLiveRegion::SetText(const QString& Text) {
  if (!Listening()) {
    // The reader has gone: the label speaks for itself again when one comes.
    if (!FLabel->accessibleName().isEmpty())
      FLabel->setAccessibleName(QString());
    FPending.stop();
  } else if (Text != FLabel->accessibleName()) {
    const bool due = !FLastAnnounced.isValid() || FLastAnnounced.elapsed() >= FInterval;
    if (due || FLabel->accessibleName().isEmpty()) {
      FPending.stop();
      Tell(Text);
      FLastAnnounced.start();
    } else if (!FPending.isActive()) {
      FPending.start(static_cast<int>(FInterval - FLastAnnounced.elapsed()));
    }
  }
  FLabel->setText(Text);
}

void TLiveRegion::Announce() {
  if (FLabel->accessibleName() == FLabel->text())
    return;
  Tell(FLabel->text());
  FLastAnnounced.start();
}

void TLiveRegion::Tell(const QString& Name) {
  FLabel->setAccessibleName(Name);
}
