/*
 * Tests TIniFile against real files in a temporary folder. A typical test lays down raw bytes with
 * Put, reads or writes through TIniFile, then compares the values read and the whole file as Get
 * returns it, so line endings, spacing and damaged lines count too. One test changes the file
 * behind a live TIniFile to show that the next read is not stale. The later tests take away rights
 * or disk space and skip themselves where the machine cannot set that up; a write that fails must
 * raise EIniFileException and leave the old contents in place.
 */
#include "IniFile.h"
#include "Errors.h"
#include "SmallDisk.h"
#include "UnwritableFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so no test sees a file left by another.
class IniFileTest : public ::testing::Test {
protected:
  // Must stay declared before Path, whose initialiser calls Dir.filePath: members are initialised
  // in declaration order. Its destructor removes the folder with what is in it.
  QTemporaryDir Dir;
  // Only the name is made here. The file does not exist until a test calls Put or writes through
  // TIniFile, and the tests for missing and new files rely on that.
  std::string Path = Dir.filePath(QStringLiteral("Tumbel2.ini")).toStdString();

  void Put(const std::string& Bytes) const { PutFile(Path, Bytes); }
  std::string Get() const { return GetFile(Path); }

  // Opens without QIODevice::Text, so \r\n and \n reach the disk as given. WriteOnly truncates, so
  // a second call replaces the contents but keeps the same file on disk. A failed ASSERT here
  // leaves only this helper, not the test that called it.
  static void PutFile(const std::string& FileName, const std::string& Bytes) {
    QFile file(QString::fromStdString(FileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }
  // The marker for a file that cannot be opened tells an absent file from an empty one, which
  // gives an empty string.
  static std::string GetFile(const std::string& FileName) {
    QFile file(QString::fromStdString(FileName));
    if (!file.open(QIODevice::ReadOnly))
      return "<missing>";
    return file.readAll().toStdString();
  }
};

struct ReadCase {
  const char* Ident;
  const char* Expected;
};

// The rules shown: the line is split at its first equals sign, blanks are trimmed from both sides,
// then one pair of matching quotes is taken off. Thus ""x"" loses only its outer pair and gives
// "x", while a lone quote, having no partner, stays.
TEST_F(IniFileTest, ReadsValuesByTheirRules) {
  Put("[Values]\r\n"
      "Plain=abc\r\n"
      "Blanks= \t abc def \t \r\n"
      "DoubleQuoted=\" |\"\r\n"
      "SingleQuoted=' |'\r\n"
      "Unquoted= |\r\n"
      "QuotesInside=a \"b\" c\r\n"
      "Mismatched=\"abc'\r\n"
      "OnlyOpening=\"abc\r\n"
      "LoneQuote=\"\r\n"
      "EmptyQuotes=\"\"\r\n"
      "TwoPairs=\"\"x\"\"\r\n"
      "BlanksOutsideQuotes=  \" x \"  \r\n"
      "Equals=a=b=c\r\n"
      "Empty=\r\n"
      "  Indented  =  ok\r\n");
  const TIniFile ini(Path);
  const ReadCase cases[] = {
      {"Plain", "abc"},         {"Blanks", "abc def"},
      {"DoubleQuoted", " |"},   {"SingleQuoted", " |"},
      {"Unquoted", "|"},        {"QuotesInside", "a \"b\" c"},
      {"Mismatched", "\"abc'"}, {"OnlyOpening", "\"abc"},
      {"LoneQuote", "\""},      {"EmptyQuotes", ""},
      {"TwoPairs", "\"x\""},    {"BlanksOutsideQuotes", " x "},
      {"Equals", "a=b=c"},      {"Empty", ""},
      {"Indented", "ok"},
  };
  // The default is a word that no case expects, so a key that was not found cannot pass for one
  // that was read. Empty and EmptyQuotes must give an empty string, not the default.
  for (const ReadCase& c : cases)
    EXPECT_EQ(ini.ReadString("Values", c.Ident, "default"), c.Expected) << c.Ident;
  EXPECT_EQ(ini.ReadString("Values", "Missing", "default"), "default");
  EXPECT_EQ(ini.ReadString("NoSuchSection", "Plain", "default"), "default");
}

TEST_F(IniFileTest, MissingFileGivesDefaults) {
  const TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString("Paths", "Language", "Rus.lng"), "Rus.lng");
  EXPECT_EQ(ini.ReadInteger("DialogAutomation", "TextVolume", 20), 20);
  EXPECT_TRUE(ini.ReadBool("DialogAutomation", "Formating", true));
  EXPECT_FALSE(ini.SectionExists("Paths"));
  // Reading must not create the file.
  EXPECT_EQ(Get(), "<missing>");
}

TEST_F(IniFileTest, NamesIgnoreLetterCase) {
  Put("[dialogsettings]\r\nCOLOROFWORKSPACE=1\r\n[FORMMAIN]\r\nwindowstate=wsmaximized\r\n");
  const TIniFile ini(Path);
  EXPECT_EQ(ini.ReadInteger("DialogSettings", "ColorOfWorkSpace", 0), 1);
  // Differs from the line above only in the case of one letter; both spellings must reach the same
  // key.
  EXPECT_EQ(ini.ReadInteger("DialogSettings", "ColorOfWorkspace", 0), 1);
  EXPECT_EQ(ini.ReadString("FormMain", "WindowState", ""), "wsmaximized");
  EXPECT_TRUE(ini.SectionExists("formMain"));
  EXPECT_TRUE(ini.ValueExists("FormMain", "WINDOWSTATE"));
  EXPECT_FALSE(ini.ValueExists("FormMain", "Top"));
}

// Text that is not wholly a number gives the caller's default: 12abc is not read as 12, nor 1.5 as
// 1. Hex may use all 32 bits and wraps to negative: 0x80000008 is 2147483656, less 4294967296
// gives -2147483640. Decimal text does not wrap, so 2147483648, one above the largest int, gives
// the default.
TEST_F(IniFileTest, ReadsIntegersAndBooleans) {
  struct IntCase {
    const char* Text;
    int Expected;
  };
  const int fallback = 255;
  const IntCase cases[] = {
      {"$FF", 255},
      {"0xFF", 255},
      {"0XfF", 255},
      {"red", fallback},
      {"12abc", fallback},
      {"", fallback},
      {"$", fallback},
      {"0x", fallback},
      {"1.5", fallback},
      {"16711680", 16711680},
      {"-2147483640", -2147483640},
      {"0x80000008", -2147483640},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", fallback},
      {"+7", 7},
      {"-0", 0},
      {" 42 ", 42},
  };
  std::string text = "[Colors]\r\n";
  // Each case gets a key made from its index, K0, K1 and so on. The reading loop below builds the
  // same names, so both must go through the array in the same way.
  for (size_t i = 0; i < std::size(cases); ++i)
    text += "K" + std::to_string(i) + "=" + cases[i].Text + "\r\n";
  text += "[Flags]\r\nOne=1\r\nZero=0\r\nTwo=2\r\nMinus=-1\r\nWord=true\r\n";
  Put(text);
  const TIniFile ini(Path);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ini.ReadInteger("Colors", "K" + std::to_string(i), fallback), cases[i].Expected)
        << '"' << cases[i].Text << '"';
  EXPECT_TRUE(ini.ReadBool("Flags", "One", false));
  EXPECT_FALSE(ini.ReadBool("Flags", "Zero", true));
  // Any number other than zero counts as true, negative ones included.
  EXPECT_TRUE(ini.ReadBool("Flags", "Two", false));
  EXPECT_TRUE(ini.ReadBool("Flags", "Minus", false));
  // Word holds the text "true", which is not a number, so the default comes back. Asking with both
  // defaults proves that the text itself is not understood.
  EXPECT_TRUE(ini.ReadBool("Flags", "Word", true));
  EXPECT_FALSE(ini.ReadBool("Flags", "Word", false));
  EXPECT_FALSE(ini.ReadBool("Flags", "Missing", false));
}

