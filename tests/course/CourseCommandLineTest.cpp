// The lesson hand-outs through the real program: the files it writes, the same seed giving the
// same text and sound, the sound keying the text, and the statuses of bad requests.
#include "MorseDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder with its own copy of the program. Run works inside it
// and leaves the program's error output in Err; Path names the files written there.
class CourseCommandLineTest : public ::testing::Test {
protected:
  // The program in a program folder of its own, so that no settings file of another run counts.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    const QDir built(TUMBEL_PROGRAM_DIR);
    // A fatal assertion here keeps the test body from running against a half-filled folder.
    // QFile::copy also carries over the permissions, so the copied program can be started.
    ASSERT_TRUE(QFile::copy(built.filePath("Tumbel2"), Dir.filePath("Tumbel2")));
    ASSERT_TRUE(QFile::copy(built.filePath("Rus.lng"), Dir.filePath("Rus.lng")));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("course"));
    for (const QString& name : QDir(built.filePath("course")).entryList(QDir::Files))
      ASSERT_TRUE(QFile::copy(built.filePath("course/" + name), Dir.filePath("course/" + name)));
  }

  // Runs the program to its end and returns its exit code, or -1 for a crash, which matches none
  // of the expected statuses 0, 1 and 2. The wait uses EXPECT because GoogleTest's fatal
  // assertions need a function returning void.
  int Run(const QStringList& Arguments) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Arguments and messages hold Cyrillic and Err is decoded as UTF-8, so the locale must not
    // depend on the machine.
    environment.insert("LC_ALL", "C.UTF-8");
    environment.remove("DISPLAY");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(Dir.path());
    program.start(Dir.filePath("Tumbel2"), Arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    Err = QString::fromUtf8(program.readAllStandardError());
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  }

  QString Path(const char* Name) const { return Dir.filePath(Name); }

  QTemporaryDir Dir;
  QString Err;
};

// A file that can't be opened reads as empty, so two missing files would compare equal. The
// heading check and ReadWav in the first test rule that out.
QByteArray ReadAll(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The groups of a radiogram file (code page 866, Cyrillic letters and digits) as the decoder
// writes them.
QString GroupsOf(const QByteArray& Radiogram) {
  QString text;
  const QList<QByteArray> lines = Radiogram.split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i)
    for (const char ch : lines[i]) {
      const auto byte = static_cast<unsigned char>(ch);
      // Both code page 866 and Unicode hold the capitals А to Я in one unbroken run, so an offset
      // is enough: 0x8A is 10 past 0x80 and gives К, 10 past А.
      if (byte >= 0x80 && byte <= 0x9F)
        text += QChar(u'А' + (byte - 0x80));
      else if (ch == ' ' || ch == '\r')
        text += ' ';
      else
        text += QChar(ch);
    }
  // The spaces made from line ends collapse into one and the last is trimmed, leaving a single
  // line like the decoder's.
  return text.simplified();
}

