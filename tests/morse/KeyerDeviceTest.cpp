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