TEST_F(IniFileTest, LongValuesAreCutAt2047Characters) {
  // The repeating alphabet makes position visible: a cut that kept 2047 characters from the wrong
  // place would differ, which a run of one letter would hide. The last character kept has index
  // 2046, and 2046 % 26 is 18, an 's'.
  std::string value(3000, 'x');
  for (size_t i = 0; i < value.size(); ++i)
    value[i] = static_cast<char>('a' + i % 26);
  Put("[S]\r\nLong=" + value + "\r\n");
  const std::string read = TIniFile(Path).ReadString("S", "Long", "");
  EXPECT_EQ(read, value.substr(0, 2047));
}

TEST_F(IniFileTest, DamagedFilesAreReadWhereTheyCanBe) {
  // The length is given because the bytes include a zero; without it the string would end there
  // and lose the final z.
  const std::string binary("\x01\x02\xFF\x80\x7F\x00z", 7);
  Put("garbage before any section\r\n"
      "Orphan=1\r\n"
      "[Paths]\r\n"
      "just some words\r\n"
      "Language=Eng.lng\r\n"
      "[FormMain\r\n"
      "Top=10\r\n"
      "[FormAbout] trailing junk\r\n"
      "Left=20\r\n"
      "[Binary]\r\n"
      "Bytes=" +
      binary +
      "\r\n"
      "Language=second\r\n"
      "[Paths]\r\n"
      "Language=third\r\n"
      "InitialDir=C:\\\r\n");
  const TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString("Paths", "Language", ""), "Eng.lng");
  // An unterminated header opens no section: the keys below it stay in the section above.
  EXPECT_FALSE(ini.SectionExists("FormMain"));
  // Top stands below the unterminated [FormMain header, so it belongs to Paths.
  EXPECT_EQ(ini.ReadInteger("Paths", "Top", 0), 10);
  // Text after the closing bracket does not spoil a header.
  EXPECT_EQ(ini.ReadInteger("FormAbout", "Left", 0), 20);
  EXPECT_EQ(ini.ReadString("Binary", "Bytes", ""), binary);
  // A key above the first header belongs to no section, not even to one with an empty name.
  EXPECT_FALSE(ini.ValueExists("", "Orphan"));
  // InitialDir stands only under the second [Paths] header, so the search goes on past the first
  // section of that name. Language is in both, and there the first one won. The backslash at the
  // end of the line is plain text, not an escape.
  EXPECT_EQ(ini.ReadString("Paths", "InitialDir", ""), "C:\\");
}

