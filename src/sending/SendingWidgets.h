#pragma once
// The sending window's own drawings: the key pad the mouse keys on, lit while the key is down,
// and the strip of the keying under the decoded text, sign by sign.
#include "SendingMeasure.h"

#include <QWidget>

#include <vector>

class TKeyPad : public QWidget {
  Q_OBJECT
public:
  explicit TKeyPad(QWidget* Parent = nullptr);
  void SetDown(bool Down);
  bool Down() const { return FDown; }
  QSize sizeHint() const override { return {160, 48}; }

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  bool FDown = false;
};

// Each sign in a cell of its own: the character above, its marks below as bars in time from the
// sign's start, so that a dash too short or a gap too long shows under the very sign. Signs the
// copy check found wrong are drawn in red.
class TKeyingStrip : public QWidget {
  Q_OBJECT
public:
  explicit TKeyingStrip(QWidget* Parent = nullptr);
  void SetSigns(std::vector<TStripSign> Signs, double UnitUs);
  const std::vector<TStripSign>& Signs() const { return FSigns; }
  // The cell of each sign, left to right.
  const std::vector<QRect>& Cells() const { return FCells; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  void LayOut();
  std::vector<TStripSign> FSigns;
  std::vector<QRect> FCells;
  double FUnitUs = 0;
  int FWidth = 0;
};
