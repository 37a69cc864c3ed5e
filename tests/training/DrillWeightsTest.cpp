/*
 * Checks how error rates by symbol become weights for a drill. Each test passes sent and wrong
 * counts to DrillWeights and looks at the returned shares, which add up to 100, or to 0 when
 * nothing was sent.
 */
#include "DrillWeights.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

TCopyCheckResult Tallied(std::initializer_list<std::tuple<unsigned char, int, int>> Symbols) {
  TCopyCheckResult result;
  for (const auto& [code, sent, wrong] : Symbols) {
    result.Symbols[code].Sent = sent;
    result.Symbols[code].Wrong = wrong;
  }
  return result;
}

TEST(DrillWeights, WeakSymbolsWeighMoreAndEverySentSymbolKeepsAShare) {
  const auto weights =
      DrillWeights(Tallied({{'A', 10, 3}, {'B', 10, 1}, {'C', 10, 0}, {'D', 7, 0}}));
  EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 100.0, 1e-9);
  EXPECT_GT(weights['A'], weights['B']);
  EXPECT_GT(weights['B'], weights['C']);
  EXPECT_GT(weights['C'], 0.0);
  // Sent counts of 10 and 7 make no difference once neither symbol has errors.
  EXPECT_DOUBLE_EQ(weights['C'], weights['D']);
  EXPECT_EQ(weights['E'], 0.0);
  // Rates 0,3 and 0,1 and the floor of 0,03 twice.
  EXPECT_NEAR(weights['A'], 0.3 / 0.46 * 100, 1e-9);
}

TEST(DrillWeights, AllCopiedRightShareAlike) {
  const auto weights = DrillWeights(Tallied({{'1', 5, 0}, {'2', 5, 0}, {'3', 2, 0}, {'4', 9, 0}}));
  // Four equal floors share 100, so each symbol gets 25.
  for (unsigned char code : {'1', '2', '3', '4'})
    EXPECT_DOUBLE_EQ(weights[code], 25.0);
}

TEST(DrillWeights, NothingSentWeighsNothing) {
  const auto weights = DrillWeights(TCopyCheckResult{});
  EXPECT_EQ(std::accumulate(weights.begin(), weights.end(), 0.0), 0.0);
}

} // namespace