TEST_F(CourseCommandLineTest, TheSameSeedGivesTheSameTextAndSound) {
  const QStringList lesson = {"--lesson", "5", "--order", "ru", "--rate", "8000"};
  ASSERT_EQ(Run(lesson + QStringList{"--seed", "3", "--text", "a.txt", "--export-wav", "a.wav"}), 0)
      << Err.toStdString();
  ASSERT_EQ(Run(lesson + QStringList{"--seed", "3", "--text", "b.txt", "--export-wav", "b.wav"}), 0)
      << Err.toStdString();
  ASSERT_EQ(Run(lesson + QStringList{"--seed", "4", "--text", "c.txt"}), 0) << Err.toStdString();
  const QByteArray text = ReadAll(Path("a.txt"));
  EXPECT_TRUE(text.startsWith(
      "\x93\x90\x8e\x8a 5: \x8a \x8c \x90 \x91 \x93 \x80\r\n")) // УРОК 5: К М Р С У А
      << text.toStdString();
  EXPECT_EQ(ReadAll(Path("b.txt")), text);
  EXPECT_EQ(ReadAll(Path("b.wav")), ReadAll(Path("a.wav")));
  EXPECT_NE(ReadAll(Path("c.txt")), text);
  EXPECT_FALSE(QFile::exists(Path("c.wav")));

  // The sound keys the text, at the course's speeds, for the minute the lesson lasts.
  const QString groups = GroupsOf(text);
  EXPECT_TRUE(QRegularExpression("^([КМРСУА]{5} )*[КМРСУА]{5}$").match(groups).hasMatch())
      << groups.toStdString();
  std::vector<int16_t> samples;
  int rate = 0;
  ASSERT_TRUE(ReadWav(Path("a.wav").toStdString(), samples, rate));
  EXPECT_EQ(QString::fromStdString(DecodeMorse(samples, rate)), groups);
  // Whole groups need not fill the minute, so almost five seconds may be lacking: at 8000 samples
  // a second, more than 440000 and at most 480000 samples.
  EXPECT_LE(samples.size() / double(rate), 60.0);
  EXPECT_GT(samples.size() / double(rate), 55.0);
}

TEST_F(CourseCommandLineTest, MinutesAndOwnOrderShapeTheText) {
  // The own order, typed in lower case with a space, stands for КМР; lesson 2 takes three signs,
  // so the whole order.
  ASSERT_EQ(
      Run({"--lesson", "2", "--order", "км р", "--minutes", "2", "--speed", "60", "--no-farnsworth",
           "--seed", "1", "--text", "own.txt", "--export-wav", "own.wav", "--rate", "8000"}),
      0)
      << Err.toStdString();
  const QString groups = GroupsOf(ReadAll(Path("own.txt")));
  EXPECT_TRUE(QRegularExpression("^([КМР]{5} )*[КМР]{5}$").match(groups).hasMatch())
      << groups.toStdString();
  std::vector<int16_t> samples;
  int rate = 0;
  ASSERT_TRUE(ReadWav(Path("own.wav").toStdString(), samples, rate));
  EXPECT_LE(samples.size() / double(rate), 120.0);
  EXPECT_GT(samples.size() / double(rate), 114.0);
}

TEST_F(CourseCommandLineTest, BadRequestsEndWithTheExportsStatuses) {
  // Status 2 marks a request refused for its arguments, 1 a file that can't be written. The limit
  // of 39 for latin comes from its 40 signs, as lesson 1 starts with two.
  struct TCase {
    QStringList Arguments;
    int Status;
    const char* Message;
  } cases[] = {
      {{"--lesson", "2", "--order", "ККМ", "--text", "x.txt"}, 2, "встречается в порядке дважды"},
      {{"--lesson", "1", "--order", "К#", "--text", "x.txt"}, 2, "нет кода Морзе"},
      {{"--lesson", "1", "--order", "К✓М", "--text", "x.txt"}, 2, "Для знака «✓» нет кода Морзе"},
      {{"--lesson", "1", "--order", "К", "--text", "x.txt"}, 2, "не меньше двух знаков"},
      {{"--lesson", "0", "--text", "x.txt"}, 2, "--lesson wants"},
      {{"--lesson", "40", "--order", "latin", "--text", "x.txt"}, 2, "1..39"},
      {{"--lesson", "1", "--minutes", "11", "--text", "x.txt"}, 2, "--minutes wants 1..10"},
      {{"--lesson", "1", "--speed", "5", "--text", "x.txt"}, 2, "--speed wants"},
      {{"--lesson", "1"}, 2, "--text"},
      {{"--lesson", "1", "--text", "x.txt", "--export-wav", "x.txt"}, 2, "replace the radiogram"},
      {{"--lesson", "1", "--text", "no/such/folder/x.txt"}, 1, "cannot write"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arguments.join(' ').toStdString());
    EXPECT_EQ(Run(c.Arguments), c.Status);
    EXPECT_TRUE(Err.contains(QString::fromUtf8(c.Message))) << Err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("x.txt")));
  }
}

} // namespace
