// The batch export of the command line: exit statuses, what each option changes in the written
// sound, the radiogram read whole, a full disk and an output that is the radiogram itself, the
// progress line and the help.
#include "IniFile.h"
#include "MorseCommandLine.h"
#include "MorseDecoder.h"
#include "MorseTestSupport.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    return RunMorseCommandLine(Arguments, Ini().toStdString(), Out, Err, Terminal);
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

  // The samples of a WAV file written with these options at 8000 Hz.
  std::vector<int16_t> Export(const QStringList& Options) {
    const QString wav = Path("options.wav");
    QFile::remove(wav);
    std::vector<int16_t> samples;
    int rate = 0;
    EXPECT_EQ(Run(QStringList{"--export-wav", Path("r.txt"), wav, "--rate", "8000"} + Options), 0)
        << Err.str();
    EXPECT_TRUE(ReadWav(wav.toStdString(), samples, rate));
    return samples;
  }

  QTemporaryDir Dir;
  std::ostringstream Out, Err;
  bool Terminal = false;
};

QByteArray ReadAll(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(Bytes), Bytes.size());
}

struct TRange {
  size_t Begin, End;
  double Seconds(int Rate) const { return static_cast<double>(End - Begin) / Rate; }
};

// The marks of a sound without noise: runs of samples apart from silence (a zero crossing of
// the tone is a sample or two, a gap many).
std::vector<TRange> Marks(const std::vector<int16_t>& Samples) {
  std::vector<TRange> marks;
  size_t zeros = 0;
  for (size_t i = 0; i < Samples.size(); ++i) {
    if (Samples[i] == 0) {
      ++zeros;
      continue;
    }
    if (marks.empty() || zeros >= 8)
      marks.push_back({i, i + 1});
    marks.back().End = i + 1;
    zeros = 0;
  }
  return marks;
}

double ShortestMark(const std::vector<int16_t>& Samples, int Rate) {
  double shortest = 1e9;
  for (const TRange& mark : Marks(Samples))
    shortest = std::min(shortest, mark.Seconds(Rate));
  return shortest;
}

int Peak(const std::vector<int16_t>& Samples, const TRange& Range) {
  int peak = 0;
  for (size_t i = Range.Begin; i < Range.End; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(Samples[i])));
  return peak;
}

// The tone of the longest mark, from its zero crossings.
double ToneOf(const std::vector<int16_t>& Samples, int Rate) {
  const std::vector<TRange> marks = Marks(Samples);
  const TRange longest = *std::max_element(marks.begin(), marks.end(), [](auto& A, auto& B) {
    return A.End - A.Begin < B.End - B.Begin;
  });
  int crossings = 0;
  for (size_t i = longest.Begin + 1; i < longest.End; ++i)
    crossings += (Samples[i - 1] < 0) != (Samples[i] < 0);
  return crossings / 2.0 / longest.Seconds(Rate);
}

// The power of a tone in the samples the mask marks (a Goertzel filter over each run of them).
double PowerAt(const std::vector<int16_t>& Samples, const std::vector<bool>& Mask, double Hz,
               int Rate) {
  const double coefficient = 2 * std::cos(2 * M_PI * Hz / Rate);
  double power = 0, s1 = 0, s2 = 0;
  for (size_t i = 0; i <= Samples.size(); ++i) {
    if (i == Samples.size() || !Mask[i]) {
      power += s1 * s1 + s2 * s2 - coefficient * s1 * s2;
      s1 = s2 = 0;
      continue;
    }
    const double s0 = Samples[i] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return power;
}

// The ratio in dB of the signal to the noise, each measured where a noiseless copy of the same
// keying has marks and where it is silent.
double MeasuredSnr(const std::vector<int16_t>& Noisy, const std::vector<int16_t>& Clean) {
  double mark = 0, gap = 0;
  size_t marks = 0, gaps = 0;
  for (size_t i = 0; i < Clean.size(); ++i) {
    const double power = static_cast<double>(Noisy[i]) * Noisy[i];
    if (Clean[i] != 0) {
      mark += power;
      ++marks;
    } else {
      gap += power;
      ++gaps;
    }
  }
  const double noise = gap / static_cast<double>(gaps);
  return 10 * std::log10((mark / static_cast<double>(marks) - noise) / noise);
}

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

// A dot is one unit, 6/N seconds; Farnsworth spacing keeps the marks and stretches the gaps.
TEST_F(CommandLineTest, SpeedsSetTheMarksAndTheGaps) {
  const std::vector<int16_t> at60 = Export({"--speed", "60"});
  const std::vector<int16_t> at120 = Export({"--speed", "120"});
  const std::vector<int16_t> spaced = Export({"--speed", "120", "--overall-speed", "60"});
  EXPECT_NEAR(ShortestMark(at60, 8000), 0.1, 0.006);
  EXPECT_NEAR(ShortestMark(at120, 8000), 0.05, 0.006);
  EXPECT_NEAR(ShortestMark(spaced, 8000), 0.05, 0.006);
  const std::vector<TRange> marks = Marks(at120), spacedMarks = Marks(spaced);
  ASSERT_EQ(spacedMarks.size(), marks.size());
  for (size_t i = 0; i < marks.size(); ++i)
    EXPECT_NEAR(spacedMarks[i].Seconds(8000), marks[i].Seconds(8000), 0.001) << i;
  EXPECT_GT(spaced.size(), at120.size() * 3 / 2) << "the gaps stretched";

  TIniFile ini(Ini().toStdString());
  ini.WriteBool("Morse", "Farnsworth", true);
  ini.WriteInteger("Morse", "OverallSpeed", 30);
  EXPECT_EQ(Export({"--speed", "120", "--no-farnsworth"}), at120);
}

TEST_F(CommandLineTest, ToneAndVolumeSetTheMarks) {
  const struct {
    const char* Tone;
    const char* Volume;
    double Hz;
    int Peak;
  } cases[] = {{"500", "100", 500, 32767}, {"1200", "50", 1200, 16384}, {"1000", "10", 1000, 3277}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tone);
    const std::vector<int16_t> samples = Export({"--tone", c.Tone, "--volume", c.Volume});
    EXPECT_NEAR(ToneOf(samples, 8000), c.Hz, c.Hz * 0.01);
    EXPECT_NEAR(Peak(samples, {0, samples.size()}), c.Peak, c.Peak * 0.01);
  }
}

