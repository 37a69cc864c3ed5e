#include "Keyer.h"

#include "MorseCode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr double EdgeSeconds = 0.005;
constexpr double NoiseBandHz = 500;
constexpr size_t BlockSamples = 1024;

// Adding 1.5 * 2^52 leaves no fraction: the sum rounds to the nearest, a half to even.
constexpr double Whole = 6755399441055744.0;

// Rounded half away from zero, as std::lround rounds, within the 16-bit range.
int16_t Pcm(double Value) {
  const double value = std::clamp(Value, -32767.0, 32767.0);
  double rounded = (value + Whole) - Whole;
  if (std::abs(value - rounded) == 0.5)
    rounded = value + std::copysign(0.5, value);
  return static_cast<int16_t>(rounded);
}

// Off a whole number by more than this, a sample made from a run's sine (within 1e-14 of a
// unit, at most 32767 units) may round the other way than one made from std::sin.
constexpr double NearHalf = 0.5 - 1e-6;

// Pairs of doubles, for the compiler to keep in one register each.
typedef double TDoubles __attribute__((vector_size(16)));
typedef int64_t TMask __attribute__((vector_size(16)));
typedef int32_t TIntPair __attribute__((vector_size(8)));
typedef int16_t TPcmPair __attribute__((vector_size(4)));

// An edge's samples at the gain, rounded to the nearest; true when one of them lies near a half.
bool EdgeSamples(const double* Envelope, const double* Sine, size_t Count, double Gain,
                 int16_t* Out) {
  const TDoubles gain = {Gain, Gain}, whole = {Whole, Whole}, top = {32767, 32767};
  const TDoubles nearHalf = {NearHalf * NearHalf, NearHalf * NearHalf};
  TMask near = {0, 0};
  size_t i = 0;
  for (; i + 2 <= Count; i += 2) {
    TDoubles value, level;
    std::memcpy(&value, Sine + i, sizeof value);
    std::memcpy(&level, Envelope + i, sizeof level);
    value = level * value * gain;
    value = value > top ? top : value;
    value = value < -top ? -top : value;
    const TDoubles rounded = (value + whole) - whole;
    const TDoubles off = value - rounded;
    near |= off * off > nearHalf;
    // By way of 32 bits, which the processor converts to in one step.
    const TPcmPair pcm =
        __builtin_convertvector(__builtin_convertvector(rounded, TIntPair), TPcmPair);
    std::memcpy(Out + i, &pcm, sizeof pcm);
  }
  bool any = near[0] || near[1];
  for (; i < Count; ++i) {
    const double value = Envelope[i] * Sine[i] * Gain;
    any |= std::abs(value - ((value + Whole) - Whole)) > NearHalf;
    Out[i] = Pcm(value);
  }
  return any;
}

// The signal at the gain as Pcm rounds it, two samples at a time.
void SignalPcm(const double* Signal, size_t Count, double Gain, int16_t* Out) {
  const TDoubles gain = {Gain, Gain}, whole = {Whole, Whole}, top = {32767, 32767};
  const TDoubles half = {0.5, 0.5}, quarter = {0.25, 0.25}, zero = {0, 0};
  size_t i = 0;
  for (; i + 2 <= Count; i += 2) {
    TDoubles value;
    std::memcpy(&value, Signal + i, sizeof value);
    value *= gain;
    value = value > top ? top : value;
    value = value < -top ? -top : value;
    TDoubles rounded = (value + whole) - whole;
    const TDoubles off = value - rounded;
    // A half between two steps goes away from zero, not to the even one.
    const TDoubles away = value + (value < zero ? -half : half);
    rounded = off * off == quarter ? away : rounded;
    const TPcmPair pcm =
        __builtin_convertvector(__builtin_convertvector(rounded, TIntPair), TPcmPair);
    std::memcpy(Out + i, &pcm, sizeof pcm);
  }
  for (; i < Count; ++i)
    Out[i] = Pcm(Signal[i] * Gain);
}

// How far a sample at a gain of at most 32767 may lie from the exact sine times the gain, made
// from a sine within 1e-14 of std::sin (3.3e-10) or from std::sin itself (an ulp), with the
// product's half ulp: with room to spare.
constexpr double ValueError = 1e-9;

