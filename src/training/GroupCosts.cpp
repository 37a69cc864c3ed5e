#include "GroupCosts.h"

#include <algorithm>
#include <functional>

namespace {

// A group this long is kept as its runs too: it meets groups far shorter than itself.
constexpr size_t LongGroup = 256;

} // namespace

TGroupCosts::TGroupCosts(const std::vector<TTextGroup>& Sent,
                         const std::vector<TTextGroup>& Received)
    : FSent(Sent), FReceived(Received) {
  for (const auto& group : Sent) {
    FSentKeys.push_back(KeyOf(group.Symbols));
    FSentRuns.push_back(group.Symbols.size() >= LongGroup ? SymbolRuns(group.Symbols)
                                                          : TSymbolRuns{});
  }
  for (const auto& group : Received) {
    FReceivedKeys.push_back(KeyOf(group.Symbols));
    FReceivedRuns.push_back(group.Symbols.size() >= LongGroup ? SymbolRuns(group.Symbols)
                                                              : TSymbolRuns{});
  }
  FindEqualGroups();
}

// Equal groups found by sorting both texts' groups by hash and symbols: for every sent group, the
// first and the last received one equal to it, and the pairs of groups each text holds once.
void TGroupCosts::FindEqualGroups() {
  // The kinds of received groups in a table of their hashes (open addressing), each with how
  // often and where first and last it occurs; the sent groups then look their kind up in their
  // own order, next to where their copies lie.
  struct TKind {
    int First = 0, Last = -1, Count = 0, SentCount = 0, SentAt = 0;
  };
  size_t size = 16;
  while (size < 2 * FReceived.size())
    size *= 2;
  std::vector<TKind> kinds(size);
  const auto slot = [&](size_t Hash, const std::string& Symbols, bool Add) -> TKind* {
    for (size_t k = Hash & (size - 1);; k = (k + 1) & (size - 1)) {
      TKind& kind = kinds[k];
      if (kind.Count == 0)
        return Add ? &kind : nullptr;
      if (FReceivedKeys[kind.First - 1].Hash == Hash && Received(kind.First) == Symbols)
        return &kind;
    }
  };
  for (int j = 1; j <= Cols(); ++j) {
    TKind& kind = *slot(FReceivedKeys[j - 1].Hash, Received(j), true);
    if (kind.Count++ == 0)
      kind.First = j;
    kind.Last = j;
  }
  FSameRange.assign(FSent.size(), {0, -1});
  for (int i = 1; i <= Rows(); ++i)
    if (TKind* kind = slot(FSentKeys[i - 1].Hash, Sent(i), false)) {
      FSameRange[i - 1] = {kind->First, kind->Last};
      ++kind->SentCount;
      kind->SentAt = i;
    }
  // The pairs of groups both texts hold once.
  std::vector<int> pairedWith(FSent.size() + 1, 0);
  for (const TKind& kind : kinds)
    if (kind.Count == 1 && kind.SentCount == 1)
      pairedWith[kind.SentAt] = kind.First;
  std::vector<std::pair<int, int>> matches;
  for (int i = 1; i <= Rows(); ++i)
    if (pairedWith[i] > 0)
      matches.emplace_back(i, pairedWith[i]);
  // The longest chain of pairs increasing in both texts (patience sorting).
  std::vector<int> tails, previous(matches.size(), -1);
  for (size_t k = 0; k < matches.size(); ++k) {
    const auto place = std::lower_bound(tails.begin(), tails.end(), matches[k].second,
                                        [&](int Tail, int J) { return matches[Tail].second < J; });
    if (place != tails.begin())
      previous[k] = *(place - 1);
    if (place == tails.end())
      tails.push_back(static_cast<int>(k));
    else
      *place = static_cast<int>(k);
  }
  for (int k = tails.empty() ? -1 : tails.back(); k >= 0; k = previous[k])
    FAnchors.push_back(matches[k]);
  std::reverse(FAnchors.begin(), FAnchors.end());
}

TGroupCosts::TKey TGroupCosts::KeyOf(const std::string& Symbols) {
  TKey key{std::hash<std::string>{}(Symbols), static_cast<int>(Symbols.size()), 0, true};
  for (const char symbol : Symbols) {
    const uint64_t bit = uint64_t(1) << (static_cast<unsigned char>(symbol) % 64);
    key.Distinct = key.Distinct && (key.Symbols & bit) == 0;
    key.Symbols |= bit;
  }
  return key;
}

// Two groups are joined as text; a long one with its runs, without copying its symbols.
TGroupCosts::TPart TGroupCosts::Joined(const TPart& First, const TPart& Second) const {
  const size_t length = First.Length + Second.Length;
  if (!First.Runs && !Second.Runs) {
    FJoined.assign(First.Symbols).append(Second.Symbols);
    return {FJoined, length, nullptr};
  }
  FJoinedRuns = First.Runs ? *First.Runs : SymbolRuns(First.Symbols);
  AppendRuns(FJoinedRuns, Second.Runs ? *Second.Runs : SymbolRuns(Second.Symbols));
  return {{}, length, &FJoinedRuns};
}

std::string_view TGroupCosts::TextOf(const TPart& Part) const {
  if (Part.Symbols.size() == Part.Length)
    return Part.Symbols;
  FText.clear();
  for (const auto& [symbol, run] : *Part.Runs)
    FText.append(run, symbol);
  return FText;
}

int TGroupCosts::Distance(TPart A, TPart B) const {
  if (A.Length < B.Length)
    std::swap(A, B);
  if (A.Runs && MuchLonger(A.Length, B.Length))
    return EditDistance(*A.Runs, TextOf(B));
  return EditDistance(TextOf(A), TextOf(B));
}
