#pragma once
#include "CodePages.h"

#include <QString>

#include <string>

// Radiogram bytes (OEM) of a text written in the test as UTF-8.
inline std::string Oem(const char* Utf8) {
  std::string text;
  for (const QChar ch : QString::fromUtf8(Utf8))
    text += static_cast<char>(UnicodeToOemChar(ch.unicode()));
  return text;
}

// Interface bytes (ANSI) of a text written in the test as UTF-8.
inline std::string Ansi(const char* Utf8) {
  return QStringToAnsi(QString::fromUtf8(Utf8));
}
