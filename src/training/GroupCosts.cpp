#include "GroupCosts.h"

#include <functional>

TGroupCosts::TGroupCosts(const std::vector<TTextGroup>& Sent,
                         const std::vector<TTextGroup>& Received)
    : FSent(Sent), FReceived(Received) {
  // Most pairs differ; a hash tells most of them apart without comparing the symbols.
  for (const auto& group : Sent)
    FSentHashes.push_back(std::hash<std::string>{}(group.Symbols));
  for (const auto& group : Received)
    FReceivedHashes.push_back(std::hash<std::string>{}(group.Symbols));
}
