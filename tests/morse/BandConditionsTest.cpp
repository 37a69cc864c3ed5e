// Band conditions: the noise's signal-to-noise ratio in a 500 Hz band, fading, the second
// station, and the same samples from the same seed.
#include "MorseTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The power of the DFT bin of Hz over Samples (one second of them: bins are 1 Hz apart).
double BinPower(const std::vector<int16_t>& Samples, size_t From, size_t Count, int Hz, int Rate) {
  const double w = 2 * M_PI * Hz / Rate;
  const double coefficient = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = 0; i < Count; ++i) {
    const double s0 = Samples[From + i] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return s1 * s1 + s2 * s2 - coefficient * s1 * s2;
}

// Signal-to-noise ratio during key-down: the tone's bin against the mean noise bin of the
// 500 Hz band around it, over one second taken from the middle of each long mark.
double MeasuredSnrDb(const std::vector<int16_t>& Samples, int Rate, int Tone, int Marks,
                     double MarkPeriodSeconds) {
  double tone = 0, noise = 0;
  int noiseBins = 0;
  for (int m = 0; m < Marks; ++m) {
    const size_t from = static_cast<size_t>((m * MarkPeriodSeconds + 0.4) * Rate);
    const size_t count = static_cast<size_t>(Rate);
    tone += BinPower(Samples, from, count, Tone, Rate);
    for (int hz = Tone - 250; hz <= Tone + 250; ++hz)
      if (std::abs(hz - Tone) > 10) {
        noise += BinPower(Samples, from, count, hz, Rate);
        ++noiseBins;
      }
  }
  const double noisePerBin = noise / noiseBins;
  const double tonePower = tone / Marks - noisePerBin;
  return 10 * std::log10(tonePower / (500 * noisePerBin));
}

TMorseOptions NoisyOptions(int Rate, int Snr) {
  TMorseOptions options;
  options.SampleRate = Rate;
  options.CharSpeed = 10; // a dash lasts 1.8 s
  options.Noise = true;
  options.NoiseSnr = Snr;
  options.Seed = 12345;
  return options;
}

std::vector<int16_t> Render(const char* Text, const TMorseOptions& Options) {
  TKeyer keyer(Radiogram(Text), TKeyRange{}, Options);
  return RenderAll(keyer);
}

} // namespace

TEST(BandConditions, NoiseGivesTheSignalToNoiseRatioInA500HzBand) {
  for (int rate : {8000, 22050, 44100})
    for (int snr : {0, 10, 20}) {
      // Dashes 1.8 s long, one every 3.6 s.
      const auto samples = Render("Ш\nТТТТ", NoisyOptions(rate, snr));
      EXPECT_NEAR(MeasuredSnrDb(samples, rate, 700, 4, 3.6), snr, 1.0)
          << rate << " Hz, " << snr << " dB";
    }
}

TEST(BandConditions, TheSameSeedGivesTheSameSamples) {
  TMorseOptions options = NoisyOptions(8000, 5);
  options.CharSpeed = 120;
  options.Qsb = true;
  options.Qrm = true;
  const auto first = Render("Ш\nПРИВЕТ 12345", options);
  EXPECT_EQ(Render("Ш\nПРИВЕТ 12345", options), first);
  options.Seed = 12346;
  const auto other = Render("Ш\nПРИВЕТ 12345", options);
  ASSERT_EQ(other.size(), first.size());
  EXPECT_NE(other, first);
}

TEST(BandConditions, FadingTakesItsDepthFromTheSignal) {
  TMorseOptions options;
  options.SampleRate = 8000;
  options.CharSpeed = 10;
  options.Qsb = true;
  options.QsbDepth = 60;
  options.QsbPeriod = 3;
  const auto samples = Render("Ш\nТТТТТТ", options);
  // The loudest sample of each 10 ms inside the marks follows the fade.
  double loudest = 0, faintest = 1e9;
  for (int mark = 0; mark < 6; ++mark)
    for (double t = 0.05; t < 1.75; t += 0.01) {
      const size_t from = static_cast<size_t>((mark * 3.6 + t) * 8000);
      int peak = 0;
      for (size_t i = from; i < from + 80; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
      loudest = std::max<double>(loudest, peak);
      faintest = std::min<double>(faintest, peak);
    }
  EXPECT_NEAR(faintest / loudest, 0.4, 0.05);
}

TEST(BandConditions, TheSecondStationKeysAtItsOwnToneWhileTheFirstIsSilent) {
  TMorseOptions options;
  options.SampleRate = 8000;
  options.CharSpeed = 10;
  options.Qrm = true;
  options.QrmOffset = 300;
  options.QrmLevel = -6;
  const auto withQrm = Render("Ш\nТТТТ", options);
  options.Qrm = false;
  const auto clean = Render("Ш\nТТТТ", options);
  // Over the gaps (1.8 s after each dash) the clean signal is silent, the other is not; its
  // energy sits at 1000 Hz, none at the signal's tone.
  double qrmTone = 0, signalTone = 0;
  for (int gap = 0; gap < 4; ++gap) {
    const size_t from = static_cast<size_t>((gap * 3.6 + 1.85) * 8000);
    qrmTone += BinPower(withQrm, from, 8000 * 3 / 2, 1000, 8000);
    signalTone += BinPower(withQrm, from, 8000 * 3 / 2, 700, 8000);
    EXPECT_EQ(*std::max_element(clean.begin() + static_cast<long>(from),
                                clean.begin() + static_cast<long>(from + 12000)),
              0);
  }
  EXPECT_GT(qrmTone, 1000 * signalTone);
}

TEST(BandConditions, TheNoiseIsStandardNormalIntoItsTails) {
  TMorseRandom random(99);
  const int draws = 1'000'000;
  double sum = 0, squares = 0;
  int within1 = 0, beyond2 = 0, beyondTail = 0, beyond4 = 0;
  for (int i = 0; i < draws; ++i) {
    const double x = random.Gaussian();
    sum += x;
    squares += x * x;
    within1 += std::abs(x) < 1;
    beyond2 += std::abs(x) > 2;
    beyondTail += std::abs(x) > 3.442619855899; // drawn apart from the layers
    beyond4 += std::abs(x) > 4;
  }
  EXPECT_NEAR(sum / draws, 0, 0.005);
  EXPECT_NEAR(squares / draws, 1, 0.01);
  // The normal distribution's shares, each within four standard errors.
  EXPECT_NEAR(within1 / double(draws), 0.682689, 0.002);
  EXPECT_NEAR(beyond2 / double(draws), 0.0455003, 0.0009);
  EXPECT_NEAR(beyondTail / double(draws), 5.7605e-4, 1e-4);
  EXPECT_NEAR(beyond4 / double(draws), 6.334e-5, 3.2e-5);
}
