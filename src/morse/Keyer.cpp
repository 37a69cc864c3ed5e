#include "Keyer.h"

#include "MorseCode.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double EdgeSeconds = 0.005;
constexpr double NoiseBandHz = 500;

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
    : FElements(std::move(Elements)), FRate(SampleRate), FPhaseStep(2 * M_PI * Tone / SampleRate),
      FEdge(std::max(1, static_cast<int>(std::lround(EdgeSeconds * SampleRate)))) {}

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

double TMorseStation::Envelope() {
  if (FMark) {
    if (FRise >= FEdge)
      return 1;
    return 0.5 - 0.5 * std::cos(M_PI * FRise++ / FEdge);
  }
  if (FFall < 0)
    return 0;
  if (FFall >= FEdge) {
    FFall = -1;
    return 0;
  }
  const double fall = FRise >= FEdge ? 1 : 0.5 - 0.5 * std::cos(M_PI * FRise / FEdge);
  return fall * (0.5 + 0.5 * std::cos(M_PI * FFall++ / FEdge));
}

bool TMorseStation::Step(double& Value) {
  if (FSample >= FElementEnd && (FEnded || !NextElement())) {
    Value = 0;
    return false;
  }
  const double envelope = Envelope();
  Value = envelope > 0 ? envelope * std::sin(FPhase) : 0;
  FPhase += FPhaseStep;
  if (FPhase >= 2 * M_PI)
    FPhase -= 2 * M_PI;
  ++FSample;
  return true;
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
}

double TKeyer::NextSample(bool& Ended) {
  double signal = 0;
  Ended = !FStation->Step(signal);
  if (Ended)
    return 0;
  if (FOptions.Qsb) {
    const double t = static_cast<double>(FPosition) / FOptions.SampleRate;
    const double fade = 0.5 - 0.5 * std::cos(2 * M_PI * t / FOptions.QsbPeriod + FQsbPhase);
    signal *= 1 - FOptions.QsbDepth / 100.0 * fade;
  }
  if (FQrm) {
    double qrm = 0;
    FQrm->Step(qrm);
    signal += FQrmLevel * qrm;
  }
  if (FNoiseSigma > 0)
    signal += FNoiseSigma * FNoise.Gaussian();
  return signal;
}

size_t TKeyer::Render(int16_t* Out, size_t Count) {
  size_t done = 0;
  while (done < Count && !FEnded) {
    bool ended = false;
    const double value = NextSample(ended) * FGain;
    if (ended) {
      FEnded = true;
      break;
    }
    Out[done++] = static_cast<int16_t>(std::lround(std::clamp(value, -32767.0, 32767.0)));
    ++FPosition;
  }
  return done;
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
