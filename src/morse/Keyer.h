#pragma once
// The keyer: a radiogram's marks and gaps as 16-bit mono PCM, rendered as it is asked for, with
// a raised-cosine rise and fall on every mark and the band conditions mixed in.
#include "MorseOptions.h"
#include "MorseRandom.h"
#include "MorseTiming.h"
#include "MorseTone.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A stretch of a station's samples that is all silence or all keyed.
struct TToneRun {
  size_t Count = 0;
  bool Keyed = false;
  const double* Phase = nullptr;    // of each sample of a keyed run
  const double* Sine = nullptr;     // of each phase, within 1e-14 of std::sin
  const double* Envelope = nullptr; // of each sample of a keyed run; null at full level
};

// The keying of one station: its marks and gaps at sample boundaries, and the envelope that
// gates its tone.
class TMorseStation {
public:
  TMorseStation(std::unique_ptr<TMorseElements> Elements, int SampleRate, double Tone);
  // The next run of at most Count samples (Count above 0); false once the station has ended.
  // The run's phases, sines and envelope stay until the next call.
  bool NextRun(size_t Count, TToneRun& Run);
  // The signal of up to Count samples, each between -1 and 1; fewer only once it has ended.
  size_t Render(double* Out, size_t Count);
  // The same at the gain, rounded to the nearest whole number (a half away from zero) within the
  // 16-bit range, exactly as from std::sin of every sample's phase.
  size_t RenderPcm(int16_t* Out, size_t Count, double Gain);
  // Called with the sample a character's first mark starts at.
  std::function<void(int64_t Sample, const TMorseElement& Element)> OnCharacter;

private:
  static constexpr size_t RunSamples = 512;
  enum class TStretch { Silence, Edge, Steady };
  // The samples of a measured turn at full level as they round at one move of it, and how far
  // the move may go with none of them rounding otherwise.
  struct TTurnPcm {
    int Turn = -1;
    double Move = 0;
    double Reach = -1;
    std::vector<int16_t> Samples;
  };
  bool NextElement();
  // The kind and length (at most Count) of the next samples; false once the station has ended.
  // An edge's levels are left in FRunEnvelope.
  bool NextStretch(size_t Count, TStretch& Kind, size_t& Length);
  void EdgePcm(int16_t* Out, size_t Count, double Gain);
  void SteadyPcm(int16_t* Out, size_t Count, double Gain);
  size_t PeriodPcm(int16_t* Out, size_t Count, double Gain);
  const TTurnPcm& TurnPcm(size_t Slot, const TToneSpan& Span, double Gain);

  std::unique_ptr<TMorseElements> FElements;
  int FRate;
  TTonePhase FPhase;
  int FEdge;                       // samples of a rise or a fall
  std::vector<double> FRiseLevels; // of each sample of a rise
  std::vector<double> FFallLevels; // of each sample of a fall from full level
  double FTime = 0;                // seconds to the end of the current element
  int64_t FSample = 0;             // the next sample
  int64_t FElementEnd = 0;
  bool FMark = false;
  bool FEnded = false;
  int FRise = 0;  // samples into the current rise
  int FFall = -1; // samples into the current fall, -1 for none
  double FRunPhases[RunSamples];
  double FRunSines[RunSamples];
  double FRunEnvelope[RunSamples];
  // Of each turn of the tone's period (the whole turns in a whole number of samples), at
  // FPcmGain: the turns of a period come back with the same start, or nearly.
  std::vector<TTurnPcm> FTurnPcm;
  double FPcmGain = 0;
  // The samples of the turns of a period one after another, as many times as make a few
  // thousand; made again once a turn's samples have been.
  std::vector<int16_t> FPeriodPcm;
  int64_t FTurnPcmMade = 0, FPeriodPcmMade = -1;
  std::vector<double> FTurnPhases, FTurnSines;
};

class TKeyer {
public:
  TKeyer(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range,
         const TMorseOptions& Options);
  // Fills up to Count samples; fewer only at the end of the text.
  size_t Render(int16_t* Out, size_t Count);
  bool AtEnd() const { return FEnded; }
  int64_t Position() const { return FPosition; }
  int SampleRate() const { return FOptions.SampleRate; }

  std::function<void(int64_t Sample, const TMorseElement& Element)> OnCharacter;
  std::function<void(int Line)> OnBadSpeed;

private:
  size_t RenderPlain(int16_t* Out, size_t Count);
  size_t RenderWithBandConditions(int16_t* Out, size_t Count);
  void Fade(double* Signal, size_t Count, int64_t From) const;

  TMorseOptions FOptions;
  std::unique_ptr<TMorseStation> FStation;
  std::unique_ptr<TMorseStation> FQrm;
  TMorseRandom FNoise;
  double FGain;       // full scale per unit of signal
  double FNoiseSigma; // per unit of signal
  double FQrmLevel;   // per unit of signal
  double FQsbPhase;
  std::vector<double> FSignal; // a block of the signal with the band conditions
  std::vector<double> FQrmSignal;
  int64_t FPosition = 0;
  bool FEnded = false;
};

// The marks and gaps of the range, from the speed set above it (or the options' speed).
std::unique_ptr<TMorseElements> RadiogramElements(std::shared_ptr<const TRadiogramLines> Lines,
                                                  const TKeyRange& Range,
                                                  const TMorseOptions& Options);

// The length in samples of the keyed text, found without rendering it.
int64_t KeyedSampleCount(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range,
                         const TMorseOptions& Options);

// The standard deviation of white noise that gives the signal-to-noise ratio (in dB, measured in
// a 500 Hz band) against a tone of amplitude 1 at the sample rate.
double NoiseSigmaForSnr(double SnrDb, int SampleRate);
