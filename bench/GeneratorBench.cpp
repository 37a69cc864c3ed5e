// The generator's draws at training-text sizes: the order-statistics version the program uses
// against the straightforward one that removes characters from a string, on the same pool with
// the same seed. Before anything is timed, both must give the same text.
#include "Generator.h"
#include "GeneratorStraight.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t Seed = 20240601;
constexpr int64_t GroupCounts[] = {1000, 10000, 100000};

// The ten digits at 15 each: a pool half again as long as the text, so that the shuffle and the
// deletions of the excess both take part.
TGenerateAnalizeData Digits() {
  TGenerateAnalizeData data;
  for (int code = '0'; code <= '9'; ++code) {
    data.Symbols[static_cast<size_t>(code)].IsSelected = true;
    data.Symbols[static_cast<size_t>(code)].Weight = 15;
  }
  return data;
}

std::string PoolFor(int64_t Groups) {
  return BuildPool(Digits(), Groups * 5);
}

void Fast(benchmark::State& State) {
  const int64_t total = State.range(0) * 5;
  const std::string pool = PoolFor(State.range(0));
  for (auto _ : State) {
    TRandomSource random(Seed);
    benchmark::DoNotOptimize(ShuffleAndFit(pool, total, random));
  }
}

void Straight(benchmark::State& State) {
  const int64_t total = State.range(0) * 5;
  const std::string pool = PoolFor(State.range(0));
  for (auto _ : State) {
    TRandomSource random(Seed);
    benchmark::DoNotOptimize(ShuffleAndFitStraight(pool, total, random));
  }
}

// The whole command's text as the window builds it: pool, draws and the row layout.
void WholeText(benchmark::State& State) {
  TGeneratorParameters parameters;
  parameters.TextVolume = static_cast<int32_t>(State.range(0));
  for (auto _ : State) {
    TGenerateAnalizeData data = Digits();
    TRandomSource random(Seed);
    benchmark::DoNotOptimize(GenerateText(data, parameters, random));
  }
}

bool SameTextAtEverySize() {
  for (int64_t groups : GroupCounts) {
    const std::string pool = PoolFor(groups);
    TRandomSource fast(Seed);
    TRandomSource straight(Seed);
    const std::string a = ShuffleAndFit(pool, groups * 5, fast);
    const std::string b = ShuffleAndFitStraight(pool, groups * 5, straight);
    const bool same = a == b && a.size() == static_cast<size_t>(groups * 5);
    std::printf("%lld groups: %s\n", static_cast<long long>(groups),
                same ? "the same text from both" : "THE TEXTS DIFFER");
    if (!same)
      return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (!SameTextAtEverySize())
    return EXIT_FAILURE;
  for (int64_t groups : GroupCounts) {
    benchmark::RegisterBenchmark("Draws/Fast", Fast)->Arg(groups)->Unit(benchmark::kMillisecond);
    auto* straight = benchmark::RegisterBenchmark("Draws/Straight", Straight)->Arg(groups);
    straight->Unit(benchmark::kMillisecond);
    if (groups >= 100000)
      straight->Iterations(1);
  }
  benchmark::RegisterBenchmark("WholeText/Fast", WholeText)
      ->Arg(100000)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
