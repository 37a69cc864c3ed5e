// The keyer's costs: keying one hour of audio (plain, and with every band condition on), alone and
// written to a WAV file, against writing as many bytes and against a text-to-Morse converter
// (ebook2cw, where it is installed) keying the same text at the same speed, tone and rate; and
// the memory of playing a 20 MB radiogram as the audio output pulls it, which must stay flat.
#include "CodePages.h"
#include "FileWrite.h"
#include "MorsePlayer.h"
#include "MorseRandom.h"
#include "WavFile.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

constexpr double OneHour = 3600;

// Groups of five letters and digits, five to a line, framed as the generator frames them. Without
// Ъ, which the converter keys as Ь.
std::shared_ptr<const TRadiogramLines> RandomRadiogram(size_t Bytes) {
  static const char Symbols[] = "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E"
                                "\x8F\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9B\x9C\x9D"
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

TMorseOptions HourOptions(bool BandConditions) {
  TMorseOptions options;
  options.CharSpeed = 60;
  options.SampleRate = 22050;
  options.Noise = options.Qsb = options.Qrm = BandConditions;
  return options;
}

void ReportHour(benchmark::State& State, double Spent, double Audio) {
  State.counters["audio_s"] = Audio;
  // The share of real time it takes: the work over the length of the audio.
  State.counters["of_real_time"] = Spent / static_cast<double>(State.iterations()) / Audio;
}

// Keying alone: the samples rendered into one buffer, as the WAV writer takes them.
void KeyOneHour(benchmark::State& State, bool BandConditions) {
  const TMorseOptions options = HourOptions(BandConditions);
  const auto lines = OneHourRadiogram(options);
  const int64_t total = KeyedSampleCount(lines, TKeyRange{}, options);
  std::vector<int16_t> chunk(16384);
  double spent = 0;
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    TKeyer keyer(lines, TKeyRange{}, options);
    int64_t done = 0;
    while (!keyer.AtEnd())
      done += static_cast<int64_t>(keyer.Render(chunk.data(), chunk.size()));
    benchmark::DoNotOptimize(chunk.data());
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done != total)
      State.SkipWithError("the keyer gave another number of samples than it counted");
  }
  ReportHour(State, spent, static_cast<double>(total) / options.SampleRate);
}

void KeyOneHourToWav(benchmark::State& State, bool BandConditions) {
  const TMorseOptions options = HourOptions(BandConditions);
  const auto lines = OneHourRadiogram(options);
  const int64_t total = KeyedSampleCount(lines, TKeyRange{}, options);
  QTemporaryDir folder;
  const QString path = folder.filePath("hour.wav");
  double spent = 0;
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    TKeyer keyer(lines, TKeyRange{}, options);
    if (WriteMorseWav(path, keyer, total, nullptr) != TWavResult::Written)
      State.SkipWithError("the WAV file was not written");
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ReportHour(State, spent, static_cast<double>(total) / options.SampleRate);
}

// What writing the hour's bytes costs on its own, in the WAV writer's chunks and through the same
// file helper: the most an export can come down to.
void WriteOneHourOfBytes(benchmark::State& State) {
  const TMorseOptions options = HourOptions(false);
  const int64_t total = KeyedSampleCount(OneHourRadiogram(options), TKeyRange{}, options);
  QTemporaryDir folder;
  const QString path = folder.filePath("hour.wav");
  const std::vector<int16_t> chunk(16384, 1);
  double spent = 0;
  for (auto _ : State) {
    const auto start = std::chrono::steady_clock::now();
    const TReplaceResult result = ReplaceFileContent(path, [&](TContentWriter& File) {
      for (int64_t done = 0; done < total; done += static_cast<int64_t>(chunk.size())) {
        const int64_t count = std::min<int64_t>(total - done, static_cast<int64_t>(chunk.size()));
        if (!File.Write(reinterpret_cast<const char*>(chunk.data()), count * 2))
          return false;
      }
      return true;
    });
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != TReplaceResult::Written)
      State.SkipWithError("the file was not written");
  }
  State.counters["MB_per_s"] =
      static_cast<double>(total * 2) / 1e6 / (spent / static_cast<double>(State.iterations()));
  ReportHour(State, spent, static_cast<double>(total) / options.SampleRate);
}

QString OemToQString(const std::string& Text) {
  QString text;
  for (unsigned char ch : Text)
    text += QChar(OemCharToUnicode(ch));
  return text;
}

// The converter keying the same hour without encoding it (-X): its synthesis alone. The same
// groups, one line of five to a line, at the same speed (12 words per minute of PARIS is 60
// characters), tone, rate and 5 ms edges; its own length of the audio must agree with ours.
void PeerKeysOneHour(benchmark::State& State) {
  const QString peer = QStandardPaths::findExecutable("ebook2cw");
  if (peer.isEmpty()) {
    State.SkipWithError("ebook2cw is not installed (apt install ebook2cw)");
    return;
  }
  const TMorseOptions options = HourOptions(false);
  const auto lines = OneHourRadiogram(options);
  const double audio =
      static_cast<double>(KeyedSampleCount(lines, TKeyRange{}, options)) / options.SampleRate;
  QTemporaryDir folder;
  QByteArray text;
  for (size_t i = 1; i < lines->size(); ++i) // the header is not keyed
    text +=
        OemToQString((*lines)[i]).replace('|', ' ').replace('_', ' ').simplified().toUtf8() + '\n';
  QFile file(folder.filePath("hour.txt"));
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
    State.SkipWithError("the text for the converter was not written");
    return;
  }
  file.close();
  const int edge = options.SampleRate / 200;
  const QStringList arguments = {"-X",
                                 "-u",
                                 "-p",
                                 "-c",
                                 "-",
                                 "-w",
                                 "12",
                                 "-f",
                                 QString::number(options.Tone),
                                 "-s",
                                 QString::number(options.SampleRate),
                                 "-R",
                                 QString::number(edge),
                                 "-F",
                                 QString::number(edge),
                                 "-o",
                                 folder.filePath("out"),
                                 file.fileName()};
  // Its settings file goes to a home of its own, not the user's.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", folder.path());
  double spent = 0, peerAudio = 0;
  for (auto _ : State) {
    QProcess process;
    process.setProcessEnvironment(environment);
    const auto start = std::chrono::steady_clock::now();
    process.start(peer, arguments);
    process.waitForFinished(-1);
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const QString said = QString::fromLocal8Bit(process.readAllStandardOutput());
    const auto length = QRegularExpression("total time: (?:(\\d+):)?(\\d+):(\\d+)").match(said);
    if (process.exitCode() != 0 || !length.hasMatch()) {
      State.SkipWithError("the converter did not key the text");
      return;
    }
    peerAudio = length.captured(1).toDouble() * 3600 + length.captured(2).toDouble() * 60 +
                length.captured(3).toDouble();
  }
  // It tells whole seconds, and leaves out the gap after the last group.
  if (std::abs(peerAudio - audio) > 2)
    State.SkipWithError("the converter keyed another length of audio than the keyer");
  State.counters["peer_audio_s"] = peerAudio;
  ReportHour(State, spent, audio);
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
    TKeyerDevice device(std::make_unique<TKeyer>(lines, TKeyRange{}, options), 0);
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

BENCHMARK_CAPTURE(KeyOneHour, plain, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PeerKeysOneHour)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(KeyOneHour, band_conditions, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteOneHourOfBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(KeyOneHourToWav, plain, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(KeyOneHourToWav, band_conditions, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(PlayTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
