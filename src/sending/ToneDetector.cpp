#include "ToneDetector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double FrameSeconds = 0.04; // of the search: filters 25 Hz wide
constexpr double BankStepHz = 20;
constexpr double StandsOut = 30; // the peak's power over the bank's median in a tone frame
constexpr std::size_t PeaksKept = 6;
constexpr std::size_t PeaksAgreeing = 3; // frames agreeing on a frequency make it the tone
constexpr double AgreeHz = 15;
constexpr double WindowSeconds = 0.008; // of the detector: about 125 Hz wide
constexpr double HopSeconds = 0.001;
// The key is down above this share of the way from the floor to the signal's level, up below the
// mirror share, so that a mark keeps its length through the window's ramps.
constexpr double DownShare = 0.6, UpShare = 0.4;
constexpr double AboveFloor = 4; // a mark stands at least this far above the noise floor
constexpr double FloorFallPerSecond = 50, FloorRisePerSecond = 0.5, PeakFallPerSecond = 1.5;
// The noise's mean level between marks, which its peaks pass but a mark stands far above: over a
// long pause the signal's level has fallen towards the noise.
constexpr double NoiseFollowPerSecond = 5, AboveNoise = 3;

} // namespace

void TToneDetector::Reset() {
  *this = TToneDetector();
}

std::int64_t TToneDetector::SettledUs() const {
  const std::int64_t heardUs = FToneHz > 0 || FBacklog.empty() ? FLastUs : FBacklog.front().first;
  return heardUs - FDelayUs;
}

void TToneDetector::Setup(int SampleRate) {
  Reset();
  FRate = SampleRate;
  FFrameSize = static_cast<std::size_t>(std::lround(SampleRate * FrameSeconds));
  FFrame.reserve(FFrameSize);
  for (double hz = LowestHz; hz <= HighestHz + 1e-9; hz += BankStepHz)
    FBankHz.push_back(hz);
  FBacklogSize = static_cast<std::size_t>(SampleRate);
  FWindow.assign(std::max<std::size_t>(1, std::lround(SampleRate * WindowSeconds)), {0, 0});
  FHop = std::max<std::size_t>(1, std::lround(SampleRate * HopSeconds));
  FDelayUs = std::llround(0.5e6 * static_cast<double>(FWindow.size()) / SampleRate);
}

TKeyEdges TToneDetector::Feed(const std::int16_t* Samples, std::size_t Count, int SampleRate,
                              std::int64_t StartUs) {
  TKeyEdges edges;
  if (SampleRate <= 0)
    return edges;
  if (SampleRate != FRate)
    Setup(SampleRate);
  for (std::size_t i = 0; i < Count; ++i) {
    const double sample = Samples[i] / 32768.0;
    const std::int64_t time = StartUs + std::llround(1e6 * static_cast<double>(i) / FRate);
    FLastUs = time;
    if (FToneHz > 0) {
      Detect(sample, time, &edges);
    } else {
      FBacklog.emplace_back(time, sample);
      if (FBacklog.size() > FBacklogSize)
        FBacklog.pop_front();
    }
    FFrame.push_back(sample);
    if (FFrame.size() == FFrameSize) {
      Search(edges);
      FFrame.clear();
    }
  }
  return edges;
}