// Reading and writing must agree on which duplicate counts. If the write changed the second line,
// the next read would still return the old value from the first.
TEST_F(IniFileTest, FirstOfADuplicatedKeyIsReadAndReplaced) {
  Put("[Paths]\r\nLanguage=first\r\nlanguage=second\r\n");
  TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString("Paths", "Language", ""), "first");
  ini.WriteString("Paths", "Language", "new");
  EXPECT_EQ(Get(), "[Paths]\r\nLanguage=new\r\nlanguage=second\r\n");
  EXPECT_EQ(ini.ReadString("Paths", "Language", ""), "new");
}

// A value that brings a line break of its own splits its line: the next reads see the file as
// it now stands, not the lines it had.
TEST_F(IniFileTest, AValueWithALineBreakIsReadBackAsTheFileNowStands) {
  Put("[S]\r\nA=1\r\nB=2\r\n");
  TIniFile ini(Path);
  // This read comes before the write on purpose: the object has now seen B as 2, and would give
  // that again if it kept its old lines.
  EXPECT_EQ(ini.ReadString("S", "B", ""), "2");
  // The file now holds A=x, B=9 and B=2 on separate lines. The first B is the one read, hence 9,
  // and the next write replaces that line and leaves B=2 alone.
  ini.WriteString("S", "A", "x\r\nB=9");
  EXPECT_EQ(ini.ReadString("S", "B", ""), "9");
  ini.WriteString("S", "B", "10");
  EXPECT_EQ(Get(), "[S]\r\nA=x\r\nB=10\r\nB=2\r\n");
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. If stat fails, the
// caller gets a zeroed structure and the test is marked as failed.
struct stat StatOf(const std::string& FileName) {
  struct stat st {};
  EXPECT_EQ(::stat(FileName.c_str(), &st), 0);
  return st;
}

// Another program changes the file between two reads, keeping its size: each way of doing so
// must be seen by the next read.
TEST_F(IniFileTest, AFileChangedByAnotherProgramIsReadAfresh) {
  // Both texts have the same length, so the size gives no hint that the file has changed.
  const std::string before = "[Paths]\r\nLanguage=Rus.lng\r\n";
  const std::string after = "[Paths]\r\nLanguage=Eng.lng\r\n";
  const std::string other = Dir.filePath(QStringLiteral("other.ini")).toStdString();
  // One object serves the whole loop, so whatever it remembers from one read is still there at the
  // next.
  const TIniFile ini(Path);
  struct Change {
    const char* Name;
    std::function<void()> Make;
  };
  const std::vector<Change> changes = {
      {"rewritten in place with its old modification time",
       [&] {
         // The times must be taken before PutFile, which sets new ones. Once utimensat has put
         // them back, size, modification time and inode are as before; the status change time
         // still moves, since utimensat cannot set it.
         const struct stat old = StatOf(Path);
         PutFile(Path, after);
         const timespec times[2] = {old.st_atim, old.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, Path.c_str(), times, 0), 0);
       }},
      {"replaced by another file of the same size and time",
       [&] {
         PutFile(other, after);
         const struct stat old = StatOf(Path);
         // The array order is fixed by utimensat: access time first, then modification time.
         const timespec times[2] = {old.st_atim, old.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), times, 0), 0);
         // The rename puts a different inode under the same name. It works because both files are
         // in the same folder, and so on one file system.
         ASSERT_EQ(::rename(other.c_str(), Path.c_str()), 0);
       }},
      {"removed", [&] { ASSERT_TRUE(QFile::remove(QString::fromStdString(Path))); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.Name);
    // Starts each round from the same text, also bringing the file back after a round that took it
    // away. The read that follows makes the object load this text before the change.
    Put(before);
    ASSERT_EQ(ini.ReadString("Paths", "Language", ""), "Rus.lng");
    change.Make();
    EXPECT_EQ(ini.ReadString("Paths", "Language", ""),
              QFile::exists(QString::fromStdString(Path)) ? "Eng.lng" : "");
  }
}

