// The sidetone's samples: silent with the key up, the tone at the set volume with it down, and
// every start and end a smooth rise and fall, so that no edge clicks.
#include "Sidetone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Rate = 48000;
constexpr int Tone = 600;

int Peak(const std::vector<std::int16_t>& Samples, size_t From, size_t To) {
  int peak = 0;
  for (size_t i = From; i < To; ++i)
    peak = std::max(peak, std::abs(int{Samples[i]}));
  return peak;
}

// The largest step between neighbouring samples beyond what the tone itself takes at full level.
int LargestStep(const std::vector<std::int16_t>& Samples, double Amplitude) {
  const double toneStep = Amplitude * 2 * M_PI * Tone / Rate;
  double most = 0;
  for (size_t i = 1; i < Samples.size(); ++i)
    most = std::max(most, std::abs(Samples[i] - Samples[i - 1]) - toneStep);
  return static_cast<int>(most);
}

TEST(SidetoneTest, FollowsTheKeyWithSmoothEdges) {
  TSidetoneSignal signal(Rate, Tone, 50);
  std::vector<std::int16_t> samples(Rate / 10 * 4);
  const size_t part = samples.size() / 4;
  signal.Render(samples.data(), part);
  signal.SetKey(true);
  signal.Render(samples.data() + part, part);
  signal.SetKey(false);
  signal.Render(samples.data() + 2 * part, part);
  // Down again for less than the rise: the fall starts from where the rise got to.
  signal.SetKey(true);
  signal.Render(samples.data() + 3 * part, 48);
  signal.SetKey(false);
  signal.Render(samples.data() + 3 * part + 48, part - 48);

  const double amplitude = 32767.0 * 0.5;
  EXPECT_EQ(Peak(samples, 0, part), 0);
  EXPECT_NEAR(Peak(samples, part + part / 2, 2 * part), amplitude, amplitude * 0.01);
  // Silent again once the fall (a few milliseconds) is over.
  EXPECT_EQ(Peak(samples, 2 * part + Rate / 100, 3 * part), 0);
  EXPECT_GT(Peak(samples, 3 * part, 3 * part + 96), 0);
  EXPECT_LT(Peak(samples, 3 * part, 4 * part), amplitude * 0.5);
  EXPECT_EQ(Peak(samples, 3 * part + Rate / 100, 4 * part), 0);
  // A hard edge would jump by up to the full amplitude; the raised cosine moves by little more
  // than the tone does.
  EXPECT_LT(LargestStep(samples, amplitude), amplitude * 0.05);
}

} // namespace