// The noise comes at the ratio asked for, from the seed: the same seed gives the same sound.
TEST_F(CommandLineTest, NoiseComesAtItsRatioFromItsSeed) {
  const std::vector<int16_t> clean = Export({});
  const std::vector<int16_t> at0 = Export({"--noise", "0", "--seed", "5"});
  const std::vector<int16_t> at20 = Export({"--noise", "20", "--seed", "5"});
  ASSERT_EQ(at0.size(), clean.size());
  EXPECT_NEAR(MeasuredSnr(at0, clean) + 20, MeasuredSnr(at20, clean), 1.0);
  EXPECT_EQ(Export({"--noise", "0", "--seed", "5"}), at0);
  EXPECT_NE(Export({"--noise", "0", "--seed", "6"}), at0);
}

TEST_F(CommandLineTest, FadingAndASecondStationAreHeard) {
  const std::vector<int16_t> clean = Export({});
  const auto peakRatio = [](const std::vector<int16_t>& Samples) {
    int lowest = 32767, highest = 0;
    for (const TRange& mark : Marks(Samples)) {
      lowest = std::min(lowest, Peak(Samples, mark));
      highest = std::max(highest, Peak(Samples, mark));
    }
    return static_cast<double>(lowest) / highest;
  };
  EXPECT_GT(peakRatio(clean), 0.99);
  EXPECT_LT(peakRatio(Export({"--qsb", "60,2"})), 0.5) << "60 per cent lost at the bottom";

  // Where the station is silent the other one is heard, 400 Hz above it.
  const std::vector<int16_t> qrm = Export({"--tone", "700", "--qrm", "90,400,0"});
  ASSERT_EQ(qrm.size(), clean.size());
  std::vector<bool> silent(clean.size());
  for (size_t i = 0; i < clean.size(); ++i)
    silent[i] = clean[i] == 0;
  EXPECT_GT(PowerAt(qrm, silent, 1100, 8000), 100 * PowerAt(qrm, silent, 700, 8000));
  EXPECT_EQ(PowerAt(clean, silent, 1100, 8000), 0);
}

