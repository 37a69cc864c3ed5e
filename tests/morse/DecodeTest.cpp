// A generated radiogram keyed to a WAV file and decoded back to its groups.
#include "Errors.h"
#include "MorseDecoder.h"
#include "MorseRandom.h"
#include "MorseTestSupport.h"
#include "WavFile.h"

#include <QTemporaryDir>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// 20 groups of five Cyrillic letters and digits in rows of five, framed as the generator frames
// them ("=|" before the first, "|_|" between, "|_" after the last group of a row).
struct TGeneratedRadiogram {
  std::string Utf8Text;
  std::string Groups; // the groups separated by spaces
};

// Builds the text to key and the decoding expected from it side by side, from the same draws, so
// the two cannot drift apart. A null SpeedLineInTheMiddle leaves the speed line out.
TGeneratedRadiogram Generate(uint64_t Seed, const char* SpeedLineInTheMiddle) {
  // A QString makes at() pick a whole letter, where a UTF-8 string would give half of a two-byte
  // one. Ё is absent: it shares its Morse sign with Е, so decoding could not tell them apart.
  const QString symbols = QString::fromUtf8("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ0123456789");
  TMorseRandom random(Seed);
  TGeneratedRadiogram radiogram;
  radiogram.Utf8Text = "ТРЕНИРОВКА 1\n";
  radiogram.Groups = "="; // the generator's "=" is a sign of its own
  for (int row = 0; row < 4; ++row) {
    // Ten groups come before the command and ten after it. It is not added to Groups, so keying it
    // as text would fail the comparison.
    if (row == 2 && SpeedLineInTheMiddle)
      radiogram.Utf8Text += std::string(SpeedLineInTheMiddle) + "\n";
    std::string line = row == 0 ? "=|" : " |";
    for (int group = 0; group < 5; ++group) {
      QString text;
      for (int i = 0; i < 5; ++i)
        text += symbols.at(random.Below(static_cast<int>(symbols.size())));
      // A first row such as "=|АБВГД|_|12345|_" is expected back as "= АБВГД 12345": a whole run
      // of separators, row ends included, counts as one space.
      line += (group > 0 ? "|_|" : "") + text.toStdString();
      radiogram.Groups += ' ' + text.toStdString();
    }
    radiogram.Utf8Text += line + "|_\n";
  }
  return radiogram;
}

} // namespace

