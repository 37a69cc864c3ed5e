#include "SpeedSpinBox.h"

#include <QRegularExpression>

TSpeedSpinBox::TSpeedSpinBox(QWidget* Parent) : QSpinBox(Parent) {}

void TSpeedSpinBox::SetUnit(TSpeedUnit Unit, const QString& Suffix) {
  FUnit = Unit;
  // A step of one word, so that the arrows keep a whole speed whole.
  setSingleStep(Unit == TSpeedUnit::Wpm ? CharactersPerWord : 1);
  // Shows the value anew in the unit, even when the suffix stays.
  setSuffix(Suffix);
}

QString TSpeedSpinBox::textFromValue(int Value) const {
  return QString::fromStdString(SpeedValueText(Value, FUnit));
}

// The number typed, without the unit after it.
QString TSpeedSpinBox::Number(const QString& Text) const {
  QString number = Text;
  if (!suffix().isEmpty() && number.endsWith(suffix()))
    number.chop(suffix().size());
  return number.trimmed();
}

int TSpeedSpinBox::valueFromText(const QString& Text) const {
  const QString number = Number(Text).replace(QChar(','), QChar('.'));
  return FUnit == TSpeedUnit::Wpm ? WpmToCpm(number.toDouble()) : number.toInt();
}

QValidator::State TSpeedSpinBox::validate(QString& Input, int& Pos) const {
  if (FUnit == TSpeedUnit::Cpm)
    return QSpinBox::validate(Input, Pos);
  static const QRegularExpression words(QStringLiteral("^\\d{0,3}([.,]\\d?)?$"));
  const QString number = Number(Input);
  if (!words.match(number).hasMatch())
    return QValidator::Invalid;
  if (number.isEmpty() || !number.back().isDigit())
    return QValidator::Intermediate;
  const int cpm = valueFromText(Input);
  return cpm >= minimum() && cpm <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}
