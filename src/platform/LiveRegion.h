#pragma once
// A label whose changes a screen reader hears as they come: its accessible name follows its
// text at most once in an interval, the last change never lost. Nothing is done while no
// reader listens.
#include <QAccessible>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;

class TLiveRegion : public QObject {
public:
  explicit TLiveRegion(QLabel* Label, int IntervalMilliseconds = 1000);
  // Every change of the label's text goes through here.
  void SetText(const QString& Text);

protected:
  virtual bool Listening() const { return QAccessible::isActive(); }
  // The label's new name; the toolkit tells a listening reader of it.
  virtual void Tell(const QString& Name);

private:
  void Announce();

  QLabel* FLabel;
  int FInterval;
  QElapsedTimer FLastAnnounced;
  QTimer FPending;
};
