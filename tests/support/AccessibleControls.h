#pragma once
// What a screen reader meets in a window: the controls Tab reaches that it would find unnamed.
#include <QAccessible>
#include <QStringList>
#include <QWidget>

inline QStringList UnnamedControls(QWidget* Window) {
  QStringList unnamed;
  for (QWidget* control : Window->findChildren<QWidget*>()) {
    if (!(control->focusPolicy() & Qt::TabFocus) || control->focusProxy())
      continue;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    if (face && face->text(QAccessible::Name).trimmed().isEmpty())
      unnamed << QString::fromLatin1(control->metaObject()->className()) + ' ' +
                     control->objectName();
  }
  return unnamed;
}

inline QString AccessibleName(QObject* Control) {
  return QAccessible::queryAccessibleInterface(Control)->text(QAccessible::Name);
}
