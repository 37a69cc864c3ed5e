#pragma once
// The platform's errors. Their texts are the platform's own; the program defines none.
#include <stdexcept>
#include <string>

// Base of every platform error. The message is an ANSI (Windows-1251) byte string.
class EPlatformError : public std::runtime_error {
public:
  explicit EPlatformError(const std::string& Message) : std::runtime_error(Message) {}
  std::string Message() const { return what(); }
};

class EListError : public EPlatformError {
public:
  explicit EListError(int Index)
      : EPlatformError("List index out of bounds (" + std::to_string(Index) + ")") {}
};

class EFOpenError : public EPlatformError {
public:
  explicit EFOpenError(const std::string& Path) : EPlatformError("Cannot open file " + Path) {}
};

class EFCreateError : public EPlatformError {
public:
  explicit EFCreateError(const std::string& Path) : EPlatformError("Cannot create file " + Path) {}
};

// A file that was opened but could not take all of its content (a full disk).
class EFWriteError : public EPlatformError {
public:
  explicit EFWriteError(const std::string& Path) : EPlatformError("Unable to write to " + Path) {}
};

class EConvertError : public EPlatformError {
public:
  explicit EConvertError(const std::string& Text)
      : EPlatformError("'" + Text + "' is not a valid integer value") {}
};

class EIniFileException : public EPlatformError {
public:
  explicit EIniFileException(const std::string& Path)
      : EPlatformError("Unable to write to " + Path) {}
};

class EClipboardException : public EPlatformError {
public:
  EClipboardException() : EPlatformError("Cannot open clipboard") {}
};

// StrToInt of the platform: decimal, optionally signed, or hexadecimal with "$" or "0x";
// anything else raises EConvertError with the text.
int StrToInt(const std::string& S);
// The same, giving Default instead of raising.
int StrToIntDef(const std::string& S, int Default);
// Parses without raising; false when S is not a whole number in the range of a 32-bit integer.
bool TryStrToInt(const std::string& S, int& Value);
