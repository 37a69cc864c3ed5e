// The settings reads of a start-up (the 48 keys the long-lived windows read) from two damaged
// settings files: 8 MB of sections before the real ones, and a key repeated 200,000 times. Set
// beside QSettings reading the same keys, a reader that parses a file once and keeps it while the
// file is unchanged. "Start" reads files last written seconds before, each read once from
// disk, as a start after an earlier run does; "Changed" reads a file touched just before, so
// that both readers must take it again.
#include "IniFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using TKeys = std::vector<std::pair<const char*, std::vector<const char*>>>;

const TKeys& StartupKeys() {
  static const std::vector<const char*> placement = {"Top", "Left", "Width", "Height",
                                                     "WindowState"};
  auto with = [](std::vector<const char*> Keys, std::vector<const char*> More) {
    Keys.insert(Keys.end(), More.begin(), More.end());
    return Keys;
  };
  static const TKeys keys = {
      {"Paths", {"Language", "OnlineHelpAddress", "InitialDir"}},
      {"FormMain", placement},
      {"DialogSettings",
       with(placement, {"Font", "ColorOfWorkSpace", "ColorOfSimpleText", "ColorOfCaptionText",
                        "ColorOfCommandLine", "ColorOfDevideLine", "DevideLineLeft"})},
      {"FormAbout", placement},
      {"DialogPasteSymbol", placement},
      {"DialogAutomation",
       with(placement,
            {"DevideSymbols", "TextVolume", "GroupsInRow", "Formating", "Format11", "Format12",
             "Format13", "Format21", "Format22", "Format23", "Format31", "Format32", "Format33"})},
  };
  return keys;
}

QByteArray RealSections() {
  QByteArray text;
  for (const auto& [section, keys] : StartupKeys()) {
    text += QByteArray("[") + section + "]\r\n";
    for (const char* key : keys)
      text += QByteArray(key) + "=1\r\n";
  }
  return text;
}

QByteArray Damaged(int Kind) {
  QByteArray text;
  if (Kind == 0)
    for (int i = 0; i < 80000; ++i)
      text += "[Filler" + QByteArray::number(i) + "]\r\nKey=" + QByteArray(80, 'x') + "\r\n";
  else
    text += "[FormMain]\r\n" + QByteArray("Top=10\r\n").repeated(200000);
  return text + RealSections();
}

const char* const KindNames[] = {"8 MB before the real sections", "a key repeated 200,000 times"};

// Copies enough that each read in turn comes to a file that neither reader still holds.
constexpr int Copies = 12;

struct TFiles {
  QTemporaryDir Dir;
  std::vector<QString> Paths[2];
  TFiles() {
    for (int kind = 0; kind < 2; ++kind)
      for (int copy = 0; copy < Copies; ++copy) {
        const QString path = Dir.filePath(QString("%1-%2.ini").arg(kind).arg(copy));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(Damaged(kind));
        Paths[kind].push_back(path);
      }
    // Written long enough before that a reader may trust the file's times alone.
    std::this_thread::sleep_for(std::chrono::seconds(4));
  }
};

TFiles& Files() {
  static TFiles files;
  return files;
}

int ReadWithTIniFile(const QString& Path) {
  int sum = 0;
  for (const auto& [section, keys] : StartupKeys()) {
    const TIniFile ini(Path.toStdString());
    for (const char* key : keys)
      sum += ini.ReadInteger(section, key, 0);
  }
  return sum;
}

int ReadWithQSettings(const QString& Path) {
  int sum = 0;
  for (const auto& [section, keys] : StartupKeys()) {
    const QSettings ini(Path, QSettings::IniFormat);
    for (const char* key : keys)
      sum += ini.value(QString("%1/%2").arg(section, key)).toInt();
  }
  return sum;
}

template <int (*Read)(const QString&)> void BM_Start(benchmark::State& State) {
  const auto& paths = Files().Paths[State.range(0)];
  size_t next = 0;
  for (auto _ : State) {
    benchmark::DoNotOptimize(Read(paths[next]));
    next = (next + 1) % paths.size();
  }
  State.SetLabel(KindNames[State.range(0)]);
}

template <int (*Read)(const QString&)> void BM_Changed(benchmark::State& State) {
  const QString path = Files().Paths[State.range(0)].front();
  for (auto _ : State) {
    State.PauseTiming();
    ::utimensat(AT_FDCWD, path.toLocal8Bit().constData(), nullptr, 0);
    State.ResumeTiming();
    benchmark::DoNotOptimize(Read(path));
  }
  State.SetLabel(KindNames[State.range(0)]);
}

BENCHMARK(BM_Start<ReadWithTIniFile>)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Start<ReadWithQSettings>)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Changed<ReadWithTIniFile>)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Changed<ReadWithQSettings>)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
