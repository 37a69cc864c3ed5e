// The device the audio output pulls: the lead-in's silence first, then exactly the keyer's
// samples, then silence for longer than the output buffers, so that stopping at the end cuts
// nothing heard.
#include "MorsePlayer.h"
#include "MorseTestSupport.h"

#include <gtest/gtest.h>

TEST(KeyerDevice, GivesTheKeyingBetweenSilencesAndThenEnds) {
  TMorseOptions options;
  options.SampleRate = 8000;
  TKeyer reference(Radiogram("Ш\nPARIS"), TKeyRange{}, options);
  const std::vector<int16_t> keying = RenderAll(reference);

  for (const int leadInMs : {0, 150, 3000}) {
    SCOPED_TRACE(leadInMs);
    TKeyerDevice device(std::make_unique<TKeyer>(Radiogram("Ш\nPARIS"), TKeyRange{}, options),
                        leadInMs);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    std::vector<int16_t> pulled;
    int16_t chunk[333]; // odd pulls, as an output asks for what fits its buffer
    while (!device.AtEnd()) {
      ASSERT_GT(device.bytesAvailable(), 0);
      const qint64 bytes = device.read(reinterpret_cast<char*>(chunk), sizeof chunk);
      ASSERT_GT(bytes, 0);
      pulled.insert(pulled.end(), chunk, chunk + bytes / 2);
    }
    EXPECT_EQ(device.bytesAvailable(), 0);
    EXPECT_EQ(device.read(reinterpret_cast<char*>(chunk), sizeof chunk), 0);

    const size_t leadIn = static_cast<size_t>(8000 * leadInMs / 1000);
    const size_t tail = 8000 * 500 / 1000;
    ASSERT_EQ(pulled.size(), leadIn + keying.size() + tail);
    EXPECT_TRUE(
        std::all_of(pulled.begin(), pulled.begin() + leadIn, [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(std::equal(keying.begin(), keying.end(), pulled.begin() + leadIn));
    EXPECT_TRUE(std::all_of(pulled.end() - tail, pulled.end(), [](int16_t s) { return s == 0; }));
  }
}

// Held, the device goes silent at the next sign and, released, gives that sign whole: the output
// is the keying with one run of silence put in before a sign, and the signs after it are reported
// where the output now has them. Noise makes every sample of the keying count.
TEST(KeyerDevice, HeldItIsSilentFromTheNextSignAndGoesOnWithIt) {
  TMorseOptions options;
  options.SampleRate = 8000;
  options.Noise = true;
  const char* const text = "Ш\nPARIS 12345";
  TKeyer reference(Radiogram(text), TKeyRange{}, options);
  std::vector<int64_t> starts;
  reference.OnCharacter = [&](int64_t Sample, const TMorseElement&) { starts.push_back(Sample); };
  const std::vector<int16_t> keying = RenderAll(reference);

  TKeyerDevice device(std::make_unique<TKeyer>(Radiogram(text), TKeyRange{}, options), 0);
  std::vector<int64_t> reported;
  device.OnCharacter = [&](int64_t Sample, const TMorseElement&) { reported.push_back(Sample); };
  ASSERT_TRUE(device.open(QIODevice::ReadOnly));
  std::vector<int16_t> pulled;
  const auto pull = [&](size_t Count) {
    int16_t chunk[333];
    while (Count > 0 && !device.AtEnd()) {
      const qint64 bytes = device.read(reinterpret_cast<char*>(chunk),
                                       qint64{2} * qint64(std::min<size_t>(Count, 333)));
      pulled.insert(pulled.end(), chunk, chunk + bytes / 2);
      Count -= static_cast<size_t>(bytes / 2);
    }
  };
  pull(3000);
  device.HoldAtSign(true);
  pull(20000);
  const size_t reportedWhileHeld = reported.size();
  device.HoldAtSign(false);
  pull(SIZE_MAX);

  const auto next = std::lower_bound(starts.begin(), starts.end(), int64_t{3000});
  ASSERT_NE(next, starts.end());
  const size_t at = static_cast<size_t>(*next);
  const size_t held = 23000 - at;
  const size_t tail = 8000 * 500 / 1000;
  ASSERT_EQ(pulled.size(), keying.size() + held + tail);
  EXPECT_TRUE(std::equal(keying.begin(), keying.begin() + at, pulled.begin()));
  EXPECT_TRUE(std::all_of(pulled.begin() + at, pulled.begin() + at + held,
                          [](int16_t s) { return s == 0; }));
  EXPECT_TRUE(std::equal(keying.begin() + at, keying.end(), pulled.begin() + at + held));

  // The held sign is reported once it sounds.
  EXPECT_EQ(reportedWhileHeld, static_cast<size_t>(next - starts.begin()));
  ASSERT_EQ(reported.size(), starts.size());
  for (size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(reported[i], starts[i] + (i < reportedWhileHeld ? 0 : int64_t(held))) << i;
}
