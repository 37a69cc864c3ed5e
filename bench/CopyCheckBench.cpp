// The copy check on radiograms of 1,000 to 100,000 groups: a trainee's copy with the usual faults,
// an unrelated text (the worst case, where no band of diagonals helps), and a copy in which one
// group is a million times the same symbol. On the copy of 10,000 groups the group alignment is
// set beside a plain table of the same costs filled row by row, both checked to find the same
// cost before timing.
#include "Alignment.h"
#include "CopyCheck.h"
#include "GroupCosts.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

constexpr int GroupsInRow = 10;
enum TReceived { Copied, Unrelated, Enormous };
const char Alphabet[] = "0123456789\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D"
                        "\x8E\x8F\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F";

std::string RandomGroup(std::mt19937& random) {
  std::string group(5, ' ');
  for (char& ch : group)
    ch = Alphabet[random() % (sizeof Alphabet - 1)];
  return group;
}

std::vector<std::string> Radiogram(const std::vector<std::string>& Groups) {
  std::vector<std::string> lines{""};
  for (size_t k = 0; k < Groups.size(); ++k) {
    if (k % GroupsInRow == 0)
      lines.emplace_back();
    else
      lines.back() += ' ';
    lines.back() += Groups[k];
  }
  return lines;
}

// A trainee's copy: about 2 % of the symbols wrong, 0,5 % of the groups missed, as many added,
// and 0,2 % run together with the next.
std::vector<std::string> Copy(const std::vector<std::string>& Sent, std::mt19937& random) {
  std::vector<std::string> copy;
  for (size_t k = 0; k < Sent.size(); ++k) {
    const int what = random() % 1000;
    if (what < 5)
      continue;
    if (what < 10)
      copy.push_back(RandomGroup(random));
    std::string group = Sent[k];
    if (what >= 10 && what < 12 && k + 1 < Sent.size())
      group += Sent[++k];
    for (char& ch : group)
      if (random() % 50 == 0)
        ch = Alphabet[random() % (sizeof Alphabet - 1)];
    copy.push_back(group);
  }
  return copy;
}

struct TTexts {
  std::vector<std::string> Sent, Received[3];
};

const TTexts& Texts(int Groups) {
  static std::map<int, TTexts> texts;
  auto [it, added] = texts.try_emplace(Groups);
  if (added) {
    std::mt19937 random(2026);
    std::vector<std::string> sent, unrelated;
    for (int k = 0; k < Groups; ++k) {
      sent.push_back(RandomGroup(random));
      unrelated.push_back(RandomGroup(random));
    }
    std::vector<std::string> copy = Copy(sent, random);
    it->second.Sent = Radiogram(sent);
    it->second.Received[Copied] = Radiogram(copy);
    it->second.Received[Unrelated] = Radiogram(unrelated);
    copy[copy.size() / 2] = std::string(1000000, copy[copy.size() / 2][0]);
    it->second.Received[Enormous] = Radiogram(copy);
  }
  return it->second;
}

// The same costs in a full table, one row after the other.
int TableCost(const TGroupCosts& c) {
  const int n = c.Rows(), m = c.Cols(), inf = 1 << 28;
  std::vector<int> rows[3];
  for (auto& row : rows)
    row.assign(m + 1, inf);
  for (int i = 0; i <= n; ++i) {
    std::vector<int>&t = rows[i % 3], &up = rows[(i + 2) % 3], &up2 = rows[(i + 1) % 3];
    for (int j = 0; j <= m; ++j) {
      int x = i == 0 && j == 0 ? 0 : inf;
      if (i > 0)
        x = std::min(x, up[j] + c.Del(i));
      if (j > 0)
        x = std::min(x, t[j - 1] + c.Ins(j));
      if (i > 0 && j > 0 && up[j - 1] + c.SubBound(i, j) < x)
        x = std::min(x, up[j - 1] + c.Sub(i, j));
      if (i > 1 && j > 0 && up2[j - 1] + c.MergeBound(i, j) < x)
        x = std::min(x, up2[j - 1] + c.Merge(i, j));
      if (i > 0 && j > 1 && up[j - 2] + c.SplitBound(i, j) < x)
        x = std::min(x, up[j - 2] + c.Split(i, j));
      t[j] = x;
    }
  }
  return rows[n % 3][m];
}

const TTexts& TextsOf(const benchmark::State& state) {
  return Texts(static_cast<int>(state.range(1)));
}

const std::vector<std::string>& Received(const benchmark::State& state) {
  return TextsOf(state).Received[state.range(0)];
}

struct TGroupPair {
  std::vector<TTextGroup> Sent, Received;
};

TGroupPair GroupsOf(const benchmark::State& state) {
  return {RadiogramGroups(TextsOf(state).Sent, {}), RadiogramGroups(Received(state), {})};
}

void SetLabel(benchmark::State& state) {
  static const char* const labels[] = {"copy", "unrelated", "enormous group"};
  state.SetLabel(labels[state.range(0)]);
}

// The whole check: both alignments, figures, tallies and marks.
void WholeCheck(benchmark::State& state) {
  SetLabel(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(CheckCopy(TextsOf(state).Sent, Received(state), {}));
}

void AlignGroups(benchmark::State& state) {
  SetLabel(state);
  const TGroupPair groups = GroupsOf(state);
  const TGroupCosts costs(groups.Sent, groups.Received);
  if (TAligner<TGroupCosts>(costs).Cost() != TableCost(costs)) {
    state.SkipWithError("the aligner and the table disagree on the cost");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(TAligner<TGroupCosts>(costs).Align());
}

void TableOfGroups(benchmark::State& state) {
  SetLabel(state);
  const TGroupPair groups = GroupsOf(state);
  const TGroupCosts costs(groups.Sent, groups.Received);
  for (auto _ : state)
    benchmark::DoNotOptimize(TableCost(costs));
}

// Arguments: what was received, and the groups sent.
BENCHMARK(WholeCheck)
    ->ArgsProduct({{Copied}, {1000, 10000, 100000}})
    ->Args({Unrelated, 10000})
    ->Args({Enormous, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AlignGroups)->Args({Copied, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(TableOfGroups)->Args({Copied, 10000})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
