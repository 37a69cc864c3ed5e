/*
 * Cleans visible captions into accessible names; both setters use the same cleaning, so a control
 * is named alike from a label or a given caption.
 */
#include "AccessibleNames.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

QString AccessibleText(const QString& Caption) {
  QString text;
  text.reserve(Caption.size());
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == QLatin1Char('&')) {
      if (i + 1 >= Caption.size())
        break;
      // Skipping the mark keeps the character after it: "A && &B:" becomes "A & B:", and the colon
      // goes below.
      ++i;
    }
    text += Caption[i];
  }
  text = text.trimmed();
  // Only one colon is dropped; the second trim turns "Name :" into "Name".
  if (text.endsWith(QLatin1Char(':')))
    text = text.chopped(1).trimmed();
  return text;
}

void NameFromBuddies(QWidget* Window) {
  for (QLabel* label : Window->findChildren<QLabel*>())
    if (QWidget* control = label->buddy()) {
      control->setAccessibleName(AccessibleText(label->text()));
      // The list a combo box drops down is read by the same name.
      if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->view()->setAccessibleName(control->accessibleName());
    }
}

void NameControl(QWidget* Control, const QString& Caption, const QString& Description) {
  Control->setAccessibleName(AccessibleText(Caption));
  // An empty description leaves the control's present one untouched.
  if (!Description.isEmpty())
    Control->setAccessibleDescription(Description);
}
