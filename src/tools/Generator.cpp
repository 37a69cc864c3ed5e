#include "Generator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

uint32_t TimeOfDaySeed() {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
  constexpr int64_t MillisecondsPerDay = 24LL * 60 * 60 * 1000;
  return static_cast<uint32_t>(sinceEpoch.count() % MillisecondsPerDay);
}

namespace {

constexpr uint32_t Multiplier = 134775813u;

// The multiplier's inverse modulo 2^32 (it is odd), by Newton's steps: each doubles the bits
// that are right.
constexpr uint32_t InverseMultiplier() {
  uint32_t inverse = Multiplier;
  for (int i = 0; i < 5; ++i)
    inverse *= 2u - Multiplier * inverse;
  return inverse;
}
static_assert(Multiplier * InverseMultiplier() == 1u);

} // namespace

void TRandomSource::Advance(uint64_t Steps) {
  // x -> A x + C for the remaining steps, squared bit by bit.
  uint32_t a = Multiplier;
  uint32_t c = 1u;
  for (; Steps > 0; Steps >>= 1) {
    if (Steps & 1)
      FState = a * FState + c;
    c = a * c + c;
    a *= a;
  }
}

uint32_t TRandomSource::DrawBack(uint32_t N) {
  const auto drawn = static_cast<uint32_t>((static_cast<uint64_t>(FState) * N) >> 32);
  FState = (FState - 1u) * InverseMultiplier();
  return drawn;
}

TPoolCounts PoolCounts(const TGenerateAnalizeData& Data, int64_t Total) {
  // A copy count past the largest pool is refused anyway; kept there, sums cannot overflow.
  constexpr double Cap = static_cast<double>(MaxPoolSize) + 1;
  TPoolCounts pool{};
  for (size_t code = 0; code < 256; ++code) {
    const TSymbolEntry& entry = Data.Symbols[code];
    if (!entry.IsSelected)
      continue;
    const double copies = static_cast<double>(Total) * (entry.Weight / 100);
    if (std::isnan(copies))
      continue;
    if (copies >= Cap)
      pool[code] = static_cast<uint64_t>(Cap);
    else if (copies >= 0.5)
      pool[code] = static_cast<uint64_t>(RoundHalfEven(copies));
  }
  return pool;
}

uint64_t PoolSize(const TPoolCounts& Pool) {
  uint64_t size = 0;
  for (uint64_t copies : Pool)
    size += copies;
  return size;
}

namespace {

// A Fenwick tree of the 256 codes' counts in which one descent finds the code of a rank among
// those left and takes one of it away: a node the descent does not step over holds that code.
class TCodeCounts {
public:
  explicit TCodeCounts(const TPoolCounts& Counts) {
    for (size_t i = 1; i < FTree.size(); ++i) {
      FTree[i] += Counts[i - 1];
      const size_t parent = i + (i & (~i + 1));
      if (parent < FTree.size())
        FTree[parent] += FTree[i];
    }
  }

  size_t TakeAt(uint64_t Rank) {
    size_t position = 0;
    for (size_t step = 256; step > 0; step /= 2) {
      const size_t next = position + step;
      if (FTree[next] <= Rank) {
        position = next;
        Rank -= FTree[next];
      } else {
        --FTree[next];
      }
    }
    return position;
  }

private:
  std::array<uint64_t, 257> FTree{}; // 1-based
};

// Weights under a tree of sums sixteen wide: each level of a find reads one cache line, and a
// find takes six levels for five million weights where a binary tree takes twenty-three.
class TWideWeights {
public:
  explicit TWideWeights(size_t Count) {
    FLevels.emplace_back(Padded(Count), 0);
    std::fill_n(FLevels[0].begin(), Count, 1u);
    while (FLevels.back().size() > Width) {
      const std::vector<uint32_t>& below = FLevels.back();
      std::vector<uint32_t> sums(Padded(below.size() / Width), 0);
      for (size_t i = 0; i < below.size(); ++i)
        sums[i / Width] += below[i];
      FLevels.push_back(std::move(sums));
    }
  }

