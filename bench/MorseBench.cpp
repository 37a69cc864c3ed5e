// The keyer's costs: keying one hour of audio (plain, and with every band condition on), alone and
// written to a WAV file, against writing as many bytes and against a text-to-Morse converter
// (ebook2cw, where it is installed) keying the same text at the same speed, tone and rate, the
// two contenders taking turns round by round; and the memory of playing a 20 MB radiogram as the
// audio output pulls it, which must stay flat.
#include "CodePages.h"
#include "FileWrite.h"
#include "MorsePlayer.h"
#include "MorseRandom.h"
#include "WavFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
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

double Seconds(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const size_t half = Values.size() / 2;
  return Values.size() % 2 ? Values[half] : (Values[half - 1] + Values[half]) / 2;
}

// One contender's round: its seconds, or an empty text and false when it failed.
using TContender = std::function<bool(double& Seconds, std::string& Failure)>;

// The keyer against its peer round by round, each round in the other order than the one before,
// so that both see the same machine; the medians in milliseconds, and their ratio (above 1: the
// keyer takes longer). Without a peer the keyer's figure stands alone.
void Interleaved(benchmark::State& State, int Rounds, const TContender& Ours,
                 const TContender& Peer, double Audio) {
  std::vector<double> ours, peer;
  std::string failure;
  for (auto _ : State)
    for (int round = 0; round < Rounds; ++round)
      for (int turn = 0; turn < 2; ++turn) {
        const bool oursNow = (round + turn) % 2 == 0;
        if (!oursNow && !Peer)
          continue;
        double seconds = 0;
        if (!(oursNow ? Ours : Peer)(seconds, failure)) {
          State.SkipWithError(failure.c_str());
          return;
        }
        (oursNow ? ours : peer).push_back(seconds);
      }
  State.counters["rounds"] = Rounds;
  State.counters["ours_ms"] = 1e3 * Median(ours);
  // The share of real time it takes: the work over the length of the audio.
  State.counters["of_real_time"] = Median(ours) / Audio;
  if (peer.empty())
    return;
  State.counters["peer_ms"] = 1e3 * Median(peer);
  State.counters["ratio"] = Median(ours) / Median(peer);
}

// The keyer alone: the samples rendered into one buffer, as the WAV writer takes them.
TContender KeyerRound(std::shared_ptr<const TRadiogramLines> Lines, const TMorseOptions& Options,
                      int64_t Total) {
  return [=](double& Spent, std::string& Failure) {
    std::vector<int16_t> chunk(16384);
    const auto start = std::chrono::steady_clock::now();
    TKeyer keyer(Lines, TKeyRange{}, Options);
    int64_t done = 0;
    while (!keyer.AtEnd())
      done += static_cast<int64_t>(keyer.Render(chunk.data(), chunk.size()));
    benchmark::DoNotOptimize(chunk.data());
    Spent = Seconds(start);
    Failure = "the keyer gave another number of samples than it counted";
    return done == Total;
  };
}

QString OemToQString(const std::string& Text) {
  QString text;
  for (unsigned char ch : Text)
    text += QChar(OemCharToUnicode(ch));
  return text;
}

// The converter keying the same hour without encoding it (-X): its synthesis alone. The same
// groups, one line of five to a line, at the same speed (12 words per minute of PARIS is 60
// characters), tone, rate and 5 ms edges. Empty where it is not installed.
struct TConverter {
  QString Program;
  QStringList Arguments;
  QProcessEnvironment Environment;
};

// Its own length of the audio, in whole seconds; negative when it failed.
double RunConverter(const TConverter& Converter) {
  QProcess process;
  process.setProcessEnvironment(Converter.Environment);
  process.start(Converter.Program, Converter.Arguments);
  process.waitForFinished(-1);
  const QString said = QString::fromLocal8Bit(process.readAllStandardOutput());
  const auto length = QRegularExpression("total time: (?:(\\d+):)?(\\d+):(\\d+)").match(said);
  if (process.exitCode() != 0 || !length.hasMatch())
    return -1;
  return length.captured(1).toDouble() * 3600 + length.captured(2).toDouble() * 60 +
         length.captured(3).toDouble();
}

bool PrepareConverter(const QTemporaryDir& Folder, const TRadiogramLines& Lines,
                      const TMorseOptions& Options, TConverter& Converter) {
  Converter.Program = QStandardPaths::findExecutable("ebook2cw");
  if (Converter.Program.isEmpty())
    return false;
  QByteArray text;
  for (size_t i = 1; i < Lines.size(); ++i) // the header is not keyed
    text += OemToQString(Lines[i]).replace('|', ' ').replace('_', ' ').simplified().toUtf8() + '\n';
  QFile file(Folder.filePath("hour.txt"));
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
    return false;
  file.close();
  const int edge = Options.SampleRate / 200;
  Converter.Arguments = QStringList{"-X",
                                    "-u",
                                    "-p",
                                    "-c",
                                    "-",
                                    "-w",
                                    "12",
                                    "-f",
                                    QString::number(Options.Tone),
                                    "-s",
                                    QString::number(Options.SampleRate),
                                    "-R",
                                    QString::number(edge),
                                    "-F",
                                    QString::number(edge),
                                    "-o",
                                    Folder.filePath("out"),
                                    file.fileName()};
  // Its settings file goes to a home of its own, not the user's.
  Converter.Environment = QProcessEnvironment::systemEnvironment();
  Converter.Environment.insert("HOME", Folder.path());
  return true;
}

