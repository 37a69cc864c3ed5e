#include "ToneDetector.h"
#include "Keyer.h"
#include "Keying.h"
#include "SendingDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const Groups = "ВОЛНА ПРИЕМ КОНЕЦ ЦЫПЛЯ ШУМЫ";

// The program's own keying of the groups, with its band noise.
std::vector<std::int16_t> Keyed(int Tone, int SampleRate, int Cpm, int SnrDb,
                                const char* Text = Groups) {
  TMorseOptions options;
  options.Tone = Tone;
  options.SampleRate = SampleRate;
  options.CharSpeed = Cpm;
  options.Noise = SnrDb > 0;
  options.NoiseSnr = SnrDb;
  options.Volume = 50;
  options.Seed = Tone;
  auto lines = std::make_shared<const TRadiogramLines>(TRadiogramLines{"", Oem(Text)});
  TKeyer keyer(lines, TKeyRange{}, options);
  std::vector<std::int16_t> samples(static_cast<std::size_t>(SampleRate) / 2, 0);
  std::int16_t block[4096];
  while (std::size_t count = keyer.Render(block, 4096))
    samples.insert(samples.end(), block, block + count);
  samples.resize(samples.size() + static_cast<std::size_t>(SampleRate), 0);
  return samples;
}

// Fed in blocks as a sound input delivers them.
TKeyEdges Hear(TToneDetector& Detector, const std::vector<std::int16_t>& Samples, int SampleRate) {
  TKeyEdges edges;
  const std::size_t block = static_cast<std::size_t>(SampleRate) / 50;
  for (std::size_t at = 0; at < Samples.size(); at += block) {
    const std::size_t count = std::min(block, Samples.size() - at);
    const auto startUs = static_cast<std::int64_t>(1e6 * static_cast<double>(at) / SampleRate);
    for (const TKeyEdge& edge : Detector.Feed(Samples.data() + at, count, SampleRate, startUs))
      edges.push_back(edge);
  }
  return edges;
}

std::string Decode(const TKeyEdges& Edges) {
  TSendingDecoder decoder;
  decoder.Feed(Edges);
  decoder.Flush(Edges.empty() ? 0 : Edges.back().TimeUs + 5000000);
  return decoder.TakeText();
}

struct TToneCase {
  int Tone, SampleRate, Cpm;
};

TEST(ToneDetector, FindsTheToneInNoiseAndHearsTheKeying) {
  for (const TToneCase c : {TToneCase{350, 8000, 60},
                            {700, 22050, 100},
                            {1150, 48000, 150},
                            {520, 11025, 200},
                            {980, 16000, 40},
                            // Word gaps of a second, over which the signal's level falls to
                            // the noise's.
                            {700, 22050, 40}}) {
    SCOPED_TRACE(std::to_string(c.Tone) + " Hz at " + std::to_string(c.SampleRate));
    TToneDetector detector;
    const TKeyEdges edges = Hear(detector, Keyed(c.Tone, c.SampleRate, c.Cpm, 10), c.SampleRate);
    EXPECT_NEAR(detector.ToneHz(), c.Tone, 8);
    EXPECT_EQ(Decode(edges), Oem(Groups));
  }
}

// The marks keep their length through the detector: dots and dashes at one and three units.
TEST(ToneDetector, MarksKeepTheirLength) {
  TToneDetector detector;
  const TKeyEdges edges = Hear(detector, Keyed(800, 22050, 100, 10), 22050);
  ASSERT_GT(edges.size(), 10u);
  const double unit = 60000;
  for (std::size_t i = 0; i + 1 < edges.size(); i += 2) {
    ASSERT_TRUE(edges[i].Down);
    const double mark = static_cast<double>(edges[i + 1].TimeUs - edges[i].TimeUs) / unit;
    EXPECT_LT(std::min(std::abs(mark - 1), std::abs(mark - 3)), 0.15) << i;
  }
}

TEST(ToneDetector, NoiseAloneGivesNoEdges) {
  for (double sigma : {0.001, 0.05, 0.3, 2.0}) { // the last clipped at full scale
    SCOPED_TRACE(sigma);
    TMorseRandom random(static_cast<std::uint64_t>(sigma * 1000) + 1);
    std::vector<std::int16_t> noise(22050 * 20);
    for (std::int16_t& sample : noise)
      sample = static_cast<std::int16_t>(
          std::clamp(random.Gaussian() * sigma * 32767, -32768.0, 32767.0));
    TToneDetector detector;
    EXPECT_TRUE(Hear(detector, noise, 22050).empty());
    EXPECT_EQ(detector.ToneHz(), 0);
  }
}

