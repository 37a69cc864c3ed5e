#include "IniFile.h"

#include "CodePages.h"
#include "Errors.h"
#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

// One line of the file: its bytes without the line break, and the break as it was ("\r\n",
// "\n" or nothing on a last line without one), so that untouched lines go back byte for byte.
struct TIniLine {
  std::string Text;
  std::string Break;
};

using TIniLines = std::vector<TIniLine>;

const char* const kLineBreak = "\r\n";

bool IsBlank(char Ch) {
  return Ch == ' ' || Ch == '\t';
}

std::string Trim(const std::string& S) {
  size_t first = 0;
  size_t last = S.size();
  while (first < last && IsBlank(S[first]))
    ++first;
  while (last > first && IsBlank(S[last - 1]))
    --last;
  return S.substr(first, last - first);
}

char LowerAscii(char Ch) {
  return Ch >= 'A' && Ch <= 'Z' ? static_cast<char>(Ch - 'A' + 'a') : Ch;
}

// Names compare without regard to case; letters beyond ASCII (ANSI Cyrillic) fold too.
char FoldAnsi(char Ch) {
  const auto b = static_cast<unsigned char>(Ch);
  if (b >= 0xC0 && b <= 0xDF)
    return static_cast<char>(b + 0x20);
  if (b == 0xA8)
    return static_cast<char>(0xB8);
  return LowerAscii(Ch);
}

bool SameName(const std::string& A, const std::string& B) {
  if (A.size() != B.size())
    return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (FoldAnsi(A[i]) != FoldAnsi(B[i]))
      return false;
  return true;
}

// The section a line opens, if it holds a name in square brackets. A header without its
// closing bracket is an ordinary line and is ignored, as files of earlier runs were read.
std::optional<std::string> SectionOf(const TIniLine& Line) {
  const std::string text = Trim(Line.Text);
  if (text.empty() || text[0] != '[')
    return std::nullopt;
  const size_t close = text.find(']');
  if (close == std::string::npos)
    return std::nullopt;
  return Trim(text.substr(1, close - 1));
}

// The key a line holds, if it holds one.
std::optional<std::string> KeyOf(const TIniLine& Line) {
  const size_t equals = Line.Text.find('=');
  if (equals == std::string::npos)
    return std::nullopt;
  return Trim(Line.Text.substr(0, equals));
}

std::string ValueOf(const TIniLine& Line) {
  std::string value = Trim(Line.Text.substr(Line.Text.find('=') + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (value.size() > TIniFile::MaxValueLength)
    value.resize(TIniFile::MaxValueLength);
  return value;
}

TIniLines SplitLines(const QByteArray& Bytes) {
  TIniLines lines;
  const std::string data(Bytes.constData(), static_cast<size_t>(Bytes.size()));
  size_t start = 0;
  while (start < data.size()) {
    const size_t lf = data.find('\n', start);
    const size_t end = lf == std::string::npos ? data.size() : lf;
    const bool crlf = end > start && data[end - 1] == '\r';
    TIniLine line;
    line.Text = data.substr(start, end - start - (crlf ? 1 : 0));
    line.Break = lf == std::string::npos ? "" : crlf ? "\r\n" : "\n";
    lines.push_back(std::move(line));
    start = lf == std::string::npos ? data.size() : lf + 1;
  }
  return lines;
}

QByteArray JoinLines(const TIniLines& Lines) {
  QByteArray bytes;
  for (const TIniLine& line : Lines) {
    bytes.append(line.Text.data(), static_cast<qsizetype>(line.Text.size()));
    bytes.append(line.Break.data(), static_cast<qsizetype>(line.Break.size()));
  }
  return bytes;
}

// Where a key lives: the index of its line, or of the section header it would go under.
struct TKeyPlace {
  std::optional<size_t> Key;
  std::optional<size_t> Section;
};

// The first occurrence of the key in a section of that name wins, for reading and writing.
TKeyPlace Find(const TIniLines& Lines, const std::string& Section, const std::string& Ident) {
  TKeyPlace place;
  bool inSection = false;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (const auto name = SectionOf(Lines[i])) {
      inSection = SameName(*name, Section);
      if (inSection && !place.Section)
        place.Section = i;
      continue;
    }
    if (!inSection)
      continue;
    const auto key = KeyOf(Lines[i]);
    if (key && SameName(*key, Ident)) {
      place.Key = i;
      return place;
    }
  }
  return place;
}

bool IsBlankLine(const TIniLine& Line) {
  return Trim(Line.Text).empty();
}

// A new key goes after the last line of its section that is not blank.
size_t EndOfSection(const TIniLines& Lines, size_t Header) {
  size_t end = Header + 1;
  for (size_t i = Header + 1; i < Lines.size() && !SectionOf(Lines[i]); ++i)
    if (!IsBlankLine(Lines[i]))
      end = i + 1;
  return end;
}

void Insert(TIniLines& Lines, size_t Index, const std::string& Text) {
  if (Index > 0 && Lines[Index - 1].Break.empty())
    Lines[Index - 1].Break = kLineBreak;
  Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(Index), TIniLine{Text, kLineBreak});
}

