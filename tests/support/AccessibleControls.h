#pragma once
// What a screen reader meets in a window: the controls that take the focus and that it would find
// unnamed.
#include <QAccessible>
#include <QStringList>
#include <QWidget>

inline QStringList UnnamedControls(QWidget* Window) {
  QStringList unnamed;
  for (QWidget* control : Window->findChildren<QWidget*>()) {
    // The toolkit keeps a spin box's own line edit out of a reader's view.
    if (control->focusPolicy() == Qt::NoFocus ||
        control->objectName() == QLatin1String("qt_spinbox_lineedit"))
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
