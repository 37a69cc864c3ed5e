/*
 * Checks how symbol weights in percent are rounded, written as text, read back, summed and shared
 * out. The text tests run tables of literal cases through one function and show the failing input.
 * The later tests build their data with Selected and check the sum, the equal share or the reset
 * on Symbols, indexed by character code.
 */
#include "GenerateAnalizeData.h"

#include <gtest/gtest.h>

namespace {

// Halves such as 12.5 are exact in binary, so they are true ties: 12.5 goes to 12, 37.5 to 38.
// 2.4999 lies beside a tie and goes to the nearer 2.
TEST(Weights, RoundingGoesToTheEvenNeighbourOnAnExactHalf) {
  const struct {
    double Value;
    int64_t Rounded;
  } cases[] = {{100.5, 100}, {101.5, 102}, {12.5, 12},  {37.5, 38}, {-0.5, 0},
               {-1.5, -2},   {2.4999, 2},  {2.5001, 3}, {0, 0},     {99.99999, 100}};
  for (const auto& c : cases)
    EXPECT_EQ(RoundHalfEven(c.Value), c.Rounded) << c.Value;
}

// As a double 0.1 + 0.2 is 0.30000000000000004; the stray 4 is the seventeenth digit, so fifteen
// digits give 0,3.
TEST(Weights, TextHasFifteenSignificantDigitsAndADecimalComma) {
  const struct {
    double Weight;
    const char* Text;
  } cases[] = {{100.0 / 3, "33,3333333333333"}, {50, "50"},         {12.5, "12,5"},
               {100.0 / 7, "14,2857142857143"}, {0, "0"},           {100, "100"},
               {200.0 / 3, "66,6666666666667"}, {0.1 + 0.2, "0,3"}, {0.000001, "1E-6"}};
  for (const auto& c : cases)
    EXPECT_EQ(WeightToStr(c.Weight), c.Text) << c.Weight;
}

// A point is no decimal sign here, so 12.5 is not a number and gives 0, while 150 is one and is
// cut to 100.
TEST(Weights, ParsingTakesACommaAndKeepsTheResultInItsBounds) {
  const struct {
    const char* Text;
    double Weight;
  } cases[] = {{"12,5", 12.5}, {"12,3", 12.3}, {"0", 0},      {"150", 100}, {"100,0001", 100},
               {"", 0},        {",", 0},       {"abc", 0},    {"12.5", 0},  {"1,2,3", 0},
               {"-5", 0},      {"12,", 12},    {",5", 0.5},   {" 7 ", 7},   {"1E1", 10},
               {"nan", 0},     {"inf", 0},     {"1E999", 100}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(StrToWeight(c.Text, 0, 100), c.Weight) << '"' << c.Text << '"';
  EXPECT_DOUBLE_EQ(StrToWeight("3", 5, 10), 5);
}

// A number too small for a double is 0, never taken for one too large.
TEST(Weights, ParsingTakesUnderflowForZeroAndOverflowForTheMaximum) {
  const std::string tiny = "0," + std::string(400, '0') + "1"; // as the weight edit allows
  const std::string huge = "1" + std::string(400, '0');
  // The exponent alone does not decide: 0,0001e404 is 1e400 and overflows. An underflow becomes
  // zero first and is bounded afterwards, so it gives 5 when the minimum is 5.
  const struct {
    std::string Text;
    double Min, Max, Weight;
  } cases[] = {
      {tiny, 0, 100, 0},
      {"1e-400", 0, 100, 0},
      {"1E-400", 0, 100, 0},
      {"-1e-400", 0, 100, 0},
      {"0,0001e-399", 0, 100, 0},
      {"1e-400", -5, 100, 0}, // zero, inside the bounds
      {"1e-400", 5, 100, 5},  // zero, below them
      {"1e-300", 0, 100, 1e-300},
      {huge, 0, 100, 100},
      {"1e400", 0, 100, 100},
      {"0,0001e404", 0, 100, 100},
      {"-1e400", 0, 100, 0},
      {"1e99999999999999999999", 0, 100, 100},
      {"1e-99999999999999999999", 0, 100, 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(StrToWeight(c.Text, c.Min, c.Max), c.Weight) << '"' << c.Text << '"';
}

// WeightDigits filters characters and converts nothing: -1.5e3 loses its sign, point and letter
// and becomes 153.
TEST(Weights, ATextKeepsOnlyItsDigitsAndCommas) {
  EXPECT_EQ(WeightDigits("1a2,3b"), "12,3");
  EXPECT_EQ(WeightDigits("-1.5e3"), "153");
  EXPECT_EQ(WeightDigits("12,5"), "12,5");
}

// Marks the listed codes as selected; for a code listed twice the last weight stays. A code
// becomes an index, so it must not be negative.
TGenerateAnalizeData Selected(std::initializer_list<std::pair<int, double>> Weights) {
  TGenerateAnalizeData data;
  for (const auto& [code, weight] : Weights) {
    data.Symbols[static_cast<size_t>(code)].IsSelected = true;
    data.Symbols[static_cast<size_t>(code)].Weight = weight;
  }
  return data;
}

TEST(Weights, VolumeSumsOnlyTheSelectedWeights) {
  TGenerateAnalizeData data = Selected({{'1', 60}, {'2', 40}});
  data.Symbols['3'].Weight = 50; // not selected: does not count
  EXPECT_EQ(SelectedVolume(data).Percent, 100);
  EXPECT_FALSE(SelectedVolume(data).Over());

  data.Symbols['2'].Weight = 70;
  const TVolume over = SelectedVolume(data);
  EXPECT_TRUE(over.Over());
  EXPECT_EQ(over.Excess(), 30);

  // The sum is rounded before it is compared with 100: 100.5 is a tie and goes to the even 100,
  // 100.6 goes to 101, one over.
  EXPECT_EQ(SelectedVolume(Selected({{'a', 100.5}})).Percent, 100);
  EXPECT_FALSE(SelectedVolume(Selected({{'a', 100.5}})).Over());
  EXPECT_EQ(SelectedVolume(Selected({{'a', 100.6}})).Excess(), 1);
}

TEST(Weights, EqualisingGivesEverySelectedSymbolTheSameUnroundedShare) {
  TGenerateAnalizeData three = Selected({{'a', 5}, {'b', 0}, {9, 80}});
  three.Symbols['z'].Weight = 7; // not selected: keeps its weight
  ASSERT_TRUE(EqualiseWeights(three));
  for (int code : {int('a'), int('b'), 9}) {
    EXPECT_EQ(three.Symbols[static_cast<size_t>(code)].Weight, 100.0 / 3);
    EXPECT_EQ(WeightToStr(three.Symbols[static_cast<size_t>(code)].Weight), "33,3333333333333");
  }
  EXPECT_EQ(three.Symbols['z'].Weight, 7);
  // Three unrounded thirds round to 100 in sum, where whole shares of 33 would give 99.
  EXPECT_EQ(SelectedVolume(three).Percent, 100);

  TGenerateAnalizeData four = Selected({{'1', 0}, {'2', 0}, {'3', 0}, {'4', 0}});
  ASSERT_TRUE(EqualiseWeights(four));
  EXPECT_EQ(four.Symbols['4'].Weight, 25);
  EXPECT_EQ(SelectedVolume(four).Percent, 100);

  // With nothing selected there is no number to divide 100 by, so the call returns false and
  // leaves the weights alone.
  TGenerateAnalizeData none;
  none.Symbols['x'].Weight = 3;
  EXPECT_FALSE(EqualiseWeights(none));
  EXPECT_EQ(none.Symbols['x'].Weight, 3);
}

TEST(Weights, ResetClearsEverythingButTheDividers) {
  TGenerateAnalizeData data = Selected({{'a', 50}});
  data.Symbols['a'].Count = 4;
  data.Symbols[' '].IsDivider = true;
  ResetSymbols(data);
  EXPECT_FALSE(data.Symbols['a'].IsSelected);
  EXPECT_EQ(data.Symbols['a'].Count, 0);
  EXPECT_EQ(data.Symbols['a'].Weight, 0);
  EXPECT_TRUE(data.Symbols[' '].IsDivider);
}

} // namespace
