// The generator's draws at training-text sizes, side by side on the same pool with the same
// seed: the bounded version the program uses, the former one it replaced (which kept every copy
// of the pool and every position of it), and the straightforward one that removes characters
// from a string. Two tables: the ten digits at 15 % each (a pool half again as long as the
// text) and 26 letters at 100 % each (a pool 26 times the text). Before anything is timed,
// all must give the same text.
#include "Generator.h"
#include "GeneratorReference.h"
#include "GeneratorStraight.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Seed = 20240601;

struct TCase {
  const char* Name;
  int First, Count;
  double Weight;
  std::vector<int64_t> Groups;
  int64_t StraightUpTo; // the straightforward draws are quadratic: only the small sizes
};

const TCase Cases[] = {
    {"Digits150", '0', 10, 15, {1000, 10000, 100000}, 100000},
    {"Letters2600", 'A', 26, 100, {1000, 10000, 50000}, 1000},
};

TGenerateAnalizeData Table(const TCase& Case) {
  TGenerateAnalizeData data;
  for (int code = Case.First; code < Case.First + Case.Count; ++code) {
    data.Symbols[static_cast<size_t>(code)].IsSelected = true;
    data.Symbols[static_cast<size_t>(code)].Weight = Case.Weight;
  }
  return data;
}

void Fast(benchmark::State& State, const TCase* Case) {
  const int64_t total = State.range(0) * 5;
  const TPoolCounts pool = PoolCounts(Table(*Case), total);
  for (auto _ : State) {
    TRandomSource random(Seed);
    benchmark::DoNotOptimize(ShuffleAndFit(pool, total, random));
  }
}

void Former(benchmark::State& State, const TCase* Case) {
  const int64_t total = State.range(0) * 5;
  const std::string pool = Reference::BuildPool(Table(*Case), total);
  for (auto _ : State) {
    TRandomSource random(Seed);
    benchmark::DoNotOptimize(Reference::ShuffleAndFit(pool, total, random));
  }
}

void Straight(benchmark::State& State, const TCase* Case) {
  const int64_t total = State.range(0) * 5;
  const std::string pool = Reference::BuildPool(Table(*Case), total);
  for (auto _ : State) {
    TRandomSource random(Seed);
    benchmark::DoNotOptimize(ShuffleAndFitStraight(pool, total, random));
  }
}

bool SameTextAtEverySize() {
  for (const TCase& c : Cases) {
    for (int64_t groups : c.Groups) {
      const int64_t total = groups * 5;
      const TGenerateAnalizeData data = Table(c);
      TRandomSource fast(Seed);
      TRandomSource former(Seed);
      const std::optional<std::string> a = ShuffleAndFit(PoolCounts(data, total), total, fast);
      const std::string b =
          Reference::ShuffleAndFit(Reference::BuildPool(data, total), total, former);
      bool same = a && *a == b && a->size() == static_cast<size_t>(total);
      if (same && groups <= c.StraightUpTo) {
        TRandomSource straight(Seed);
        same = ShuffleAndFitStraight(Reference::BuildPool(data, total), total, straight) == b;
      }
      std::printf("%s, %lld groups: %s\n", c.Name, static_cast<long long>(groups),
                  same ? "the same text from all" : "THE TEXTS DIFFER");
      if (!same)
        return false;
    }
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (!SameTextAtEverySize())
    return EXIT_FAILURE;
  for (const TCase& c : Cases) {
    const std::string name = c.Name;
    for (int64_t groups : c.Groups) {
      benchmark::RegisterBenchmark((name + "/Fast").c_str(), Fast, &c)
          ->Arg(groups)
          ->Unit(benchmark::kMillisecond);
      auto* former = benchmark::RegisterBenchmark((name + "/Former").c_str(), Former, &c);
      former->Arg(groups)->Unit(benchmark::kMillisecond);
      if (groups >= 50000)
        former->Iterations(1);
      if (groups <= c.StraightUpTo) {
        auto* straight = benchmark::RegisterBenchmark((name + "/Straight").c_str(), Straight, &c);
        straight->Arg(groups)->Unit(benchmark::kMillisecond);
        if (groups >= 100000)
          straight->Iterations(1);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return EXIT_SUCCESS;
}
