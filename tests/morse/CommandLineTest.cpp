// The batch export of the command line: exit statuses, options over the settings file's values,
// the progress line and the help.
#include "IniFile.h"
#include "MorseCommandLine.h"
#include "MorseDecoder.h"
#include "MorseTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    QFile radiogram(Dir.filePath("r.txt"));
    ASSERT_TRUE(radiogram.open(QIODevice::WriteOnly));
    radiogram.write(QByteArray::fromStdString(Oem("ЗАГОЛОВОК\r\n=|ПАРИЖ|_|12345|_\r\n")));
  }
  int Run(const QStringList& Arguments) {
    Out.str("");
    Err.str("");
    return RunMorseCommandLine(Arguments, Ini().toStdString(), Out, Err);
  }
  QString Path(const char* Name) const { return Dir.filePath(Name); }
  QString Ini() const { return Dir.filePath("Tumbel2.ini"); }
  int64_t SamplesOf(const QString& Wav, int* Rate = nullptr) {
    std::vector<int16_t> samples;
    int rate = 0;
    if (!ReadWav(Wav.toStdString(), samples, rate))
      return -1;
    if (Rate)
      *Rate = rate;
    return static_cast<int64_t>(samples.size());
  }

  QTemporaryDir Dir;
  std::ostringstream Out, Err;
};

} // namespace

TEST_F(CommandLineTest, WritesTheWavFileWithAProgressLineAndStatusZero) {
  ASSERT_EQ(Run({"--export-wav", Path("r.txt"), Path("out.wav")}), 0) << Err.str();
  std::vector<int16_t> samples;
  int rate = 0;
  ASSERT_TRUE(ReadWav(Path("out.wav").toStdString(), samples, rate));
  EXPECT_EQ(DecodeMorse(samples, rate), "= ПАРИЖ 12345");
  EXPECT_NE(Err.str().find("100%"), std::string::npos) << Err.str();
}

TEST_F(CommandLineTest, OptionsOverrideTheSettingsFile) {
  TIniFile ini(Ini().toStdString());
  ini.WriteInteger("Morse", "CharSpeed", 120);
  ini.WriteInteger("Morse", "SampleRate", 8000);
  ASSERT_EQ(Run({"--export-wav", Path("r.txt"), Path("a.wav")}), 0) << Err.str();
  ASSERT_EQ(Run({"--export-wav", Path("r.txt"), Path("b.wav"), "--speed", "60"}), 0);
  int rate = 0;
  const int64_t fast = SamplesOf(Path("a.wav"), &rate);
  EXPECT_EQ(rate, 8000);
  EXPECT_EQ(SamplesOf(Path("b.wav")), 2 * fast);
  ASSERT_EQ(Run({"--rate", "44100", "--noise", "20", "--qsb", "30,5", "--qrm", "80,-200,-10",
                 "--seed", "3", "--overall-speed", "40", "--tone", "800", "--volume", "50",
                 "--export-wav", Path("r.txt"), Path("c.wav")}),
            0)
      << Err.str();
  EXPECT_GT(SamplesOf(Path("c.wav"), &rate), 0);
  EXPECT_EQ(rate, 44100);
}

TEST_F(CommandLineTest, BadInputEndsWithStatusTwoAndNoFile) {
  const QStringList cases[] = {
      {"--export-wav", Path("missing.txt"), Path("out.wav")},
      {"--export-wav", Path("r.txt")},
      {"--export-wav", Path("r.txt"), Path("out.wav"), "--speed"},
      {"--export-wav", Path("r.txt"), Path("out.wav"), "--speed", "9"},
      {"--export-wav", Path("r.txt"), Path("out.wav"), "--speed", "fast"},
      {"--export-wav", Path("r.txt"), Path("out.wav"), "--rate", "12345"},
      {"--export-wav", Path("r.txt"), Path("out.wav"), "--qsb", "30"},
      {"--export-wav", Path("r.txt"), Path("out.wav"), "--loud"},
      {"--export-wav", Path("r.txt"), Path("out.wav"), Path("extra.wav")},
  };
  for (const QStringList& arguments : cases) {
    EXPECT_EQ(Run(arguments), 2) << arguments.join(' ').toStdString();
    EXPECT_FALSE(Err.str().empty());
    EXPECT_FALSE(QFile::exists(Path("out.wav")));
  }
}

TEST_F(CommandLineTest, AFileThatCannotBeWrittenIsStatusOne) {
  EXPECT_EQ(Run({"--export-wav", Path("r.txt"), Path("no/folder/out.wav")}), 1);
  EXPECT_NE(Err.str().find("Cannot create file"), std::string::npos) << Err.str();
}

TEST_F(CommandLineTest, HelpListsTheOptions) {
  EXPECT_EQ(Run({"--help"}), 0);
  for (const char* option : {"--export-wav", "--speed", "--overall-speed", "--tone", "--volume",
                             "--rate", "--noise", "--qsb", "--qrm", "--seed"})
    EXPECT_NE(Out.str().find(option), std::string::npos) << option;
  EXPECT_TRUE(IsMorseCommandLine({"--help"}));
  EXPECT_TRUE(IsMorseCommandLine({"a", "--export-wav"}));
  EXPECT_FALSE(IsMorseCommandLine({"radiogram.txt"}));
}
