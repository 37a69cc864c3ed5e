#pragma once
// The language of the toolkit's own texts: the buttons, the file dialog's columns, type names
// and dates, the message boxes.
#include <QString>

// Speaks the language of the locale named (such as "ru" or "en_GB") in the toolkit's texts and
// dates from now on, in place of the language set before. False when the toolkit has no
// translation for it; its dates follow the locale all the same.
bool SetToolkitLanguage(const QString& LocaleName);