void SetValue(TIniLines& Lines, const std::string& Section, const std::string& Ident,
              const std::string& Value) {
  const TKeyPlace place = Find(Lines, Section, Ident);
  if (place.Key) {
    TIniLine& line = Lines[*place.Key];
    // The key keeps its spelling from the file; only the value changes.
    line.Text = line.Text.substr(0, line.Text.find('=') + 1) + Value;
    return;
  }
  if (place.Section) {
    Insert(Lines, EndOfSection(Lines, *place.Section), Ident + "=" + Value);
    return;
  }
  if (!Lines.empty() && !IsBlankLine(Lines.back()))
    Insert(Lines, Lines.size(), "");
  Insert(Lines, Lines.size(), "[" + Section + "]");
  Insert(Lines, Lines.size(), Ident + "=" + Value);
}

QString PathOf(const std::string& FileName) {
  return AnsiToQString(FileName);
}

// The text the file holds, or nothing when there is no file to read.
std::optional<QByteArray> ReadBytes(const std::string& FileName) {
  const QString path = PathOf(FileName);
  if (QFileInfo(path).isDir())
    return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return file.readAll();
}

TIniLines ReadLines(const std::string& FileName) {
  const auto bytes = ReadBytes(FileName);
  return bytes ? SplitLines(*bytes) : TIniLines{};
}

std::string FullPath(const std::string& FileName) {
  const QString path = PathOf(FileName);
  return QDir::isRelativePath(path) ? QStringToAnsi(QFileInfo(path).absoluteFilePath()) : FileName;
}

} // namespace

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
  const TIniLines lines = ReadLines(FFileName);
  const TKeyPlace place = Find(lines, Section, Ident);
  return place.Key ? ValueOf(lines[*place.Key]) : Default;
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const {
  return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& Section) const {
  return Find(ReadLines(FFileName), Section, std::string()).Section.has_value();
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  return Find(ReadLines(FFileName), Section, Ident).Key.has_value();
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
  const QString path = PathOf(FFileName);
  const QFileInfo info(path);
  // A read-only file would be replaced by the rename all the same: refuse it here. A file we
  // cannot read cannot be rewritten without losing its other lines.
  if (info.isDir() || (info.exists() && (!info.isWritable() || !info.isReadable())))
    throw EIniFileException(FullPath(FFileName));
  TIniLines lines;
  if (info.exists()) {
    const auto bytes = ReadBytes(FFileName);
    if (!bytes)
      throw EIniFileException(FullPath(FFileName));
    lines = SplitLines(*bytes);
  }
  SetValue(lines, Section, Ident, Value);
  if (!ReplaceFileContent(path, JoinLines(lines)))
    throw EIniFileException(FullPath(FFileName));
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

void TIniFile::WriteQuotedString(const std::string& Section, const std::string& Ident,
                                 const std::string& Value) {
  WriteString(Section, Ident, "\"" + Value + "\"");
}
