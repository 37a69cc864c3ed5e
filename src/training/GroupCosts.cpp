#include "GroupCosts.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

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
  std::unordered_map<std::string_view, std::pair<int, int>> where;
  for (int j = 1; j <= Cols(); ++j) {
    where.try_emplace(this->Received(j), j, j).first->second.second = j;
  }
  for (int i = 1; i <= Rows(); ++i) {
    const auto it = where.find(this->Sent(i));
    FSameRange.push_back(it != where.end() ? it->second : std::pair<int, int>{0, -1});
  }
}

namespace {

// How often, and where first and last, a group occurs in either text.
struct TOccurrences {
  int Sent = 0, SentAt = 0;
  int Received = 0, FirstReceived = 0, LastReceived = -1;
};

} // namespace

std::vector<std::pair<int, int>> TGroupCosts::Anchors() const {
  std::unordered_map<std::string_view, TOccurrences> seen;
  for (int j = 1; j <= Cols(); ++j) {
    TOccurrences& at = seen[Received(j)];
    if (at.Received++ == 0)
      at.FirstReceived = j;
    at.LastReceived = j;
  }
  std::vector<std::pair<int, int>> matches;
  for (int i = 1; i <= Rows(); ++i) {
    const auto it = seen.find(Sent(i));
    if (it != seen.end() && ++it->second.Sent == 1)
      it->second.SentAt = i;
  }
  for (int i = 1; i <= Rows(); ++i) {
    const auto it = seen.find(Sent(i));
    if (it != seen.end() && it->second.Sent == 1 && it->second.Received == 1)
      matches.emplace_back(i, it->second.FirstReceived);
  }
  // The longest chain of matches increasing in both texts (patience sorting).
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
  std::vector<std::pair<int, int>> chain;
  for (int k = tails.empty() ? -1 : tails.back(); k >= 0; k = previous[k])
    chain.push_back(matches[k]);
  std::reverse(chain.begin(), chain.end());
  return chain;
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
