#pragma once
// The names a screen reader gives the controls: taken from the texts the user sees beside them,
// so that a language file names them as it captions them.
#include <QString>

class QWidget;

// A caption as a name: without its mnemonic marks ("&&" stays one '&'), blanks around it and a
// closing colon.
QString AccessibleText(const QString& Caption);

// Every control in Window that a label is the buddy of takes the label's text as its name (a
// combo box's list too); run after the texts are set, and again whenever they change.
void NameFromBuddies(QWidget* Window);

// A control without a label of its own, named from a caption (a group's title, a tab's text).
void NameControl(QWidget* Control, const QString& Caption, const QString& Description = QString());
