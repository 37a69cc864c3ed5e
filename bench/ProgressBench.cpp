// Opening the progress window over a trainee's history of 100, 10,000 and 100,000 rounds, up to
// its first paint, beside the store's reads alone that the window shapes. Each history is filled
// once, in a database file of its own; the time per round shows how opening grows.
#include "CodePages.h"
#include "CourseStore.h"
#include "Unit_FormProgress.h"

#include <QApplication>
#include <QLineSeries>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

// The order's first fifteen signs (OEM), ten of them sent in each round.
const std::string Order = AnsiToOem(QStringToAnsi(QString::fromUtf8("КМУРЕСНАПЗЛВДЖЫ")));
constexpr std::int64_t FirstMorning = 1772445600; // 2026-03-02 10:00 UTC

struct THistory {
  std::unique_ptr<TCourseStore> Store;
  TRecordId Trainee = 0;
};

TAttempt Round(TRecordId Trainee, int Number, std::mt19937& Random) {
  TAttempt a;
  a.TraineeId = Trainee;
  // Twenty rounds a day, a new lesson every fortieth.
  a.StartedAt = FirstMorning + (Number / 20) * 86400 + (Number % 20) * 300;
  a.Lesson = 1 + Number / 40;
  a.Order = Order;
  a.CharSpeed = 60 + Number / 400;
  a.OverallSpeed = 30 + Number / 200;
  a.DurationMs = 60000;
  for (int k = 0; k < 10; ++k) {
    TSignResult s;
    s.Sign = static_cast<unsigned char>(Order[(Number + k) % Order.size()]);
    s.Sent = 5;
    s.Missed = static_cast<int>(Random() % 2);
    const int taken = static_cast<int>(Random() % 2);
    if (taken)
      s.TakenFor[static_cast<unsigned char>(Order[Random() % Order.size()])] = taken;
    s.CopiedRight = s.Sent - s.Missed - taken;
    a.SymbolsSent += s.Sent;
    a.SymbolsMissed += s.Missed;
    a.SymbolsWrong += taken;
    a.Signs.push_back(s);
  }
  a.Accuracy = 100.0 * (a.SymbolsSent - a.SymbolsMissed - a.SymbolsWrong) / a.SymbolsSent;
  return a;
}

QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}

// Closed before the application ends, as the database driver needs it.
std::map<int, THistory>& Histories() {
  static std::map<int, THistory> histories;
  return histories;
}

THistory& History(int Rounds) {
  THistory& history = Histories()[Rounds];
  if (!history.Store) {
    history.Store = TCourseStore::OpenFile(
        QStringToAnsi(Folder().filePath(QStringLiteral("rounds%1.sqlite").arg(Rounds))));
    TTrainee trainee;
    trainee.Name = "bench";
    trainee.Order = Order;
    history.Trainee = history.Store->AddTrainee(trainee).Id;
    // Another trainee's rounds between, one for ten: the reads must find this one's by index.
    TTrainee other;
    other.Name = "other";
    const TRecordId otherId = history.Store->AddTrainee(other).Id;
    std::mt19937 random(7);
    for (int k = 0; k < Rounds; ++k) {
      history.Store->AddAttempt(Round(history.Trainee, k, random));
      if (k % 10 == 0)
        history.Store->AddAttempt(Round(otherId, k, random));
    }
  }
  return history;
}

// The seconds per round of the history; constant when opening grows linearly.
void SetRounds(benchmark::State& State, int Rounds) {
  State.counters["per_round"] =
      benchmark::Counter(static_cast<double>(State.iterations()) * Rounds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void OpenWindow(benchmark::State& State) {
  const int rounds = static_cast<int>(State.range(0));
  THistory& history = History(rounds);
  TProgressOptions options;
  options.OrderSigns = Order;
  {
    const TFormProgress window(*history.Store, history.Trainee, options);
    if (window.SeriesAccuracy->count() != rounds)
      State.SkipWithError("the window does not hold the history");
  }
  for (auto _ : State) {
    TFormProgress window(*history.Store, history.Trainee, options);
    window.resize(900, 680);
    window.show();
    QApplication::processEvents();
    window.repaint();
    benchmark::DoNotOptimize(window.SeriesAccuracy->count());
  }
  SetRounds(State, rounds);
}

void StoreReads(benchmark::State& State) {
  const int rounds = static_cast<int>(State.range(0));
  THistory& history = History(rounds);
  for (auto _ : State) {
    benchmark::DoNotOptimize(history.Store->AccuracyHistory(history.Trainee).size());
    benchmark::DoNotOptimize(history.Store->DailyProgress(history.Trainee).size());
    benchmark::DoNotOptimize(history.Store->SignErrorRates(history.Trainee, 200).size());
    benchmark::DoNotOptimize(history.Store->TopConfusions(history.Trainee, 10).size());
  }
  SetRounds(State, rounds);
}

} // namespace

BENCHMARK(StoreReads)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenWindow)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  Histories().clear();
  benchmark::Shutdown();
  return 0;
}