// Keying the hour plainly, against the converter keying the same hour.
void KeyingAgainstConverter(benchmark::State& State) {
  const TMorseOptions options = HourOptions(false);
  const auto lines = OneHourRadiogram(options);
  const int64_t total = KeyedSampleCount(lines, TKeyRange{}, options);
  const double audio = static_cast<double>(total) / options.SampleRate;
  QTemporaryDir folder;
  TConverter converter;
  TContender peer;
  if (PrepareConverter(folder, *lines, options, converter)) {
    // It tells whole seconds, and leaves out the gap after the last group.
    const double peerAudio = RunConverter(converter);
    if (peerAudio < 0 || std::abs(peerAudio - audio) > 2) {
      State.SkipWithError("the converter keyed another length of audio than the keyer");
      return;
    }
    State.counters["peer_audio_s"] = peerAudio;
    peer = [&](double& Spent, std::string& Failure) {
      const auto start = std::chrono::steady_clock::now();
      const bool keyed = RunConverter(converter) >= 0;
      Spent = Seconds(start);
      Failure = "the converter did not key the text";
      return keyed;
    };
  } else {
    State.SetLabel("ebook2cw is not installed (apt install ebook2cw): the keyer alone");
  }
  State.counters["audio_s"] = audio;
  Interleaved(State, 15, KeyerRound(lines, options, total), peer, audio);
}

// Keying the hour with every band condition on: noise, fading and the second station.
void KeyingWithBandConditions(benchmark::State& State) {
  const TMorseOptions options = HourOptions(true);
  const auto lines = OneHourRadiogram(options);
  const int64_t total = KeyedSampleCount(lines, TKeyRange{}, options);
  const double audio = static_cast<double>(total) / options.SampleRate;
  State.counters["audio_s"] = audio;
  Interleaved(State, 3, KeyerRound(lines, options, total), nullptr, audio);
}

// The WAV export of the hour against writing as many bytes alone, in the WAV writer's chunks and
// through the same file helper: the most an export can come down to.
void ExportAgainstWriting(benchmark::State& State, bool BandConditions) {
  const TMorseOptions options = HourOptions(BandConditions);
  const auto lines = OneHourRadiogram(options);
  const int64_t total = KeyedSampleCount(lines, TKeyRange{}, options);
  const double audio = static_cast<double>(total) / options.SampleRate;
  QTemporaryDir folder;
  const QString wavPath = folder.filePath("hour.wav"), bytesPath = folder.filePath("bytes.wav");
  const TContender ours = [&](double& Spent, std::string& Failure) {
    const auto start = std::chrono::steady_clock::now();
    TKeyer keyer(lines, TKeyRange{}, options);
    const bool written = WriteMorseWav(wavPath, keyer, total, nullptr) == TWavResult::Written;
    Spent = Seconds(start);
    Failure = "the WAV file was not written";
    return written && QFileInfo(wavPath).size() == 44 + 2 * total;
  };
  const TContender writing = [&](double& Spent, std::string& Failure) {
    const std::vector<int16_t> chunk(WavChunkSamples, 1);
    const std::string header = WavHeader(options.SampleRate, total);
    const auto start = std::chrono::steady_clock::now();
    const TReplaceResult result = ReplaceFileContent(bytesPath, [&](TContentWriter& File) {
      if (!File.Write(header.data(), static_cast<qint64>(header.size())))
        return false;
      for (int64_t done = 0; done < total; done += static_cast<int64_t>(chunk.size())) {
        const int64_t count = std::min<int64_t>(total - done, static_cast<int64_t>(chunk.size()));
        if (!File.Write(reinterpret_cast<const char*>(chunk.data()), count * 2))
          return false;
      }
      return true;
    });
    Spent = Seconds(start);
    Failure = "the bytes were not written";
    return result == TReplaceResult::Written && QFileInfo(bytesPath).size() == 44 + 2 * total;
  };
  State.counters["audio_s"] = audio;
  State.counters["MB"] = static_cast<double>(44 + 2 * total) / 1e6;
  Interleaved(State, BandConditions ? 3 : 7, ours, writing, audio);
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

BENCHMARK(KeyingAgainstConverter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(KeyingWithBandConditions)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ExportAgainstWriting, plain, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(ExportAgainstWriting, band_conditions, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(PlayTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
