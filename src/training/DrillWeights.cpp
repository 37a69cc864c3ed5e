/*
 * Turns each symbol's error rate into its percentage of a drill, in three passes: rates and their
 * maximum, floor and sum, then scaling.
 */
#include "DrillWeights.h"

#include <algorithm>

std::array<double, 256> DrillWeights(const TCopyCheckResult& Result) {
  return DrillWeights(Result.Symbols);
}

std::array<double, 256> DrillWeights(const std::array<TSymbolTally, 256>& Symbols) {
  std::array<double, 256> rates{};
  double highest = 0;
  for (int code = 0; code < 256; ++code) {
    const TSymbolTally& tally = Symbols[code];
    if (tally.Sent > 0)
      rates[code] = double(tally.Wrong) / tally.Sent;
    highest = std::max(highest, rates[code]);
  }
  // The floor keeps the symbols copied right in the drill, at a share the weak ones outweigh.
  const double floor = highest > 0 ? highest / 10 : 1;
  double sum = 0;
  for (int code = 0; code < 256; ++code)
    if (Symbols[code].Sent > 0) {
      // Rates 0.5, 0.1 and 0 have the floor 0.05 and sum to 0.65, giving weights of about 76.9,
      // 15.4 and 7.7.
      rates[code] = std::max(rates[code], floor);
      sum += rates[code];
    }
  std::array<double, 256> weights{};
  for (int code = 0; code < 256; ++code)
    if (Symbols[code].Sent > 0)
      weights[code] = rates[code] / sum * 100;
  return weights;
}