// The second station keys random groups of letters and digits for as long as the first keys.
class TRandomGroups : public TMorseEventSource {
public:
  explicit TRandomGroups(uint64_t Seed) : FRandom(Seed) {}
  TMorseEvent Next() override {
    static const char* const Symbols = "ABCDEFGHIKLMNOPQRSTUVWXYZ0123456789";
    TMorseEvent event;
    if (FInGroup == 5) {
      FInGroup = 0;
      event.Kind = TMorseEvent::WordBreak;
      return event;
    }
    ++FInGroup;
    event.Kind = TMorseEvent::Symbol;
    event.Sign = MorseSign(static_cast<unsigned char>(Symbols[FRandom.Below(35)]));
    return event;
  }

private:
  TMorseRandom FRandom;
  int FInGroup = 0;
};

// The whole turns of a tone in the fewest samples that hold a whole number of them; 1 for a tone
// of no whole number of hertz.
size_t TurnsInPeriod(int SampleRate, double Tone) {
  const int hertz = static_cast<int>(Tone);
  if (hertz <= 0 || hertz != Tone)
    return 1;
  return static_cast<size_t>(hertz / std::gcd(hertz, SampleRate));
}

TMorseTiming TimingOf(const TMorseOptions& Options, int SpeedAtStart) {
  TMorseTiming timing;
  timing.CharSpeed = SpeedAtStart > 0 ? SpeedAtStart : Options.CharSpeed;
  timing.OverallSpeed = Options.Farnsworth ? Options.OverallSpeed : 0;
  return timing;
}

} // namespace

std::unique_ptr<TMorseElements> RadiogramElements(std::shared_ptr<const TRadiogramLines> Lines,
                                                  const TKeyRange& Range,
                                                  const TMorseOptions& Options) {
  auto source = std::make_unique<TMorseWalkerSource>(std::move(Lines), Range);
  const TMorseTiming timing = TimingOf(Options, source->SpeedAtStart());
  return std::make_unique<TMorseElements>(std::move(source), timing);
}

double NoiseSigmaForSnr(double SnrDb, int SampleRate) {
  // A tone of amplitude 1 has the power 1/2; white noise spreads its power evenly up to half
  // the sample rate, so a 500 Hz band holds the share 500 / (rate / 2) of it.
  const double noiseInBand = 0.5 / std::pow(10.0, SnrDb / 10);
  return std::sqrt(noiseInBand * (SampleRate / 2.0) / NoiseBandHz);
}

TMorseStation::TMorseStation(std::unique_ptr<TMorseElements> Elements, int SampleRate, double Tone)
    : FElements(std::move(Elements)), FRate(SampleRate),
      FPhase(2 * M_PI * Tone / SampleRate, TurnsInPeriod(SampleRate, Tone)),
      FEdge(std::max(1, static_cast<int>(std::lround(EdgeSeconds * SampleRate)))),
      FTurnPcm(FPhase.PeriodTurns()) {
  for (int k = 0; k < FEdge; ++k) {
    FRiseLevels.push_back(0.5 - 0.5 * std::cos(M_PI * k / FEdge));
    FFallLevels.push_back(0.5 + 0.5 * std::cos(M_PI * k / FEdge));
  }
}

bool TMorseStation::NextElement() {
  TMorseElement element;
  do {
    if (!FElements->Next(element)) {
      FEnded = true;
      return false;
    }
    FTime += element.Seconds;
    FElementEnd = std::llround(FTime * FRate);
  } while (FElementEnd <= FSample);
  if (element.Mark && !FMark) {
    FRise = 0;
    FFall = -1;
  }
  if (!element.Mark && FMark)
    FFall = 0;
  FMark = element.Mark;
  if (element.First && OnCharacter)
    OnCharacter(FSample, element);
  return true;
}

bool TMorseStation::NextStretch(size_t Count, TStretch& Kind, size_t& Length) {
  if (FSample >= FElementEnd && (FEnded || !NextElement()))
    return false;
  size_t count =
      static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Count), FElementEnd - FSample));
  if (FMark && FRise < FEdge) {
    count = std::min({count, static_cast<size_t>(FEdge - FRise), RunSamples});
    std::copy_n(FRiseLevels.begin() + FRise, count, FRunEnvelope);
    FRise += static_cast<int>(count);
    Kind = TStretch::Edge;
  } else if (!FMark && FFall >= 0 && FFall < FEdge) {
    // A mark cut short falls from where its rise had come to.
    count = std::min({count, static_cast<size_t>(FEdge - FFall), RunSamples});
    const double from = FRise >= FEdge ? 1 : FRiseLevels[static_cast<size_t>(FRise)];
    for (size_t i = 0; i < count; ++i)
      FRunEnvelope[i] = from * FFallLevels[static_cast<size_t>(FFall) + i];
    FFall += static_cast<int>(count);
    Kind = TStretch::Edge;
  } else if (!FMark) {
    FFall = -1;
    Kind = TStretch::Silence;
  } else {
    Kind = TStretch::Steady;
  }
  FSample += static_cast<int64_t>(count);
  Length = count;
  return true;
}

