#pragma once
// A speed field that keeps its value in characters per minute and shows and takes it in the
// unit chosen: whole characters per minute, or words per minute with a decimal comma. A value
// shown in words per minute and taken back unchanged is the same number of characters, since a
// fifth of a word always has one decimal.
#include "MorseSpeedUnit.h"

#include <QSpinBox>

class TSpeedSpinBox : public QSpinBox {
  Q_OBJECT
public:
  explicit TSpeedSpinBox(QWidget* Parent = nullptr);

  TSpeedUnit Unit() const { return FUnit; }
  // Suffix: the unit's name after the number (" зн/мин").
  void SetUnit(TSpeedUnit Unit, const QString& Suffix);

protected:
  QString textFromValue(int Value) const override;
  int valueFromText(const QString& Text) const override;
  QValidator::State validate(QString& Input, int& Pos) const override;

private:
  QString Number(const QString& Text) const;

  TSpeedUnit FUnit = TSpeedUnit::Cpm;
};