// A tone driven far into clipping, and one whose level fades by 26 dB over the text, are heard.
TEST(ToneDetector, ClippedAndFadingInput) {
  std::vector<std::int16_t> clipped = Keyed(600, 22050, 90, 10);
  for (std::int16_t& sample : clipped)
    sample = static_cast<std::int16_t>(std::clamp(sample * 20, -32768, 32767));
  TToneDetector detector;
  EXPECT_EQ(Decode(Hear(detector, clipped, 22050)), Oem(Groups));

  std::vector<std::int16_t> fading = Keyed(600, 22050, 90, 0);
  for (std::size_t i = 0; i < fading.size(); ++i) {
    const double db = -26.0 * static_cast<double>(i) / static_cast<double>(fading.size());
    fading[i] = static_cast<std::int16_t>(std::lround(fading[i] * std::pow(10.0, db / 20)));
  }
  TToneDetector fadingDetector;
  EXPECT_EQ(Decode(Hear(fadingDetector, fading, 22050)), Oem(Groups));
}

// Another tone taking over (the trainee turns the oscillator's pitch) is followed.
TEST(ToneDetector, FollowsANewTone) {
  std::vector<std::int16_t> samples = Keyed(600, 22050, 90, 10);
  const std::vector<std::int16_t> higher = Keyed(900, 22050, 90, 10);
  samples.insert(samples.end(), higher.begin(), higher.end());
  TToneDetector detector;
  const TKeyEdges edges = Hear(detector, samples, 22050);
  EXPECT_NEAR(detector.ToneHz(), 900, 8);
  for (std::size_t i = 0; i < edges.size(); ++i) {
    EXPECT_EQ(edges[i].Down, i % 2 == 0) << i;
    if (i > 0) {
      EXPECT_GE(edges[i].TimeUs, edges[i - 1].TimeUs) << i;
    }
  }
  const std::string read = Decode(edges);
  const std::string first = Oem(Groups), last = Oem(" КОНЕЦ ЦЫПЛЯ ШУМЫ");
  ASSERT_GE(read.size(), first.size() + last.size());
  EXPECT_EQ(read.substr(0, first.size()), first);
  EXPECT_EQ(read.substr(read.size() - last.size()), last);
}

// Heard block by block with the decoder idle only as far as the detector has settled, as the
// sending window keeps it: no edge comes from before that time, so the first signs read whole
// even where the tone is found only after them (signs of dots alone, at speed), and once it is
// found the settled time keeps up with the sound.
TEST(ToneDetector, NoEdgeIsToldFromBeforeTheSettledTime) {
  struct TCase {
    int Cpm, SnrDb;
    const char* Text;
  };
  for (const TCase c : {TCase{100, 10, "ЕЕЕЕ ИИИ"},
                        {200, 10, "Е Е Е Е Е ТТТ"},
                        {200, 0, "Е Е Е Е Е ТТТ"},
                        {150, 10, Groups}}) {
    SCOPED_TRACE(std::to_string(c.Cpm) + " cpm: " + c.Text);
    const int rate = 22050;
    const std::vector<std::int16_t> samples = Keyed(700, rate, c.Cpm, c.SnrDb, c.Text);
    TToneDetector detector;
    TSendingDecoder decoder;
    std::int64_t settledUs = std::numeric_limits<std::int64_t>::min(), lastUs = 0;
    const std::size_t block = rate / 50;
    for (std::size_t at = 0; at < samples.size(); at += block) {
      const std::size_t count = std::min(block, samples.size() - at);
      const auto startUs = static_cast<std::int64_t>(1e6 * static_cast<double>(at) / rate);
      for (const TKeyEdge& edge : detector.Feed(samples.data() + at, count, rate, startUs)) {
        EXPECT_GE(edge.TimeUs, settledUs);
        decoder.Feed(edge);
      }
      settledUs = detector.SettledUs();
      decoder.Idle(settledUs);
      lastUs = startUs + static_cast<std::int64_t>(1e6 * static_cast<double>(count - 1) / rate);
    }
    EXPECT_GT(settledUs, lastUs - 10000);
    decoder.Flush(settledUs);
    EXPECT_EQ(decoder.TakeText(), Oem(c.Text));
  }
}

} // namespace
