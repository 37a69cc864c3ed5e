#include "IniFile.h"

#include "CodePages.h"
#include "Errors.h"
#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <time.h>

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

// The section a line opens, if it holds a name in square brackets. A header without its
// closing bracket is an ordinary line and is ignored, as files of earlier runs were read.
std::optional<std::string> SectionOf(const TIniLine& Line) {
  const std::string& text = Line.Text;
  size_t open = 0;
  while (open < text.size() && IsBlank(text[open]))
    ++open;
  if (open == text.size() || text[open] != '[')
    return std::nullopt;
  const size_t close = text.find(']', open);
  if (close == std::string::npos)
    return std::nullopt;
  return Trim(text.substr(open + 1, close - open - 1));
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
  const std::string_view data(Bytes.constData(), static_cast<size_t>(Bytes.size()));
  size_t start = 0;
  while (start < data.size()) {
    const size_t lf = data.find('\n', start);
    const size_t end = lf == std::string_view::npos ? data.size() : lf;
    const bool crlf = end > start && data[end - 1] == '\r';
    lines.push_back(TIniLine{std::string(data.substr(start, end - start - (crlf ? 1 : 0))),
                             lf == std::string_view::npos ? ""
                             : crlf                       ? "\r\n"
                                                          : "\n"});
    start = lf == std::string_view::npos ? data.size() : lf + 1;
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

// Sets the value where Place says, and tells whether the lines' index still holds: it does when
// an existing line only got a new value that neither splits the line nor makes it a header.
bool SetValue(TIniLines& Lines, const TKeyPlace& Place, const std::string& Section,
              const std::string& Ident, const std::string& Value) {
  if (Place.Key) {
    TIniLine& line = Lines[*Place.Key];
    // The key keeps its spelling from the file; only the value changes.
    line.Text = line.Text.substr(0, line.Text.find('=') + 1) + Value;
    return Value.find('\n') == std::string::npos && !SectionOf(line);
  }
  if (Place.Section) {
    Insert(Lines, EndOfSection(Lines, *Place.Section), Ident + "=" + Value);
    return false;
  }
  if (!Lines.empty() && !IsBlankLine(Lines.back()))
    Insert(Lines, Lines.size(), "");
  Insert(Lines, Lines.size(), "[" + Section + "]");
  Insert(Lines, Lines.size(), Ident + "=" + Value);
  return false;
}

// Where the sections and keys of a file first occur, by their names folded to one case.
struct TIniIndex {
  std::unordered_map<std::string, size_t> Sections;
  // Section and key joined by a line feed, which no name read from a line can hold.
  std::unordered_map<std::string, size_t> Keys;
};

std::string Folded(const std::string& Name) {
  std::string folded(Name);
  for (char& ch : folded)
    ch = FoldAnsi(ch);
  return folded;
}

std::string KeyName(const std::string& Section, const std::string& Ident) {
  return Folded(Section) + '\n' + Folded(Ident);
}

// The first occurrence of a section, and of a key in any section of that name, wins for reading
// and writing.
std::shared_ptr<const TIniIndex> IndexOf(const TIniLines& Lines) {
  auto index = std::make_shared<TIniIndex>();
  std::optional<std::string> section;
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (auto name = SectionOf(Lines[i])) {
      section = Folded(*name);
      index->Sections.emplace(*section, i);
    } else if (section) {
      if (const auto key = KeyOf(Lines[i]))
        index->Keys.emplace(*section + '\n' + Folded(*key), i);
    }
  }
  return index;
}

// A file's lines as they were read, with their index.
struct TIniText {
  TIniLines Lines;
  std::shared_ptr<const TIniIndex> Index;

  explicit TIniText(const QByteArray& Bytes) : Lines(SplitLines(Bytes)), Index(IndexOf(Lines)) {}
  TIniText(TIniLines L, std::shared_ptr<const TIniIndex> I)
      : Lines(std::move(L)), Index(std::move(I)) {}

  TKeyPlace Find(const std::string& Section, const std::string& Ident) const {
    TKeyPlace place;
    if (const auto s = Index->Sections.find(Folded(Section)); s != Index->Sections.end())
      place.Section = s->second;
    if (const auto k = Index->Keys.find(KeyName(Section, Ident)); k != Index->Keys.end())
      place.Key = k->second;
    return place;
  }
};

using TIniTextPtr = std::shared_ptr<const TIniText>;

// What tells one state of a file on disk from another, short of its bytes.
struct TFileStamp {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  timespec Changed{};

  bool operator==(const TFileStamp& O) const {
    return Device == O.Device && Inode == O.Inode && Size == O.Size && Same(Modified, O.Modified) &&
           Same(Changed, O.Changed);
  }
  static bool Same(const timespec& A, const timespec& B) {
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
  }
};

std::optional<TFileStamp> StampOf(const QString& Path) {
  struct stat st {};
  if (::stat(QFile::encodeName(Path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
    return std::nullopt;
  return TFileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// A file system stamps a change with a clock that moves in ticks (whole seconds on some), so a
// second change within the tick of the first leaves the stamp as it was. A stamp is trusted alone
// only once it is older than any tick.
constexpr time_t kStampSettleSeconds = 3;

bool Settled(const TFileStamp& Stamp) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const time_t latest = std::max(Stamp.Modified.tv_sec, Stamp.Changed.tv_sec);
  return now.tv_sec - latest > kStampSettleSeconds;
}

// The files read last, parsed, so that a sequence of reads and writes reads each file once while
// nothing else changes it.
class TIniCache {
public:
  // The file as it is on disk now; nullptr when there is no file to read.
  TIniTextPtr Load(const QString& Path) {
    const auto stamp = StampOf(Path);
    std::lock_guard<std::mutex> lock(FMutex);
    if (!stamp) {
      FFiles.erase(Path);
      return nullptr;
    }
    TEntry* entry = Find(Path);
    if (entry && entry->Stamp == *stamp && entry->Settled)
      return entry->Text;
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
      FFiles.erase(Path);
      return nullptr;
    }
    QByteArray bytes = file.readAll();
    if (entry && entry->Stamp == *stamp && bytes == entry->Bytes) {
      entry->Settle();
      return entry->Text;
    }
    auto text = std::make_shared<const TIniText>(bytes);
    Put(Path, TEntry{*stamp, false, std::move(bytes), text, 0});
    return text;
  }

  // What a write has just put into the file.
  void Store(const QString& Path, QByteArray Bytes, TIniTextPtr Text) {
    const auto stamp = StampOf(Path);
    std::lock_guard<std::mutex> lock(FMutex);
    if (stamp)
      Put(Path, TEntry{*stamp, false, std::move(Bytes), std::move(Text), 0});
    else
      FFiles.erase(Path);
  }

private:
  struct TEntry {
    TFileStamp Stamp;
    bool Settled;
    // Kept to tell a change the stamp cannot show, until the stamp settles.
    QByteArray Bytes;
    TIniTextPtr Text;
    uint64_t LastUse;

    void Settle() {
      Settled = ::Settled(Stamp);
      if (Settled)
        Bytes.clear();
    }
  };

  TEntry* Find(const QString& Path) {
    const auto found = FFiles.find(Path);
    if (found == FFiles.end())
      return nullptr;
    found->second.LastUse = ++FUses;
    return &found->second;
  }

  void Put(const QString& Path, TEntry Entry) {
    Entry.LastUse = ++FUses;
    Entry.Settle();
    FFiles.insert_or_assign(Path, std::move(Entry));
    if (FFiles.size() > kFiles)
      FFiles.erase(std::min_element(FFiles.begin(), FFiles.end(), [](const auto& A, const auto& B) {
        return A.second.LastUse < B.second.LastUse;
      }));
  }

  // The settings file and the language file, with room for a few more.
  static constexpr size_t kFiles = 4;
  std::mutex FMutex;
  std::map<QString, TEntry> FFiles;
  uint64_t FUses = 0;
};

TIniCache& Cache() {
  static TIniCache cache;
  return cache;
}

QString PathOf(const std::string& FileName) {
  return QFileInfo(AnsiToQString(FileName)).absoluteFilePath();
}

TIniTextPtr ReadText(const std::string& FileName) {
  return Cache().Load(PathOf(FileName));
}

std::string FullPath(const std::string& FileName) {
  const QString path = AnsiToQString(FileName);
  return QDir::isRelativePath(path) ? QStringToAnsi(QFileInfo(path).absoluteFilePath()) : FileName;
}

} // namespace

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) const {
  const TIniTextPtr text = ReadText(FFileName);
  if (!text)
    return Default;
  const TKeyPlace place = text->Find(Section, Ident);
  return place.Key ? ValueOf(text->Lines[*place.Key]) : Default;
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const {
  return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& Section) const {
  const TIniTextPtr text = ReadText(FFileName);
  return text && text->Find(Section, std::string()).Section.has_value();
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  const TIniTextPtr text = ReadText(FFileName);
  return text && text->Find(Section, Ident).Key.has_value();
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
  const QString path = PathOf(FFileName);
  const QFileInfo info(path);
  // A read-only file would be replaced by the rename all the same: refuse it here. A file we
  // cannot read cannot be rewritten without losing its other lines.
  if (info.isDir() || (info.exists() && (!info.isWritable() || !info.isReadable())))
    throw EIniFileException(FullPath(FFileName));
  TIniTextPtr old;
  if (info.exists()) {
    old = Cache().Load(path);
    if (!old)
      throw EIniFileException(FullPath(FFileName));
  }
  TIniLines lines = old ? old->Lines : TIniLines{};
  const TKeyPlace place = old ? old->Find(Section, Ident) : TKeyPlace{};
  const bool indexHolds = SetValue(lines, place, Section, Ident, Value);
  QByteArray bytes = JoinLines(lines);
  if (!ReplaceFileContent(path, bytes))
    throw EIniFileException(FullPath(FFileName));
  auto text = indexHolds ? std::make_shared<const TIniText>(std::move(lines), old->Index)
                         : std::make_shared<const TIniText>(bytes);
  Cache().Store(path, std::move(bytes), std::move(text));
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