TEST(DecodeWav, AnExportedRadiogramDecodesToItsGroups) {
  struct Case {
    const char* Name;
    int CharSpeed;
    bool Farnsworth;
    int OverallSpeed;
    const char* SpeedLine;
    int Rate;
  };
  // By the 6/N rule a dot at 250 lasts 0.024 s, about 1058 samples at 44100 Hz; at 150 it lasts
  // 0.04 s, 320 samples at 8000 Hz.
  const Case cases[] = {
      {"plain", 60, false, 0, nullptr, 8000},
      {"fast", 250, false, 0, nullptr, 44100},
      {"Farnsworth", 100, true, 40, nullptr, 22050},
      {"Farnsworth at extremes", 125, true, 20, nullptr, 11025},
      {"faster in the middle", 60, false, 0, "//SPEED 120", 22050},
      {"slower in the middle", 150, false, 0, "//speed 70", 8000},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  uint64_t seed = 1;
  for (const Case& c : cases) {
    const TGeneratedRadiogram radiogram = Generate(seed++, c.SpeedLine);
    TMorseOptions options;
    options.CharSpeed = c.CharSpeed;
    options.Farnsworth = c.Farnsworth;
    options.OverallSpeed = c.OverallSpeed;
    options.SampleRate = c.Rate;
    const auto lines = Radiogram(radiogram.Utf8Text.c_str());
    TKeyer keyer(lines, TKeyRange{}, options);
    const QString path = folder.filePath(QString("%1.wav").arg(c.Name));
    ASSERT_EQ(WriteMorseWav(path, keyer, KeyedSampleCount(lines, TKeyRange{}, options), nullptr),
              TWavResult::Written);
    std::vector<int16_t> samples;
    int rate = 0;
    ASSERT_TRUE(ReadWav(path.toStdString(), samples, rate)) << c.Name;
    EXPECT_EQ(rate, c.Rate);
    // The decoder is told only the rate, so it has to find the speed, the spacing and any change
    // of speed from the sound itself.
    EXPECT_EQ(DecodeMorse(samples, rate), radiogram.Groups) << c.Name;
  }
}

TEST(WavExport, CancellingOrFailingLeavesNoFileAndKeepsTheOldOne) {
  QTemporaryDir folder;
  const QString path = folder.filePath("out.wav");
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  TMorseOptions options;
  const auto lines = Radiogram("Ш\nПРИВЕТ ПРИВЕТ ПРИВЕТ ПРИВЕТ ПРИВЕТ");
  TKeyer keyer(lines, TKeyRange{}, options);
  int calls = 0;
  // The callback returns true on calls 1 and 2 and false on call 3; the count of 3 below also
  // shows that it is not called again after refusing.
  EXPECT_EQ(WriteMorseWav(path, keyer, KeyedSampleCount(lines, TKeyRange{}, options),
                          [&calls](int64_t, int64_t) { return ++calls < 3; }),
            TWavResult::Cancelled);
  EXPECT_EQ(calls, 3);
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("old"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.wav"});

  // A missing folder is reported by an exception, not by a TWavResult, so callers have to handle
  // both.
  TKeyer again(lines, TKeyRange{}, options);
  EXPECT_THROW(WriteMorseWav(folder.filePath("no/such/folder.wav"), again, 1, nullptr),
               EFCreateError);
  // The text is short, so TooLong can only come from the count passed in, one sample over the
  // limit.
  TKeyer tooLong(lines, TKeyRange{}, options);
  EXPECT_EQ(WriteMorseWav(path, tooLong, MaxWavSamples + 1, nullptr), TWavResult::TooLong);
}

TEST(WavExport, TheHeaderTellsTheLengthOfTheSamples) {
  TMorseOptions options;
  options.SampleRate = 16000;
  const auto lines = Radiogram("Ш\nPARIS");
  TKeyer keyer(lines, TKeyRange{}, options);
  QTemporaryDir folder;
  const QString path = folder.filePath("paris.wav");
  ASSERT_EQ(WriteMorseWav(path, keyer, KeyedSampleCount(lines, TKeyRange{}, options), nullptr),
            TWavResult::Written);
  std::vector<int16_t> samples;
  int rate = 0;
  ASSERT_TRUE(ReadWav(path.toStdString(), samples, rate));
  EXPECT_EQ(rate, 16000);
  // PARIS with its closing word gap is 50 units. Five seconds make a unit 0.1 s, or speed 60 by
  // the 6/N rule, so the default speed and the trailing gap are both fixed here.
  EXPECT_EQ(samples.size(), 5u * 16000);
}

// Runs of characters made of dashes alone, as the first lessons of a course key them, decode
// as dashes: the gaps inside the characters give the length of a dot.
TEST(DecodeWav, RunsOfDashesAloneDecodeAsDashes) {
  // М is two dashes, О three and К dash-dot-dash, so the three middle groups hold no dot at all to
  // compare a dash with.
  const char* const groups = "ММММК ММММО ОММММ ММОММ КМККК";
  TMorseOptions options;
  options.CharSpeed = 150;
  options.SampleRate = 22050;
  // The first line is a heading and is not keyed, so the decoded text is the groups alone.
  const std::string text = std::string("УРОК\n") + groups;
  const auto lines = Radiogram(text.c_str());
  TKeyer keyer(lines, TKeyRange{}, options);
  QTemporaryDir folder;
  const QString path = folder.filePath("dashes.wav");
  ASSERT_EQ(WriteMorseWav(path, keyer, KeyedSampleCount(lines, TKeyRange{}, options), nullptr),
            TWavResult::Written);
  std::vector<int16_t> samples;
  int rate = 0;
  ASSERT_TRUE(ReadWav(path.toStdString(), samples, rate));
  EXPECT_EQ(DecodeMorse(samples, rate), groups);
}
