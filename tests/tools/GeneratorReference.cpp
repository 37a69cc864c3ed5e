#include "GeneratorReference.h"

#include <vector>

namespace Reference {

std::string BuildPool(const TGenerateAnalizeData& Data, int64_t Total) {
  std::string pool;
  for (int code = 0; code < 256; ++code) {
    const TSymbolEntry& entry = Data.Symbols[static_cast<size_t>(code)];
    if (!entry.IsSelected)
      continue;
    const int64_t copies = RoundHalfEven(static_cast<double>(Total) * (entry.Weight / 100));
    if (copies > 0)
      pool.append(static_cast<size_t>(copies), static_cast<char>(code));
  }
  return pool;
}

namespace {

// A Fenwick tree of counts that finds the element of a given rank among those left and takes
// one of it away, both in O(log n): a draw from a shrinking sequence without moving the rest.
class TRankedCounts {
public:
  explicit TRankedCounts(const std::vector<uint32_t>& Counts) : FTree(Counts.size() + 1, 0) {
    for (size_t i = 1; i < FTree.size(); ++i) {
      FTree[i] += Counts[i - 1];
      const size_t parent = i + (i & (~i + 1));
      if (parent < FTree.size())
        FTree[parent] += FTree[i];
    }
    FStep = 1;
    while (FStep * 2 < FTree.size())
      FStep *= 2;
  }

  // The index (0-based) of the element of rank Rank (0-based) among those left; one of its
  // count is taken away.
  size_t TakeAt(uint64_t Rank) {
    size_t position = 0;
    for (size_t step = FStep; step > 0; step /= 2) {
      const size_t next = position + step;
      if (next < FTree.size() && FTree[next] <= Rank) {
        position = next;
        Rank -= FTree[next];
      }
    }
    for (size_t i = position + 1; i < FTree.size(); i += i & (~i + 1))
      --FTree[i];
    return position;
  }

private:
  std::vector<uint64_t> FTree;
  size_t FStep = 1;
};

// The pool stays sorted by code as characters leave it, so a position in what is left is a
// rank among the counts of the 256 codes.
std::string Shuffle(const std::string& Pool, TRandomSource& Random) {
  std::vector<uint32_t> counts(256, 0);
  for (char c : Pool)
    ++counts[static_cast<unsigned char>(c)];
  TRankedCounts left(counts);
  std::string shuffled;
  shuffled.reserve(Pool.size());
  for (size_t remaining = Pool.size(); remaining > 0; --remaining)
    shuffled += static_cast<char>(left.TakeAt(Random.Draw(static_cast<uint32_t>(remaining))));
  return shuffled;
}

void AppendCopies(std::string& S, int64_t Total, TRandomSource& Random) {
  if (S.empty())
    return;
  S.reserve(static_cast<size_t>(Total));
  while (static_cast<int64_t>(S.size()) < Total)
    S += S[Random.Draw(static_cast<uint32_t>(S.size()))];
}

void DeleteExcess(std::string& S, int64_t Total, TRandomSource& Random) {
  if (static_cast<int64_t>(S.size()) <= Total)
    return;
  TRankedCounts present(std::vector<uint32_t>(S.size(), 1));
  std::vector<bool> deleted(S.size(), false);
  for (size_t length = S.size(); static_cast<int64_t>(length) > Total; --length)
    deleted[present.TakeAt(Random.Draw(static_cast<uint32_t>(length)))] = true;
  std::string kept;
  kept.reserve(static_cast<size_t>(Total));
  for (size_t i = 0; i < S.size(); ++i)
    if (!deleted[i])
      kept += S[i];
  S.swap(kept);
}

} // namespace

std::string ShuffleAndFit(const std::string& Pool, int64_t Total, TRandomSource& Random) {
  std::string s = Shuffle(Pool, Random);
  AppendCopies(s, Total, Random);
  DeleteExcess(s, Total, Random);
  return s;
}

std::string GenerateText(TGenerateAnalizeData& Data, const TGeneratorParameters& Parameters,
                         TRandomSource& Random) {
  const int64_t total = static_cast<int64_t>(Parameters.TextVolume) * 5;
  Data.SymbolCount = static_cast<int32_t>(total);
  const std::string symbols = ShuffleAndFit(BuildPool(Data, total), total, Random);
  return ::LayOutRows(symbols, Parameters);
}

} // namespace Reference