bool TMorseStation::NextRun(size_t Count, TToneRun& Run) {
  TStretch kind;
  size_t count;
  if (!NextStretch(std::min(Count, RunSamples), kind, count))
    return false;
  Run.Keyed = kind != TStretch::Silence;
  Run.Envelope = kind == TStretch::Edge ? FRunEnvelope : nullptr;
  if (Run.Keyed)
    FPhase.Fill(FRunPhases, FRunSines, count);
  else
    FPhase.Skip(static_cast<int64_t>(count));
  Run.Phase = FRunPhases;
  Run.Sine = FRunSines;
  Run.Count = count;
  return true;
}

size_t TMorseStation::Render(double* Out, size_t Count) {
  size_t done = 0;
  TToneRun run;
  while (done < Count && NextRun(Count - done, run)) {
    double* out = Out + done;
    if (!run.Keyed)
      std::fill_n(out, run.Count, 0.0);
    else if (run.Envelope)
      for (size_t i = 0; i < run.Count; ++i)
        out[i] = run.Envelope[i] * run.Sine[i];
    else
      std::copy_n(run.Sine, run.Count, out);
    done += run.Count;
  }
  return done;
}

size_t TMorseStation::RenderPcm(int16_t* Out, size_t Count, double Gain) {
  size_t done = 0;
  TStretch kind;
  size_t count;
  while (done < Count && NextStretch(Count - done, kind, count)) {
    int16_t* out = Out + done;
    done += count;
    if (kind == TStretch::Silence) {
      std::fill_n(out, count, int16_t{0});
      FPhase.Skip(static_cast<int64_t>(count));
    } else if (kind == TStretch::Edge) {
      EdgePcm(out, count, Gain);
    } else {
      SteadyPcm(out, count, Gain);
    }
  }
  return done;
}

// The edge's sines settle every sample that does not lie next to a half between two steps, and
// the few that do are made again from std::sin, so that none comes out a step away.
void TMorseStation::EdgePcm(int16_t* Out, size_t Count, double Gain) {
  FPhase.Fill(FRunPhases, FRunSines, Count);
  if (!EdgeSamples(FRunEnvelope, FRunSines, Count, Gain, Out))
    return;
  for (size_t i = 0; i < Count; ++i) {
    const double value = FRunEnvelope[i] * FRunSines[i] * Gain;
    if (std::abs(value - ((value + Whole) - Whole)) > NearHalf)
      Out[i] = Pcm(FRunEnvelope[i] * std::sin(FRunPhases[i]) * Gain);
  }
}

// At full level every turn of the tone is one of the measured turns, moved by a little that
// changes only slowly from one period of the tone to the next: its samples are copied for as
// long as the move leaves them all as they rounded.
void TMorseStation::SteadyPcm(int16_t* Out, size_t Count, double Gain) {
  while (Count > 0) {
    const size_t copied = PeriodPcm(Out, Count, Gain);
    Out += copied;
    Count -= copied;
    if (Count == 0)
      break;
    const size_t slot = FPhase.TurnInPeriod();
    const TToneSpan span = FPhase.NextSteps(Count);
    if (span.Turn < 0)
      *Out = Pcm(std::sin(span.Phases[0]) * Gain);
    else
      std::copy_n(TurnPcm(slot, span, Gain).Samples.data() + span.InTurn, span.Count, Out);
    Out += span.Count;
    Count -= span.Count;
  }
}

