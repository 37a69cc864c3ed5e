#pragma once
// Hears the key in a sound input: finds the tone between 300 and 1200 Hz by itself (a bank of
// narrow filters over the band; a frequency that stands far above the rest in several frames is
// the tone), then follows that one frequency with a narrow detector whose threshold rides between
// the signal's own level and the noise floor, with hysteresis, and a mark stands well above the
// noise's mean level, so that a long pause in noise keys nothing. Noise alone, with no tone
// standing out, gives no edges; clipped input keeps its fundamental and is heard as well.
#include "KeyEdge.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class TToneDetector {
public:
  TToneDetector() = default;

  // Samples of one channel; StartUs is the time of the first. A change of rate starts afresh.
  // Returns the key's edges found, at the times the tone rose and fell.
  TKeyEdges Feed(const std::int16_t* Samples, std::size_t Count, int SampleRate,
                 std::int64_t StartUs);
  // The frequency followed, or 0 until a tone has been found.
  double ToneHz() const { return FToneHz; }
  bool KeyDown() const { return FDown; }
  // The time up to which the edges have all been told: no edge told later lies before it. Until
  // a tone is found that is the start of the samples kept to be heard again once it is.
  std::int64_t SettledUs() const;
  void Reset();

  static constexpr double LowestHz = 300;
  static constexpr double HighestHz = 1200;

private:
  void Setup(int SampleRate);
  void Search(TKeyEdges& Edges);
  void Lock(double Hz, TKeyEdges& Edges);
  void Detect(double Sample, std::int64_t TimeUs, TKeyEdges* Edges);
  void StartDetector();

  int FRate = 0;
  std::int64_t FLastUs = 0; // the time of the latest sample
  // The search: frames of samples through the bank.
  std::vector<double> FFrame;
  std::size_t FFrameSize = 0;
  std::vector<double> FBankHz;
  std::deque<double> FPeaks; // the peak frequencies of frames with a tone, the latest last
  double FToneHz = 0;
  // The samples of the last second, kept until a tone is found, so its first signs are heard.
  std::deque<std::pair<std::int64_t, double>> FBacklog;
  std::size_t FBacklogSize = 0;
  // The detector: the tone turned down to 0 Hz and summed over a short sliding window.
  std::complex<double> FRotor{1, 0}, FStep{1, 0};
  std::vector<std::complex<double>> FWindow;
  std::size_t FWindowAt = 0;
  std::complex<double> FSum{0, 0};
  std::size_t FHop = 0, FHopAt = 0;
  std::int64_t FDelayUs = 0; // of the window, taken off the edges' times
  double FPeak = 0, FFloor = 0, FNoise = 0;
  bool FLevelsSet = false;
  bool FDown = false;
};
