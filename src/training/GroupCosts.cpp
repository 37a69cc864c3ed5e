#include "GroupCosts.h"

#include <functional>

TGroupCosts::TGroupCosts(const std::vector<TTextGroup>& Sent,
                         const std::vector<TTextGroup>& Received)
    : FSent(Sent), FReceived(Received) {
  for (const auto& group : Sent)
    FSentKeys.push_back(KeyOf(group.Symbols));
  for (const auto& group : Received)
    FReceivedKeys.push_back(KeyOf(group.Symbols));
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
