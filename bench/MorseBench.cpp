// The keyer's costs: keying and writing one hour of audio against the hour itself (plain, and with
// every band condition on), and the memory of playing a 20 MB radiogram as the audio output
// pulls it, which must stay flat.
#include "MorsePlayer.h"
#include "MorseRandom.h"
#include "WavFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

constexpr double OneHour = 3600;

// Groups of five letters and digits, five to a line, framed as the generator frames them.
std::shared_ptr<const TRadiogramLines> RandomRadiogram(size_t Bytes) {
  static const char Symbols[] = "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E"
                                "\x8F\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D"
                                "\x9E\x9F"
                                "0123456789";
  TMorseRandom random(7);
  auto lines = std::make_shared<TRadiogramLines>();
  lines->push_back("TRAINING");
  size_t total = 0;
  while (total < Bytes) {
    std::string line = " |";
    for (int group = 0; group < 5; ++group) {
      if (group > 0)
        line += "|_|";
      for (int i = 0; i < 5; ++i)
        line += Symbols[random.Below(static_cast<int>(sizeof Symbols - 1))];
    }
    line += "|_";
    total += line.size() + 2;
    lines->push_back(std::move(line));
  }
  return lines;
}

// Just enough groups for an hour at the options' speed.
std::shared_ptr<const TRadiogramLines> OneHourRadiogram(const TMorseOptions& Options) {
  size_t bytes = 4096;
  for (;;) {
    auto lines = RandomRadiogram(bytes);
    const double seconds =
        static_cast<double>(KeyedSampleCount(lines, TKeyRange{}, Options)) / Options.SampleRate;
    if (seconds >= OneHour)
      return lines;
    bytes = static_cast<size_t>(static_cast<double>(bytes) * OneHour / seconds) + 64;
  }
}

void KeyOneHourToWav(benchmark::State& State, bool BandConditions) {
  TMorseOptions options;
  options.CharSpeed = 60;
  options.SampleRate = 22050;
  options.Noise = options.Qsb = options.Qrm = BandConditions;
  const auto lines = OneHourRadiogram(options);
  const int64_t total = KeyedSampleCount(lines, TKeyRange{}, options);
  QTemporaryDir folder;
  const QString path = folder.filePath("hour.wav");
  const double audio = static_cast<double>(total) / options.SampleRate;
  double spent = 0;
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    TKeyer keyer(lines, TKeyRange{}, options);
    if (WriteMorseWav(path, keyer, total, nullptr) != TWavResult::Written)
      State.SkipWithError("the WAV file was not written");
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  State.counters["audio_s"] = audio;
  // The share of real time it takes: keying and writing over the length of the audio.
  State.counters["of_real_time"] = spent / static_cast<double>(State.iterations()) / audio;
}

double ResidentMB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// The 20 MB radiogram played as the output pulls it: 100 ms at a time for two hours of audio.
void PlayTwentyMegabytes(benchmark::State& State) {
  TMorseOptions options;
  options.SampleRate = 22050;
  options.CharSpeed = 120;
  const auto lines = RandomRadiogram(20'000'000);
  const double loaded = ResidentMB();
  double started = 0, lowest = 1e9, highest = 0;
  for (auto _ : State) {
    TKeyerDevice device(std::make_unique<TKeyer>(lines, TKeyRange{}, options));
    device.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(CountGroups(lines, TKeyRange{}));
    started = ResidentMB();
    char chunk[4410];
    const int64_t pulls = 2 * 3600 * 10;
    for (int64_t i = 0; i < pulls; ++i) {
      device.read(chunk, sizeof chunk);
      if (i % 6000 == 0) { // every ten minutes of audio
        lowest = std::min(lowest, ResidentMB());
        highest = std::max(highest, ResidentMB());
      }
    }
  }
  State.counters["text_MB"] = loaded;
  State.counters["start_MB"] = started;
  State.counters["growth_MB"] = highest - lowest;
}

} // namespace

BENCHMARK_CAPTURE(KeyOneHourToWav, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(KeyOneHourToWav, band_conditions, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(PlayTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
