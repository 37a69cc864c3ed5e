#pragma once
// The system's ANSI (Windows-1251) and OEM (866) code pages: byte-to-byte conversion between
// them and byte-to-Unicode maps for showing their text in Qt.
#include <QString>

#include <string>

// Unicode character a byte stands for.
char16_t AnsiCharToUnicode(unsigned char Ch);
char16_t OemCharToUnicode(unsigned char Ch);
// What an OEM screen font shows for a byte: codes 1-31 and 127 are the classic DOS glyphs.
char16_t OemCharToGlyph(unsigned char Ch);

// The byte of a Unicode character; characters the code page lacks get a similar character
// or "?".
unsigned char UnicodeToAnsiChar(char16_t Ch);
unsigned char UnicodeToOemChar(char16_t Ch);

// The system's ANSI-to-OEM and OEM-to-ANSI conversion of one byte; 0 to 127 are unchanged.
unsigned char AnsiToOemChar(unsigned char Ch);
unsigned char OemToAnsiChar(unsigned char Ch);

std::string AnsiToOem(const std::string& Text);
std::string OemToAnsi(const std::string& Text);

// Qt's side of the boundary: interface texts and paths are ANSI bytes.
QString AnsiToQString(const std::string& Text);
std::string QStringToAnsi(const QString& Text);
// Radiogram bytes as an OEM screen font shows them.
QString OemToDisplayQString(const std::string& Text);