// The power of each filter of the bank over the frame (Goertzel); a frame whose strongest filter
// stands far above the median has a tone, at the peak refined between its neighbours.
void TToneDetector::Search(TKeyEdges& Edges) {
  std::vector<double> power(FBankHz.size());
  for (std::size_t k = 0; k < FBankHz.size(); ++k) {
    const double coeff = 2 * std::cos(2 * Pi * FBankHz[k] / FRate);
    double s1 = 0, s2 = 0;
    for (double x : FFrame) {
      const double s = x + coeff * s1 - s2;
      s2 = s1;
      s1 = s;
    }
    power[k] = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  }
  std::vector<double> sorted = power;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
  const double median = sorted[sorted.size() / 2];
  const std::size_t peak = std::max_element(power.begin(), power.end()) - power.begin();
  if (!(power[peak] > StandsOut * median) || power[peak] <= 0)
    return;
  double hz = FBankHz[peak];
  if (peak > 0 && peak + 1 < power.size()) {
    const double a = std::log(power[peak - 1] + 1e-30), b = std::log(power[peak]),
                 c = std::log(power[peak + 1] + 1e-30);
    const double curve = a - 2 * b + c;
    if (curve < 0)
      hz += std::clamp(0.5 * (a - c) / curve, -0.5, 0.5) * BankStepHz;
  }
  FPeaks.push_back(hz);
  if (FPeaks.size() > PeaksKept)
    FPeaks.pop_front();
  for (double candidate : FPeaks) {
    double sum = 0;
    std::size_t agreeing = 0;
    for (double other : FPeaks)
      if (std::abs(other - candidate) <= AgreeHz) {
        sum += other;
        ++agreeing;
      }
    if (agreeing >= PeaksAgreeing) {
      const double tone = sum / static_cast<double>(agreeing);
      if (FToneHz == 0 || std::abs(tone - FToneHz) > 2 * AgreeHz)
        Lock(tone, Edges);
      return;
    }
  }
}

void TToneDetector::StartDetector() {
  FRotor = {1, 0};
  FStep = std::polar(1.0, -2 * Pi * FToneHz / FRate);
  std::fill(FWindow.begin(), FWindow.end(), std::complex<double>(0, 0));
  FWindowAt = 0;
  FSum = {0, 0};
  FHopAt = 0;
}

// A tone found (or another one): the detector hears the last second again at its frequency, once
// to learn the levels and once for the edges, so that the signs that showed the tone are not lost.
void TToneDetector::Lock(double Hz, TKeyEdges& Edges) {
  // A mark heard on the tone followed so far ends here.
  if (FDown)
    Edges.push_back({false, FLastUs});
  FToneHz = Hz;
  FDown = false;
  FLevelsSet = false;
  for (TKeyEdges* edges : {static_cast<TKeyEdges*>(nullptr), &Edges}) {
    StartDetector();
    FDown = false;
    for (const auto& [time, sample] : FBacklog)
      Detect(sample, time, edges);
  }
  FBacklog.clear();
}

void TToneDetector::Detect(double Sample, std::int64_t TimeUs, TKeyEdges* Edges) {
  const std::complex<double> mixed = Sample * FRotor;
  FRotor *= FStep;
  FSum += mixed - FWindow[FWindowAt];
  FWindow[FWindowAt] = mixed;
  FWindowAt = (FWindowAt + 1) % FWindow.size();
  if (FWindowAt == 0) {
    // Rounding creeps into a running sum and a rotor turned by products: set both right now and
    // then.
    FRotor /= std::abs(FRotor);
    FSum = {0, 0};
    for (const std::complex<double>& value : FWindow)
      FSum += value;
  }
  if (++FHopAt < FHop)
    return;
  FHopAt = 0;
  const double level = std::abs(FSum) / static_cast<double>(FWindow.size());
  const double hopSeconds = static_cast<double>(FHop) / FRate;
  if (!FLevelsSet) {
    FPeak = FFloor = FNoise = level;
    FLevelsSet = true;
  }
  // The floor is the level between marks: it falls at once and rises slowly, and not under a mark.
  if (!FDown || level < FFloor)
    FFloor +=
        std::min(1.0, (level < FFloor ? FloorFallPerSecond : FloorRisePerSecond) * hopSeconds) *
        (level - FFloor);
  if (!FDown)
    FNoise += std::min(1.0, NoiseFollowPerSecond * hopSeconds) * (level - FNoise);
  FPeak = std::max(level, FPeak * (1 - PeakFallPerSecond * hopSeconds));
  const double span = FPeak - FFloor;
  const bool down = FDown ? level > FFloor + UpShare * span
                          : level > FFloor + DownShare * span && level > AboveFloor * FFloor &&
                                level > AboveNoise * FNoise;
  if (down == FDown)
    return;
  FDown = down;
  if (Edges != nullptr)
    Edges->push_back({down, TimeUs - FDelayUs});
}