  // The element of rank Rank (0-based) gets one more.
  void FindAndAddOne(uint64_t Rank) {
    size_t node = 0;
    for (size_t level = FLevels.size(); level-- > 0;) {
      std::vector<uint32_t>& sums = FLevels[level];
      size_t i = node * Width;
      while (Rank >= sums[i])
        Rank -= sums[i++];
      ++sums[i];
      node = i;
    }
  }

  const std::vector<uint32_t>& Weights() const { return FLevels[0]; }

private:
  static constexpr size_t Width = 16;
  static size_t Padded(size_t Count) {
    return std::max<size_t>((Count + Width - 1) / Width, 1) * Width;
  }
  std::vector<std::vector<uint32_t>> FLevels; // the weights first, the sixteen top sums last
};

// Work is told in steps of this many draws, so that telling costs nothing beside them.
constexpr uint64_t ProgressStep = 1u << 20;

class TWork {
public:
  TWork(uint64_t Steps, const TGeneratorProgress& Progress) : FSteps(Steps), FProgress(Progress) {}
  // False when the generation is to stop.
  bool Done(uint64_t Steps) {
    FDone += Steps;
    return !FProgress || FProgress(FSteps == 0 ? 1.0 : static_cast<double>(FDone) / FSteps);
  }

private:
  uint64_t FSteps;
  uint64_t FDone = 0;
  const TGeneratorProgress& FProgress;
};

// The pool stays sorted by code as characters leave it, so a position in what is left is a
// rank among the counts of the 256 codes. Keep(t) says whether the t-th drawn character
// (0-based) stays; the kept ones are appended to Out.
template <class TKeep>
bool Shuffle(const TPoolCounts& Pool, TRandomSource& Random, TWork& Work, TKeep Keep,
             std::string& Out) {
  TCodeCounts left(Pool);
  const uint64_t size = PoolSize(Pool);
  for (uint64_t t = 0; t < size; t += ProgressStep) {
    const uint64_t end = std::min(size, t + ProgressStep);
    for (uint64_t i = t; i < end; ++i) {
      const auto remaining = static_cast<uint32_t>(size - i);
      const size_t code = left.TakeAt(Random.Draw(remaining));
      if (Keep(i))
        Out += static_cast<char>(code);
    }
    if (!Work.Done(end - t))
      return false;
  }
  return true;
}

bool AppendCopies(std::string& S, int64_t Total, TRandomSource& Random, TWork& Work) {
  if (S.empty())
    return true;
  while (static_cast<int64_t>(S.size()) < Total) {
    const int64_t end = std::min<int64_t>(Total, static_cast<int64_t>(S.size() + ProgressStep));
    const size_t before = S.size();
    while (static_cast<int64_t>(S.size()) < end)
      S += S[Random.Draw(static_cast<uint32_t>(S.size()))];
    if (!Work.Done(S.size() - before))
      return false;
  }
  return true;
}

// Which of the Size shuffled positions the deletions leave, found from the last deletion back:
// undone one by one, each puts a deleted position into the gap before one of the Total that
// stay (or after the last). Weight k is the k-th kept position with the gap before it, so a
// deleted position's place is a rank among the weights. Memory follows Total, not Size. Random
// stands after all draws and ends after the shuffle's.
std::optional<std::vector<uint64_t>> KeptPositions(uint64_t Size, uint64_t Total,
                                                   TRandomSource& Random, TWork& Work) {
  TWideWeights gaps(Total);
  uint64_t inTree = Total; // the kept positions and the gaps before them
  for (uint64_t length = Total + 1; length <= Size;) {
    const uint64_t end = std::min(Size + 1, length + ProgressStep);
    const uint64_t from = length;
    for (; length < end; ++length) {
      const uint32_t at = Random.DrawBack(static_cast<uint32_t>(length));
      if (at < inTree) {
        gaps.FindAndAddOne(at);
        ++inTree;
      }
    }
    if (!Work.Done(length - from))
      return std::nullopt;
  }
  const std::vector<uint32_t>& weights = gaps.Weights();
  std::vector<uint64_t> kept(Total);
  uint64_t position = 0;
  for (size_t k = 0; k < Total; ++k) {
    position += weights[k];
    kept[k] = position - 1;
  }
  return kept;
}

} // namespace

