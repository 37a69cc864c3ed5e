#pragma once
// The platform layer's INI settings file, with its value rules.
//
// Every operation sees the file as it is on disk: a read parses it, a write replaces or adds the
// one key and writes the whole file back at once and atomically (a temporary file renamed over
// the old one), keeping every other line as it was. The parsed file is kept between operations,
// for every TIniFile of that name, while the file's identity, size and nanosecond modification
// and change times stay as they were; within the first seconds of a change, when a second
// change may leave those unchanged, its bytes are compared as well.
#include <string>

class TIniFile {
public:
  explicit TIniFile(const std::string& FileName) : FFileName(FileName) {}

  const std::string& FileName() const { return FFileName; }

  // Section and key names compare without regard to letter case. The value is the text after
  // the first "=", blanks around it removed, then one pair of matching enclosing quotation
  // marks (double or single) removed; at most 2047 characters. Missing file, section or key
  // gives Default.
  std::string ReadString(const std::string& Section, const std::string& Ident,
                         const std::string& Default) const;
  // Decimal, optionally signed, or hexadecimal with "$" or "0x"; anything else gives Default.
  int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
  // Read as an integer (1 / 0 for the default), true when not zero.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;
  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Ident) const;

  // Writes raise EIniFileException ("Unable to write to <path>") when the file cannot be
  // written; the file on disk is then left as it was.
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
  // Writes the text with a double quotation mark before and after it, so that leading and
  // trailing blanks survive reading.
  void WriteQuotedString(const std::string& Section, const std::string& Ident,
                         const std::string& Value);
  // Every write is already on disk; kept for the callers that flush after a sequence.
  void UpdateFile() {}

  static constexpr size_t MaxValueLength = 2047;

private:
  std::string FFileName;
};