// Where the turns of a period are those of the period before, moved alike by a little, whole
// periods are copied for as long as every turn of them keeps its rounding.
size_t TMorseStation::PeriodPcm(int16_t* Out, size_t Count, double Gain) {
  TTonePhase::TPeriod period;
  int64_t periods = FPhase.PeriodsAhead(static_cast<int64_t>(Count), period);
  if (periods == 0 || Gain != FPcmGain)
    return 0;
  const double drift = std::abs(period.Drift);
  for (size_t j = 0; j < FTurnPcm.size() && periods > 0; ++j) {
    const TTurnPcm& pcm = FTurnPcm[j];
    const double off = period.Moves[j] - pcm.Move;
    if (pcm.Turn != period.Turns[j] || !(std::abs(off) < pcm.Reach))
      return 0;
    if (drift == 0)
      continue;
    const double room = (pcm.Reach - std::abs(off)) / drift;
    if (room < static_cast<double>(periods))
      periods = static_cast<int64_t>(room) + 1;
    while (periods > 0 &&
           !(std::abs(off + static_cast<double>(periods - 1) * period.Drift) < pcm.Reach))
      --periods;
  }
  if (periods == 0)
    return 0;
  if (FPeriodPcmMade != FTurnPcmMade) {
    FPeriodPcm.clear();
    do
      for (const TTurnPcm& pcm : FTurnPcm)
        FPeriodPcm.insert(FPeriodPcm.end(), pcm.Samples.begin(), pcm.Samples.end());
    while (FPeriodPcm.size() < 4096);
    FPeriodPcmMade = FTurnPcmMade;
  }
  const size_t done = static_cast<size_t>(periods) * period.Steps;
  for (size_t at = 0; at < done; at += FPeriodPcm.size())
    std::copy_n(FPeriodPcm.data(), std::min(FPeriodPcm.size(), done - at), Out + at);
  FPhase.JumpPeriods(periods);
  return done;
}

const TMorseStation::TTurnPcm& TMorseStation::TurnPcm(size_t Slot, const TToneSpan& Span,
                                                      double Gain) {
  if (Gain != FPcmGain) {
    for (TTurnPcm& pcm : FTurnPcm)
      pcm.Turn = -1;
    FPcmGain = Gain;
    ++FTurnPcmMade;
  }
  TTurnPcm& pcm = FTurnPcm[Slot];
  // Moves are multiples of 2^-50 below 8: their difference is exact.
  if (pcm.Turn == Span.Turn && std::abs(Span.Move - pcm.Move) < pcm.Reach)
    return pcm;
  const size_t steps = FPhase.TurnSteps(Span);
  FTurnPhases.resize(steps);
  FTurnSines.resize(steps);
  FPhase.MovedTurn(Span, FTurnPhases.data(), FTurnSines.data());
  pcm.Samples.resize(steps);
  // A sine changes by no more than its angle: at this gain, the sample nearest to a half keeps
  // its rounding while the move changes by less than that distance over the gain.
  double nearest = 0.5;
  for (size_t i = 0; i < steps; ++i) {
    double value = std::clamp(FTurnSines[i] * Gain, -32767.0, 32767.0);
    if (std::abs(value - ((value + Whole) - Whole)) > NearHalf)
      value = std::clamp(std::sin(FTurnPhases[i]) * Gain, -32767.0, 32767.0);
    pcm.Samples[i] = Pcm(value);
    nearest = std::min(nearest, 0.5 - std::abs(value - pcm.Samples[i]));
  }
  pcm.Turn = Span.Turn;
  pcm.Move = Span.Move;
  ++FTurnPcmMade;
  pcm.Reach = Gain > 0 ? (nearest - ValueError) / Gain : std::numeric_limits<double>::infinity();
  return pcm;
}

TKeyer::TKeyer(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range,
               const TMorseOptions& Options)
    : FOptions(ValidMorseOptions(Options)), FNoise(static_cast<uint64_t>(FOptions.Seed)) {
  auto elements = RadiogramElements(std::move(Lines), Range, FOptions);
  elements->OnBadSpeed = [this](int Line) {
    if (OnBadSpeed)
      OnBadSpeed(Line);
  };
  FStation =
      std::make_unique<TMorseStation>(std::move(elements), FOptions.SampleRate, FOptions.Tone);
  FStation->OnCharacter = [this](int64_t Sample, const TMorseElement& Element) {
    if (OnCharacter)
      OnCharacter(Sample, Element);
  };
  FNoiseSigma = FOptions.Noise ? NoiseSigmaForSnr(FOptions.NoiseSnr, FOptions.SampleRate) : 0;
  FQrmLevel = FOptions.Qrm ? std::pow(10.0, FOptions.QrmLevel / 20.0) : 0;
  if (FOptions.Qrm) {
    TMorseTiming timing;
    timing.CharSpeed = FOptions.QrmSpeed;
    const double nyquist = FOptions.SampleRate / 2.0;
    const double tone = std::clamp<double>(FOptions.Tone + FOptions.QrmOffset, 100, nyquist - 100);
    FQrm = std::make_unique<TMorseStation>(
        std::make_unique<TMorseElements>(std::make_unique<TRandomGroups>(FNoise.NextBits()),
                                         timing),
        FOptions.SampleRate, tone);
  }
  FQsbPhase = 2 * M_PI * FNoise.Uniform();
  // Room for the peaks of the noise and of the second station, so that they seldom clip.
  const double peak = 1 + FQrmLevel + 3.5 * FNoiseSigma;
  FGain = FOptions.Volume / 100.0 * 32767 / peak;
  FSignal.resize(BlockSamples);
  if (FQrm)
    FQrmSignal.resize(BlockSamples);
}

