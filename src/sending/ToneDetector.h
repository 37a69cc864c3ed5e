#pragma once
// Hears the key in a sound input: finds the tone between 300 and 1200 Hz by itself (a bank of
// narrow filters over the whole band; a frequency that stands far above the rest in several
// frames is the tone), then follows that one frequency with a narrow detector whose threshold
// rides on the signal's own level and the noise floor, with hysteresis. Noise alone, without a
// tone standing out, gives no edges; clipped input still has its fundamental, and is heard.
#include "KeyEdge.h"

#include <complex>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

class TToneDetector {
public:
  TToneDetector();

  // Samples of one channel; StartUs is the time of the first. The rate may not change between
  // calls without a Reset. Returns the key's edges found (times of the samples they fall on).
  TKeyEdges Feed(const std::int16_t* Samples, std::size_t Count, int SampleRate,
                 std::int64_t StartUs);
  // The frequency followed, or 0 until a tone has been found.
  double ToneHz() const { return FToneHz; }
  bool KeyDown() const { return FDown; }
  void Reset();

  static constexpr double LowestHz = 300;
  static constexpr double HighestHz = 1200;

private:
  void Setup(int SampleRate);
  void SearchFrame(TKeyEdges& Edges);
  void Lock(double Hz, TKeyEdges& Edges);
  void Detect(double Sample, std::int64_t TimeUs, TKeyEdges& Edges);

  int FRate = 0;
  // The search.
  std::vector<double> FFrame; // samples of the frame being filled
  std::size_t FFrameSize = 0;
  std::vector<double> FBankHz;
  std::deque<double> FPeaks; // strong frames' peak frequencies, the latest last
  double FToneHz = 0;
  // Samples kept until a tone is found, so the first sign is not lost: time and value.
  std::deque<std::pair<std::int64_t, double>> FBacklog;
  // The narrow detector: the tone mixed down to 0 Hz and summed over a sliding window.
  std::complex<double> FRotor{1, 0}, FStep{1, 0};
  std::vector<std::complex<double>> FWindow;
  std::size_t FWindowAt = 0;
  std::complex<double> FSum{0, 0};
  std::size_t FHop = 0, FHopAt = 0;
  double FPeak = 0, FFloor = 0;
  bool FDown = false;
};