TEST_F(IniFileTest, ReadsLineFeedOnlyFiles) {
  // The last line has no line ending at all and must still be read.
  Put("[Paths]\nLanguage=Eng.lng\n\n[FormMain]\nTop=5");
  const TIniFile ini(Path);
  EXPECT_EQ(ini.ReadString("Paths", "Language", ""), "Eng.lng");
  EXPECT_EQ(ini.ReadInteger("FormMain", "Top", 0), 5);
}

TEST_F(IniFileTest, WriteKeepsEveryOtherLineByteForByte) {
  // The mix is deliberate: a bare \n, blanks around a value, a line that is no key, bytes outside
  // ASCII and no line ending at the end. A writer that rebuilt the file from parsed keys would
  // lose these.
  const std::string before = std::string("; a comment\r\n"
                                         "[Paths]\n"
                                         "Language = Eng.lng   \r\n"
                                         "junk line \x01\xFF\r\n"
                                         "InitialDir=C:\\old\r\n"
                                         "\r\n"
                                         "[FormMain]\r\n"
                                         "Top=1\r\n"
                                         "\r\n"
                                         "\r\n"
                                         "[DialogSettings]\r\n"
                                         "Font=Terminal");
  Put(before);
  TIniFile ini(Path);
  // The line is found without regard to case and keeps the spelling it has in the file,
  // InitialDir, not the caller's.
  ini.WriteString("paths", "INITIALDIR", "D:\\new");
  // A new key goes after the last line of its section that is not empty, so Left lands under Top
  // and the two empty lines stay in front of the next header.
  ini.WriteInteger("FormMain", "Left", -8);
  // Font=Terminal ends without a line break, so one has to be added first or Flag would be glued
  // to it.
  ini.WriteBool("DialogSettings", "Flag", false);
  // The missing section is added at the end after one empty line. The quotes keep the leading
  // blank of the value, which an ordinary read would trim.
  ini.WriteQuotedString("DialogAutomation", "Format21", " |");
  EXPECT_EQ(Get(), std::string("; a comment\r\n"
                               "[Paths]\n"
                               "Language = Eng.lng   \r\n"
                               "junk line \x01\xFF\r\n"
                               "InitialDir=D:\\new\r\n"
                               "\r\n"
                               "[FormMain]\r\n"
                               "Top=1\r\n"
                               "Left=-8\r\n"
                               "\r\n"
                               "\r\n"
                               "[DialogSettings]\r\n"
                               "Font=Terminal\r\n"
                               "Flag=0\r\n"
                               "\r\n"
                               "[DialogAutomation]\r\n"
                               "Format21=\" |\"\r\n"));
  EXPECT_EQ(ini.ReadString("DialogAutomation", "Format21", ""), " |");
  EXPECT_EQ(ini.ReadInteger("FormMain", "Left", 0), -8);
  EXPECT_FALSE(ini.ReadBool("DialogSettings", "Flag", true));
}