size_t TKeyer::Render(int16_t* Out, size_t Count) {
  if (FEnded)
    return 0;
  const bool plain = !FOptions.Qsb && !FQrm && FNoiseSigma == 0;
  const size_t done = plain ? RenderPlain(Out, Count) : RenderWithBandConditions(Out, Count);
  FPosition += static_cast<int64_t>(done);
  return done;
}

size_t TKeyer::RenderPlain(int16_t* Out, size_t Count) {
  const size_t done = FStation->RenderPcm(Out, Count, FGain);
  FEnded = done < Count;
  return done;
}

size_t TKeyer::RenderWithBandConditions(int16_t* Out, size_t Count) {
  size_t done = 0;
  while (done < Count && !FEnded) {
    const size_t block = std::min(Count - done, BlockSamples);
    const size_t count = FStation->Render(FSignal.data(), block);
    FEnded = count < block;
    double* signal = FSignal.data();
    if (FOptions.Qsb)
      Fade(signal, count, FPosition + static_cast<int64_t>(done));
    if (FQrm) {
      FQrm->Render(FQrmSignal.data(), count);
      for (size_t i = 0; i < count; ++i)
        signal[i] += FQrmLevel * FQrmSignal[i];
    }
    if (FNoiseSigma > 0)
      FNoise.AddGaussians(signal, count, FNoiseSigma);
    SignalPcm(signal, count, FGain, Out + done);
    done += count;
  }
  return done;
}

// The fade follows a raised cosine of the time: four cosines a sample apart, each turned on four
// samples at a time (so that no sample waits for the one before), set anew every block.
void TKeyer::Fade(double* Signal, size_t Count, int64_t From) const {
  const double rate = FOptions.SampleRate;
  const double step = 2 * M_PI / (FOptions.QsbPeriod * rate);
  const double angle =
      2 * M_PI * (static_cast<double>(From) / rate) / FOptions.QsbPeriod + FQsbPhase;
  // The cosines and sines of samples 0 and 1, and of 2 and 3, of each four.
  TDoubles c[2], s[2];
  for (int k = 0; k < 4; ++k) {
    c[k / 2][k % 2] = std::cos(angle + k * step);
    s[k / 2][k % 2] = std::sin(angle + k * step);
  }
  const double stepCos = std::cos(4 * step), stepSin = std::sin(4 * step);
  const double depth = FOptions.QsbDepth / 100.0;
  size_t i = 0;
  for (; i + 4 <= Count; i += 4)
    for (int pair = 0; pair < 2; ++pair) {
      TDoubles signal;
      std::memcpy(&signal, Signal + i + 2 * pair, sizeof signal);
      signal *= 1 - depth * (0.5 - 0.5 * c[pair]);
      std::memcpy(Signal + i + 2 * pair, &signal, sizeof signal);
      const TDoubles next = c[pair] * stepCos - s[pair] * stepSin;
      s[pair] = s[pair] * stepCos + c[pair] * stepSin;
      c[pair] = next;
    }
  for (size_t k = 0; i + k < Count; ++k)
    Signal[i + k] *= 1 - depth * (0.5 - 0.5 * c[k / 2][k % 2]);
}

int64_t KeyedSampleCount(std::shared_ptr<const TRadiogramLines> Lines, const TKeyRange& Range,
                         const TMorseOptions& Options) {
  const TMorseOptions options = ValidMorseOptions(Options);
  auto elements = RadiogramElements(std::move(Lines), Range, options);
  double seconds = 0;
  TMorseElement element;
  while (elements->Next(element))
    seconds += element.Seconds;
  return std::llround(seconds * options.SampleRate);
}