// The settings file may turn every band condition on; the options turn each off again.
TEST_F(CommandLineTest, NoOptionsTurnTheSettingsFileConditionsOff) {
  const std::vector<int16_t> clean = Export({});
  TIniFile ini(Ini().toStdString());
  for (const char* key : {"Noise", "Qsb", "Qrm"})
    ini.WriteBool("Morse", key, true);
  EXPECT_NE(Export({}), clean);
  EXPECT_EQ(Export({"--no-noise", "--no-qsb", "--no-qrm"}), clean);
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

// A WAV of a few hundred samples fails only at the last flush onto a full disk; one larger than a
// small disk fails half way. Either way the old file stays as it was, with nothing beside it.
TEST_F(CommandLineTest, AFullDiskIsStatusOneAndKeepsTheOldFile) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir("disk"));
  TSmallDisk disk(Path("disk"));
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  const QString wav = Path("disk/old.wav");
  const QByteArray before(3000, 'w');
  WriteFile(wav, before);
  WriteFile(Path("e.txt"), "HEAD\r\nE\r\n");
  const struct {
    const char* Name;
    bool Fill;
    QStringList Arguments;
  } cases[] = {
      {"1.3 KB onto a full disk",
       true,
       {"--export-wav", Path("e.txt"), wav, "--speed", "600", "--rate", "8000"}},
      {"300 KB onto a 64 KB disk", false, {"--export-wav", Path("r.txt"), wav, "--rate", "8000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    QFile::remove(Path("disk/filler"));
    if (c.Fill) {
      ASSERT_TRUE(disk.Fill());
    }
    EXPECT_EQ(Run(c.Arguments), 1) << Err.str();
    EXPECT_NE(Err.str().find("Tumbel2: Unable to write to " + wav.toStdString() + "\n"),
              std::string::npos)
        << Err.str();
    EXPECT_TRUE(ReadAll(wav) == before) << ReadAll(wav).size() << " bytes";
    EXPECT_EQ(QDir(Path("disk")).entryList(QDir::Files | QDir::Hidden).size(), c.Fill ? 2 : 1);
  }
}

TEST_F(CommandLineTest, AnOutputThatIsTheRadiogramIsRefusedWithStatusTwo) {
  const QByteArray radiogram = ReadAll(Path("r.txt"));
  ASSERT_TRUE(QFile::link(Path("r.txt"), Path("link.txt")));
  ASSERT_TRUE(QDir(Dir.path()).mkdir("sub"));
  for (const QString& output : {Path("r.txt"), Path("link.txt"), Path("sub/../r.txt")}) {
    SCOPED_TRACE(output.toStdString());
    EXPECT_EQ(Run({"--export-wav", Path("r.txt"), output}), 2);
    EXPECT_NE(Err.str().find(Path("r.txt").toStdString()), std::string::npos) << Err.str();
    EXPECT_EQ(ReadAll(Path("r.txt")), radiogram);
  }
  EXPECT_EQ(Run({"--export-wav", Path("link.txt"), Path("r.txt")}), 2) << "nor the other way";
  EXPECT_EQ(ReadAll(Path("r.txt")), radiogram);
}

// A NUL is a character like the others (a word gap), as the radiogram window reads it.
TEST_F(CommandLineTest, TheWholeRadiogramIsKeyedPastANul) {
  WriteFile(Path("nul.txt"), QByteArray::fromStdString(Oem("Ш\r\nПАРИЖ") + std::string(1, '\0') +
                                                       Oem("12345\r\nАБВГД\r\n")));
  ASSERT_EQ(Run({"--export-wav", Path("nul.txt"), Path("out.wav")}), 0) << Err.str();
  std::vector<int16_t> samples;
  int rate = 0;
  ASSERT_TRUE(ReadWav(Path("out.wav").toStdString(), samples, rate));
  EXPECT_EQ(DecodeMorse(samples, rate), "ПАРИЖ 12345 АБВГД");
}

// On a terminal the progress is one line rewritten in place; in a log file a line for each tenth.
TEST_F(CommandLineTest, TheProgressSuitsWhereItGoes) {
  const QStringList arguments = {"--export-wav", Path("r.txt"), Path("out.wav"), "--rate", "44100"};
  ASSERT_EQ(Run(arguments), 0) << Err.str();
  std::string expected;
  for (int percent = 0; percent <= 100; percent += 10)
    expected += "Writing " + Path("out.wav").toStdString() + ": " + std::to_string(percent) + "%\n";
  EXPECT_EQ(Err.str(), expected);

  Terminal = true;
  ASSERT_EQ(Run(arguments), 0) << Err.str();
  const std::string shown = Err.str();
  EXPECT_EQ(shown.find('\n'), shown.size() - 1) << shown;
  EXPECT_GT(std::count(shown.begin(), shown.end(), '\r'), 20);
  EXPECT_EQ(shown.substr(shown.rfind('\r')),
            "\rWriting " + Path("out.wav").toStdString() + ": 100%\n");

  // A message stands on a line of its own, the progress going on after it.
  WriteFile(Path("bad.txt"), QByteArray::fromStdString(Oem("Ш\r\nПАРИЖ\r\n//SPEED 5\r\nПАРИЖ")));
  ASSERT_EQ(Run({"--export-wav", Path("bad.txt"), Path("out.wav"), "--rate", "44100"}), 0);
  const std::string withMessage = Err.str();
  const std::string line = "%\nTumbel2: line 3: speed not changed\n\rWriting";
  const size_t message = withMessage.find(line);
  ASSERT_NE(message, std::string::npos) << withMessage;
  EXPECT_EQ(withMessage.find('\n', message + line.size()), withMessage.size() - 1) << withMessage;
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
