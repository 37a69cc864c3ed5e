#include "GroupCosts.h"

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
