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
  struct TEntry {
    size_t Hash;
    bool Sent;
    int Number;
  };
  std::vector<TEntry> entries;
  entries.reserve(FSent.size() + FReceived.size());
  for (int i = 1; i <= Rows(); ++i)
    entries.push_back({FSentKeys[i - 1].Hash, true, i});
  for (int j = 1; j <= Cols(); ++j)
    entries.push_back({FReceivedKeys[j - 1].Hash, false, j});
  const auto symbols = [&](const TEntry& Entry) -> const std::string& {
    return Entry.Sent ? Sent(Entry.Number) : Received(Entry.Number);
  };
  std::sort(entries.begin(), entries.end(), [&](const TEntry& A, const TEntry& B) {
    if (A.Hash != B.Hash)
      return A.Hash < B.Hash;
    const int order = symbols(A).compare(symbols(B));
    return order != 0 ? order < 0 : A.Sent && !B.Sent;
  });
  FSameRange.assign(FSent.size(), {0, -1});
  std::vector<std::pair<int, int>> matches;
  for (size_t k = 0; k < entries.size();) {
    size_t end = k + 1;
    while (end < entries.size() && entries[end].Hash == entries[k].Hash &&
           symbols(entries[end]) == symbols(entries[k]))
      ++end;
    int sent = 0, received = 0, firstReceived = 0, lastReceived = -1;
    for (size_t e = k; e < end; ++e)
      if (entries[e].Sent) {
        ++sent;
      } else {
        firstReceived =
            received++ == 0 ? entries[e].Number : std::min(firstReceived, entries[e].Number);
        lastReceived = std::max(lastReceived, entries[e].Number);
      }
    for (size_t e = k; e < end && received > 0; ++e)
      if (entries[e].Sent)
        FSameRange[entries[e].Number - 1] = {firstReceived, lastReceived};
    if (sent == 1 && received == 1)
      matches.emplace_back(entries[k].Number, firstReceived);
    k = end;
  }
  std::sort(matches.begin(), matches.end());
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