TEST_F(IniFileTest, WritesANewFileWithCrLf) {
  // There is no file yet, so the first write creates it. An empty line separates sections but does
  // not come before the first one.
  TIniFile ini(Path);
  ini.WriteString("Paths", "InitialDir", "/home/user");
  ini.WriteInteger("FormMain", "Top", 12);
  ini.WriteBool("DialogAutomation", "Formating", true);
  EXPECT_EQ(Get(), "[Paths]\r\nInitialDir=/home/user\r\n\r\n[FormMain]\r\nTop=12\r\n\r\n"
                   "[DialogAutomation]\r\nFormating=1\r\n");
}

TEST_F(IniFileTest, BinaryValuesRoundTrip) {
  const std::string bytes("\x01\x80\xFF\x00\xF0\x7F", 6);
  TIniFile ini(Path);
  ini.WriteString("S", "Bytes", bytes);
  EXPECT_EQ(ini.ReadString("S", "Bytes", ""), bytes);
}

TEST_F(IniFileTest, ALineBreakInAQuotedValueSplitsIt) {
  TIniFile ini(Path);
  ini.WriteQuotedString("DialogAutomation", "DevideSymbols", ",.\r\n;");
  // The new key must go below both halves of the split value, not between them.
  ini.WriteInteger("DialogAutomation", "TextVolume", 20);
  EXPECT_EQ(Get(), "[DialogAutomation]\r\nDevideSymbols=\",.\r\n;\"\r\nTextVolume=20\r\n");
  // The first line holds an opening quote with no closing one, so the quote is kept as part of the
  // value.
  EXPECT_EQ(ini.ReadString("DialogAutomation", "DevideSymbols", ""), "\",.");
}

TEST_F(IniFileTest, AFolderThatTakesNoNewFilesHasTheFileWrittenInPlace) {
  // The file has to exist before the folder is closed to new files; after that, only a write into
  // the existing file can succeed.
  Put("[Paths]\r\nInitialDir=old\r\n");
  TUnwritableFolder folder(Dir.path());
  if (!folder.Active())
    GTEST_SKIP() << "cannot make a folder unwritable here";
  TIniFile ini(Path);
  ini.WriteString("Paths", "InitialDir", "new");
  EXPECT_EQ(Get(), "[Paths]\r\nInitialDir=new\r\n");

  const std::string other = Dir.filePath(QStringLiteral("Other.ini")).toStdString();
  try {
    TIniFile(other).WriteString("Paths", "InitialDir", "new");
    // FAIL returns from the test rather than throwing, so the handler below cannot mistake it for
    // the expected exception.
    FAIL() << "a new file was reported written in a folder that takes none";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + other);
  }
}

TEST_F(IniFileTest, AFileThatCannotBeWrittenRaisesAndIsLeftAlone) {
  const std::string before = "[Paths]\r\nInitialDir=old\r\n";
  Put(before);
  TUnwritableFolder folder(Dir.path());
  // Closing the folder alone would not do: the test above shows that an existing file is then
  // still written in place.
  TUnwritableFile file(QString::fromStdString(Path));
  if (!folder.Active() || !file.Active())
    GTEST_SKIP() << "cannot make a folder and a file unwritable here";
  TIniFile ini(Path);
  try {
    ini.WriteString("Paths", "InitialDir", "new");
    FAIL() << "the write reported success";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + Path);
  }
  EXPECT_EQ(Get(), before);
  // The object must not keep the value it failed to store.
  EXPECT_EQ(ini.ReadString("Paths", "InitialDir", ""), "old");
}

