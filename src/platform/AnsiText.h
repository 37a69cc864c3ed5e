#pragma once
// Built-in interface texts are written in the sources as UTF-8 and used as ANSI bytes.
#include "CodePages.h"

#include <string>

inline std::string AnsiText(const char* Utf8) { return QStringToAnsi(QString::fromUtf8(Utf8)); }