std::optional<std::string> ShuffleAndFit(const TPoolCounts& Pool, int64_t Total,
                                         TRandomSource& Random,
                                         const TGeneratorProgress& Progress) {
  const uint64_t size = PoolSize(Pool);
  const uint64_t total = static_cast<uint64_t>(Total);
  std::string s;
  if (size > 0)
    s.reserve(static_cast<size_t>(total));
  if (size <= total) {
    TWork work(size > 0 ? total : 0, Progress);
    const auto all = [](uint64_t) { return true; };
    if (!Shuffle(Pool, Random, work, all, s) || !AppendCopies(s, Total, Random, work))
      return std::nullopt;
    return s;
  }
  TWork work(size + (size - total), Progress);
  TRandomSource end = Random;
  end.Advance(size + (size - total));
  TRandomSource back = end;
  const std::optional<std::vector<uint64_t>> kept = KeptPositions(size, total, back, work);
  if (!kept)
    return std::nullopt;
  size_t next = 0;
  const auto stays = [&](uint64_t t) {
    if (next < kept->size() && (*kept)[next] == t) {
      ++next;
      return true;
    }
    return false;
  };
  if (!Shuffle(Pool, Random, work, stays, s))
    return std::nullopt;
  Random = end;
  return s;
}

std::string LayOutRows(const std::string& Symbols, const TGeneratorParameters& Parameters) {
  static const std::array<std::string, 3> Spaces = {" ", " ", " "};
  const int32_t v = Parameters.TextVolume;
  const int32_t g = Parameters.GroupsInRow;
  const int64_t lastRow = RoundHalfEven(static_cast<double>(v) / g);
  int64_t col = 0;
  int64_t row = 0;
  std::string result;
  for (int64_t j = 1; j <= v; ++j) {
    const size_t start = static_cast<size_t>((j - 1) * 5);
    const std::string group = start < Symbols.size() ? Symbols.substr(start, 5) : std::string();
    // The row advances on the last group of a row, before that group's set is chosen.
    if (++col > g - 1) {
      col = 0;
      ++row;
    }
    const std::array<std::string, 3>& set = !Parameters.Formating ? Spaces
                                            : row == 0            ? Parameters.Formats[0]
                                            : row == lastRow      ? Parameters.Formats[2]
                                                                  : Parameters.Formats[1];
    if (col == 1)
      result += set[0] + group;
    else if (col == 0)
      result += set[1] + group + set[2] + '\r';
    else
      result += set[1] + group;
  }
  return result;
}

TGenerationRefusal CheckGeneration(const TGenerateAnalizeData& Data,
                                   const TGeneratorParameters& Parameters) {
  if (Parameters.GroupsInRow < 1)
    return TGenerationRefusal::NoRowLength;
  if (Parameters.TextVolume > MaxTextVolume)
    return TGenerationRefusal::VolumeTooLarge;
  const int64_t total = static_cast<int64_t>(std::max(Parameters.TextVolume, 0)) * 5;
  if (PoolSize(PoolCounts(Data, total)) > MaxPoolSize)
    return TGenerationRefusal::PoolTooLarge;
  return TGenerationRefusal::None;
}

std::optional<std::string> GenerateText(TGenerateAnalizeData& Data,
                                        const TGeneratorParameters& Parameters,
                                        TRandomSource& Random, const TGeneratorProgress& Progress) {
  const int64_t total = static_cast<int64_t>(Parameters.TextVolume) * 5;
  Data.SymbolCount = static_cast<int32_t>(total);
  const std::optional<std::string> symbols = ShuffleAndFit(
      PoolCounts(Data, std::max<int64_t>(total, 0)), std::max<int64_t>(total, 0), Random, Progress);
  if (!symbols)
    return std::nullopt;
  return LayOutRows(*symbols, Parameters);
}

std::string GenerateText(TGenerateAnalizeData& Data, const TGeneratorParameters& Parameters,
                         TRandomSource& Random) {
  return *GenerateText(Data, Parameters, Random, TGeneratorProgress());
}