TEST_F(IniFileTest, AFullDiskRaisesAndLeavesTheFileAlone) {
  const QString mountPoint = Dir.filePath(QStringLiteral("disk"));
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("disk")));
  TSmallDisk disk(mountPoint);
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  const std::string path = (mountPoint + QStringLiteral("/Tumbel2.ini")).toStdString();
  const std::string before = "[Paths]\r\nInitialDir=old\r\n";
  // The file is written while there is still room; Fill then uses up the space that the later
  // write would need.
  PutFile(path, before);
  ASSERT_TRUE(disk.Fill());
  TIniFile ini(path);
  try {
    ini.WriteString("Paths", "InitialDir", "new");
    FAIL() << "the write reported success";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + path);
  }
  EXPECT_EQ(GetFile(path), before);
}

TEST_F(IniFileTest, ReadOnlyFileRaisesAndStaysAsItWas) {
  const std::string before = "[Paths]\r\nInitialDir=old\r\n";
  Put(before);
  // The folder still takes new files, so putting a new file in place of this one by a rename would
  // get past its mode. The write is expected to respect the mode all the same.
  QFile::setPermissions(QString::fromStdString(Path), QFile::ReadOwner | QFile::ReadGroup);
  const TWithoutFileRights withoutRights;
  // Permission bits do not stop a user such as root, so the test asks the system whether they have
  // any effect here.
  if (::access(Path.c_str(), W_OK) == 0)
    GTEST_SKIP() << "read-only files are writable for this user";
  TIniFile ini(Path);
  EXPECT_THROW(ini.WriteString("Paths", "InitialDir", "new"), EIniFileException);
  EXPECT_EQ(Get(), before);
}

TEST_F(IniFileTest, PathsThatCannotHoldAFileRaiseWithTheFullPath) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder.ini")));
  const std::string folder = Dir.filePath(QStringLiteral("folder.ini")).toStdString();
  const std::string missing = Dir.filePath(QStringLiteral("no/such/dir/Tumbel2.ini")).toStdString();
  // Two different obstacles: a folder that already has the file's name, and a parent folder that
  // does not exist.
  for (const std::string& path : {folder, missing}) {
    TIniFile ini(path);
    try {
      ini.WriteInteger("FormMain", "Top", 1);
      // ADD_FAILURE lets the loop go on to the second path, where FAIL would end the test.
      ADD_FAILURE() << "the write to " << path << " reported success";
    } catch (const EIniFileException& e) {
      EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
    EXPECT_EQ(ini.ReadInteger("FormMain", "Top", 7), 7);
  }
  EXPECT_TRUE(QFileInfo(QString::fromStdString(folder)).isDir());

  // A relative name is reported as the full path.
  const QString previous = QDir::currentPath();
  // The current folder belongs to the whole process, so it has to be put back for later tests.
  // That is why the block uses ADD_FAILURE: FAIL would return before the last line.
  ASSERT_TRUE(QDir::setCurrent(Dir.path()));
  try {
    TIniFile("folder.ini").WriteInteger("FormMain", "Top", 1);
    ADD_FAILURE() << "the write reported success";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + folder);
  }
  QDir::setCurrent(previous);
}

// Paths are ANSI bytes; on disk the name is the same Cyrillic text.
TEST_F(IniFileTest, PathsAreAnsiText) {
  const std::string folder = Dir.path().toStdString();
  // The name is nine Windows-1251 bytes, one for each Cyrillic letter.
  const std::string name = folder + "/\xCD\xE0\xF1\xF2\xF0\xEE\xE9\xEA\xE8.ini";
  TIniFile ini(name);
  ini.WriteString("Paths", "InitialDir", "x");
  // Looks for the file through Qt, by its Unicode name. Reading back through TIniFile alone would
  // not show a wrong conversion, as both directions would share it.
  EXPECT_TRUE(QFile::exists(Dir.filePath(QString::fromUtf8("Настройки.ini"))));
  EXPECT_EQ(ini.ReadString("Paths", "InitialDir", ""), "x");
}

} // namespace
