/*
 * Checks the text generator with fixed seeds, from single random draws up to whole texts. Small
 * builders make weight tables, format sets and lettered groups. PoolCounts turns a table into
 * counts per code, ShuffleAndFit draws the symbols from them, and LayOutRows puts groups of five
 * into framed rows. Two slower implementations serve as yardsticks: each run gets its own random
 * source with the same seed, and both the result and the final state must agree, so a changed
 * order or number of draws shows up.
 */
#include "Generator.h"
#include "GeneratorReference.h"
#include "GeneratorStraight.h"

#include <QDateTime>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace {

// std::getline yields no extra empty line after a final '\r', so four terminated rows give four
// lines. Whether the last row was terminated is therefore lost, and a caller that cares must look
// at the text itself.
std::vector<std::string> SplitAtCr(const std::string& Text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(Text);
  while (std::getline(in, line, '\r'))
    lines.push_back(line);
  return lines;
}

// Weights are percentages of the total, and codes index the table directly, so they must lie in
// 0..255. A code given twice keeps its last weight.
TGenerateAnalizeData TableOf(std::initializer_list<std::pair<int, double>> Weights) {
  TGenerateAnalizeData data;
  for (const auto& [code, weight] : Weights) {
    data.Symbols[static_cast<size_t>(code)].IsSelected = true;
    data.Symbols[static_cast<size_t>(code)].Weight = weight;
  }
  return data;
}

TGenerateAnalizeData TenDigits(double Weight) {
  TGenerateAnalizeData data;
  for (int code = '0'; code <= '9'; ++code) {
    data.Symbols[static_cast<size_t>(code)].IsSelected = true;
    data.Symbols[static_cast<size_t>(code)].Weight = Weight;
  }
  return data;
}

// The pool as the string of its copies in code order.
std::string PoolString(const TPoolCounts& Pool) {
  std::string s;
  for (size_t code = 0; code < 256; ++code)
    s.append(Pool[code], static_cast<char>(code));
  return s;
}

// EXPECT is used since ASSERT can't return from a function with a result. On a missing value the
// test is already marked failed, and the empty string lets the caller go on without reading an
// empty optional.
std::string Fitted(const TPoolCounts& Pool, int64_t Total, TRandomSource& Random) {
  const std::optional<std::string> s = ShuffleAndFit(Pool, Total, Random);
  EXPECT_TRUE(s.has_value());
  return s.value_or(std::string());
}

// A symbol that doesn't occur gets no entry, so callers must test for it before using at(), which
// throws.
std::map<char, int> CountsOf(const std::string& S) {
  std::map<char, int> counts;
  for (char c : S)
    ++counts[c];
  return counts;
}

// Formats that tell every line kind and position apart.
TGeneratorParameters Distinct(int32_t V, int32_t G) {
  TGeneratorParameters p;
  p.TextVolume = V;
  p.GroupsInRow = G;
  // The letter names the line set (x first, y middle, z last) and the digit the position: 1 before
  // the row, 2 between groups, 3 after the row.
  p.Formats = {{{"x1", "x2", "x3"}, {"y1", "y2", "y3"}, {"z1", "z2", "z3"}}};
  return p;
}

// Groups "AAAAA", "BBBBB", ... so that each group shows where it went.
std::string LetteredGroups(int Count) {
  // Count must stay within 26 for the groups to be capital letters; the largest used here is 23,
  // ending in W.
  std::string s;
  for (int i = 0; i < Count; ++i)
    s.append(5, static_cast<char>('A' + i));
  return s;
}

// Worked by hand: the first draw moves the state from 0x80000000 to 0x80000001; times 10 that is
// 0x50000000A, whose upper 32 bits are 5. A range of 1 can give nothing but 0, yet it still uses
// up a step.
TEST(RandomSource, DrawsAreTheUpperHalfOfTheProductWithTheNewState) {
  TRandomSource random(0x80000000u);
  EXPECT_EQ(random.Draw(10), 5u);
  EXPECT_EQ(random.State(), 0x80000001u);
  EXPECT_EQ(random.Draw(1000), 531u);
  EXPECT_EQ(random.State(), 0x88088406u);
  EXPECT_EQ(random.Draw(10), 3u);
  TRandomSource other(12345);
  EXPECT_EQ(other.Draw(1000), 385u);
  EXPECT_EQ(other.Draw(10), 2u);
  EXPECT_EQ(other.Draw(1), 0u);
}

TEST(RandomSource, SeedIsTheUtcTimeOfDayInMilliseconds) {
  // The clock is read on both sides of the call, so the seed must fall between the two readings.
  // If midnight passes in between, the later reading is the smaller one and the bounds mean
  // nothing.
  const int before = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
  const uint32_t seed = TimeOfDaySeed();
  const int after = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
  EXPECT_LT(seed, 86400000u);
  if (after >= before) { // not across midnight
    EXPECT_GE(seed, static_cast<uint32_t>(before));
    EXPECT_LE(seed, static_cast<uint32_t>(after));
  }
}

TEST(Generator, DefaultGenerationOfTenDigits) {
  TGenerateAnalizeData data = TenDigits(10);
  TRandomSource random(4711);
  // The default parameters must give 20 groups in rows of 5: 20 * 5 = 100 symbols, and 10 % of 100
  // is 10 copies of each digit. The pool is exactly as long as the text, so nothing is copied or
  // deleted and the counts below are exact.
  const std::string text = GenerateText(data, TGeneratorParameters(), random);
  EXPECT_EQ(data.SymbolCount, 100);
  const std::vector<std::string> lines = SplitAtCr(text);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(text.back(), '\r');
  std::string symbols;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE(line);
    EXPECT_EQ(line.substr(0, 2), i == 0 ? "=|" : " |");
    EXPECT_EQ(line.substr(line.size() - 2), "|_");
    // prefix, five groups with four separators "|_|", suffix
    ASSERT_EQ(line.size(), 2u + 25 + 4 * 3 + 2);
    // A group and the separator after it take 5 + 3 = 8 characters, so group g starts at 2 + 8 *
    // g.
    for (int g = 0; g < 5; ++g)
      symbols += line.substr(2 + static_cast<size_t>(g) * 8, 5);
  }
  for (char digit = '0'; digit <= '9'; ++digit)
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), digit), 10) << digit;
}

// The third group, CCCCC, closes the first row but already has y2 before it and y3 after it, and
// FFFFF likewise takes the z set. Only the prefix and the inner separators follow the row's own
// set.
TEST(Generator, LastGroupOfARowTakesTheSetOfTheNextRow) {
  const std::string groups = LetteredGroups(6);
  EXPECT_EQ(LayOutRows(groups, Distinct(6, 3)), "x1AAAAAx2BBBBBy2CCCCCy3\r"
                                                "y1DDDDDy2EEEEEz2FFFFFz3\r");
}

TEST(Generator, RowLayoutCases) {
  // The expected texts fit this rule: group i, counted from 0, takes the set of row (i + 1) / G,
  // and the last row number is V / G rounded to nearest. For V = 22 that is 4.4, so 4, reached at
  // i = 19 (TTTTT). For V = 23 it is 4.6, so 5, while the highest row is 23 / 5 = 4, and no z text
  // appears.
  const struct {
    const char* What;
    int32_t V, G;
    const char* Text;
  } cases[] = {
      {"no volume", 0, 5, ""},
      {"V = 7: last row 1, an incomplete second line without suffix or break", 7, 5,
       "x1AAAAAx2BBBBBx2CCCCCx2DDDDDz2EEEEEz3\rz1FFFFFz2GGGGG"},
      {"V = 22: the last-line set from the fourth line's last group on", 22, 5,
       "x1AAAAAx2BBBBBx2CCCCCx2DDDDDy2EEEEEy3\r"
       "y1FFFFFy2GGGGGy2HHHHHy2IIIIIy2JJJJJy3\r"
       "y1KKKKKy2LLLLLy2MMMMMy2NNNNNy2OOOOOy3\r"
       "y1PPPPPy2QQQQQy2RRRRRy2SSSSSz2TTTTTz3\r"
       "z1UUUUUz2VVVVV"},
      {"V = 23: the last row number is never reached", 23, 5,
       "x1AAAAAx2BBBBBx2CCCCCx2DDDDDy2EEEEEy3\r"
       "y1FFFFFy2GGGGGy2HHHHHy2IIIIIy2JJJJJy3\r"
       "y1KKKKKy2LLLLLy2MMMMMy2NNNNNy2OOOOOy3\r"
       "y1PPPPPy2QQQQQy2RRRRRy2SSSSSy2TTTTTy3\r"
       "y1UUUUUy2VVVVVy2WWWWW"},
      {"one line of a multiple: the last-line set ends it", 3, 3, "x1AAAAAx2BBBBBz2CCCCCz3\r"},
      {"G = 1: separator, group, suffix on every line", 3, 1, "y2AAAAAy3\ry2BBBBBy3\rz2CCCCCz3\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(LayOutRows(LetteredGroups(c.V), Distinct(c.V, c.G)), c.Text);
  }
}

TEST(Generator, FormattingOffPutsSingleSpacesAroundTheGroups) {
  // The distinct formats stay set, so a framing text that slipped through would be visible.
  TGeneratorParameters p = Distinct(10, 5);
  p.Formating = false;
  EXPECT_EQ(LayOutRows(LetteredGroups(10), p),
            " AAAAA BBBBB CCCCC DDDDD EEEEE \r FFFFF GGGGG HHHHH IIIII JJJJJ \r");
}

// An empty table and selected symbols of weight 0 both lead to an empty pool. There is nothing to
// copy from, so the fitting must end with no symbols instead of drawing from a range of 0.
TEST(Generator, WithoutSymbolsTheRowsKeepTheirFramingTexts) {
  TGenerateAnalizeData empty;
  TGenerateAnalizeData zeroWeights = TableOf({{'a', 0}, {'b', 0}});
  for (TGenerateAnalizeData* data : {&empty, &zeroWeights}) {
    TRandomSource random(1);
    EXPECT_EQ(GenerateText(*data, Distinct(4, 2), random), "x1y2y3\ry1z2z3\r");
  }
}

TEST(Generator, PoolCountsRoundHalfToEven) {
  // 12.5 goes down to 12 and 37.5 up to 38; rounding halves up would give 13 and 38. The weights
  // are exact in binary, so these are true halves. Listing b before a shows that the pool follows
  // the codes, not the order of entry.
  const TGenerateAnalizeData data = TableOf({{'b', 37.5}, {'a', 12.5}, {'c', 50}});
  EXPECT_EQ(PoolString(PoolCounts(data, 100)),
            std::string(12, 'a') + std::string(38, 'b') + std::string(50, 'c'));
  TGenerateAnalizeData unselected = data;
  unselected.Symbols['c'].IsSelected = false;
  EXPECT_EQ(PoolString(PoolCounts(unselected, 100)), std::string(12, 'a') + std::string(38, 'b'));
}

TEST(Generator, ShortAndLongPoolsAreFittedToTheVolume) {
  // Sums of 50 and 150: copies of drawn symbols fill the rest, or drawn symbols go.
  for (double weight : {5.0, 15.0}) {
    SCOPED_TRACE(weight);
    const TGenerateAnalizeData data = TenDigits(weight);
    const TPoolCounts counts = PoolCounts(data, 100);
    const std::string pool = PoolString(counts);
    TRandomSource random(99);
    const std::string s = Fitted(counts, 100, random);
    ASSERT_EQ(s.size(), 100u);
    const auto poolCounts = CountsOf(pool);
    for (const auto& [symbol, count] : CountsOf(s)) {
      // Stops the test before at() would throw on a symbol the pool never had.
      ASSERT_TRUE(poolCounts.count(symbol));
      if (weight < 10)
        EXPECT_GE(count, poolCounts.at(symbol)) << symbol;
      else
        EXPECT_LE(count, poolCounts.at(symbol)) << symbol;
    }
  }
}

// 300 + 300 + 400 copies match the total of 1000, so the fitting neither adds nor removes and the
// shuffle is seen alone. That the result differs from the sorted pool relies on the fixed seed.
TEST(Generator, ShuffleIsAPermutationOfThePool) {
  const TGenerateAnalizeData data = TableOf({{'a', 30}, {'b', 30}, {'c', 40}});
  const TPoolCounts counts = PoolCounts(data, 1000);
  const std::string pool = PoolString(counts);
  TRandomSource random(7);
  const std::string s = Fitted(counts, 1000, random);
  EXPECT_NE(s, pool);
  EXPECT_EQ(CountsOf(s), CountsOf(pool));
}

TEST(Generator, FastDrawsGiveTheTextOfTheStraightforwardOnes) {
  const struct {
    const char* What;
    TGenerateAnalizeData Data;
    int64_t Total;
  } cases[] = {
      {"exact", TenDigits(10), 5000},
      {"short pool", TenDigits(4.5), 5000},
      {"long pool", TenDigits(17), 5000},
      {"one symbol", TableOf({{'x', 130}}), 3000},
      {"many codes", TableOf({{0, 3}, {9, 7}, {32, 20}, {128, 40}, {255, 60}}), 4000},
  };
  for (const auto& c : cases) {
    for (uint32_t seed : {0u, 1u, 86399999u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::string(c.What) + " seed " + std::to_string(seed));
      const TPoolCounts counts = PoolCounts(c.Data, c.Total);
      TRandomSource fast(seed);
      TRandomSource straight(seed);
      EXPECT_EQ(Fitted(counts, c.Total, fast),
                ShuffleAndFitStraight(PoolString(counts), c.Total, straight));
      // Equal texts alone would not reveal a surplus draw at the end, which would shift whatever
      // is drawn next from the same source.
      EXPECT_EQ(fast.State(), straight.State()) << "the same number of draws";
    }
  }
}

// Codes From .. From + Count - 1, each at Weight.
TGenerateAnalizeData CodeRun(int From, int Count, double Weight) {
  TGenerateAnalizeData data;
  // From + Count must not exceed 256, the number of codes; CodeRun(32, 224, ...) ends exactly at
  // 255.
  for (int code = From; code < From + Count; ++code) {
    data.Symbols[static_cast<size_t>(code)].IsSelected = true;
    data.Symbols[static_cast<size_t>(code)].Weight = Weight;
  }
  return data;
}

TEST(RandomSource, AdvanceAndDrawBackMatchTheDrawsOneByOne) {
  for (uint64_t steps : {0u, 1u, 2u, 1000u, 123457u}) {
    SCOPED_TRACE(steps);
    TRandomSource drawn(0xDEADBEEFu);
    std::vector<uint32_t> draws;
    // The range grows with each draw, as when a sequence is built up by one element at a time.
    // Reading back must use the same ranges in reverse, since the result depends on both state and
    // range.
    for (uint64_t i = 0; i < steps; ++i)
      draws.push_back(drawn.Draw(static_cast<uint32_t>(i + 1)));
    TRandomSource jumped(0xDEADBEEFu);
    jumped.Advance(steps);
    ASSERT_EQ(jumped.State(), drawn.State());
    // DrawBack gives the value of the draw that led to the current state, then steps the state
    // back, so the loop ends at the starting seed.
    for (uint64_t i = steps; i > 0; --i)
      ASSERT_EQ(jumped.DrawBack(static_cast<uint32_t>(i)), draws[i - 1]) << i;
    EXPECT_EQ(jumped.State(), 0xDEADBEEFu);
  }
}

// The text, the symbol count and the state the random source ends in, against the generator as
// it was, over shares below, at and far over 100 %.
TEST(Generator, GivesTheTextOfTheFormerGeneratorForEveryInput) {
  TGenerateAnalizeData mixed = TableOf({{0, 3}, {9, 100}, {32, 20}, {128, 40}, {255, 60}});
  // With 101 groups the total is 505, and each third rounds from 168.33 to 168. The pool holds
  // 504, so a single copy must be drawn to fill the text.
  TGenerateAnalizeData thirds = CodeRun('a', 3, 100.0 / 3);
  // The shares choose the path. At 100.3 % and a total of 4985, the counts are 2507 and 2492, 14
  // too many, so 14 are deleted. At 0.1 % of 2000, a pool of two x grows to 2000 by copying. The
  // 26 letters with 10000 groups make a pool of 1,300,000 for 50,000 places, so 1,250,000
  // deletions follow the shuffle.
  const struct {
    const char* What;
    TGenerateAnalizeData Data;
    int32_t V, G;
  } cases[] = {
      {"ten digits at 10 %", TenDigits(10), 20, 5},
      {"thirds, a sum a hair off 100", thirds, 101, 7},
      {"a sum of 50 %", TenDigits(5), 300, 5},
      {"a sum of 150 %", TenDigits(15), 300, 5},
      {"a sum of 100.3 %", TableOf({{'a', 50.3}, {'b', 50}}), 997, 4},
      {"26 letters at 100 % each", CodeRun('A', 26, 100), 200, 5},
      {"26 letters at 100 %, over a million draws", CodeRun('A', 26, 100), 10000, 5},
      {"224 symbols at 100 % each", CodeRun(32, 224, 100), 20, 5},
      {"all 256 codes at 100 %", CodeRun(0, 256, 100), 7, 3},
      {"control codes from the analyser, over 100 %", mixed, 123, 6},
      {"one symbol, one group", TableOf({{'x', 100}}), 1, 1},
      {"one symbol at 0.1 %, copied to the volume", TableOf({{'x', 0.1}}), 400, 5},
      {"symbols but no volume", TenDigits(50), 0, 5},
      {"weights of 0", TableOf({{'a', 0}, {'b', 0}}), 10, 5},
  };
  for (const auto& c : cases) {
    for (uint32_t seed : {0u, 4711u, 86399999u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::string(c.What) + ", seed " + std::to_string(seed));
      TGeneratorParameters parameters = Distinct(c.V, c.G);
      // GenerateText writes SymbolCount into its table, so each generator gets a copy of its own;
      // otherwise the comparison of the counts would compare a value with itself.
      TGenerateAnalizeData now = c.Data;
      TGenerateAnalizeData before = c.Data;
      TRandomSource nowRandom(seed);
      TRandomSource beforeRandom(seed);
      // The reference has no refusals, so a case is comparable only if the check accepts it.
      ASSERT_EQ(CheckGeneration(now, parameters), TGenerationRefusal::None);
      EXPECT_EQ(GenerateText(now, parameters, nowRandom),
                Reference::GenerateText(before, parameters, beforeRandom));
      EXPECT_EQ(now.SymbolCount, before.SymbolCount);
      EXPECT_EQ(nowRandom.State(), beforeRandom.State());
    }
  }
}

TEST(Generator, ProgressRisesToTheWholeAndCanStopTheGeneration) {
  for (double weight : {5.0, 10.0, 100.0}) {
    SCOPED_TRACE(weight);
    TGenerateAnalizeData data = CodeRun('A', 26, weight);
    TGeneratorParameters parameters;
    parameters.TextVolume = 20000;
    std::vector<double> told;
    TRandomSource random(1);
    const auto text = GenerateText(data, parameters, random, [&](double Done) {
      told.push_back(Done);
      return true;
    });
    ASSERT_TRUE(text.has_value());
    ASSERT_FALSE(told.empty());
    // Sorted order allows equal neighbours, so progress may repeat a value but must not fall back.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_GT(told.front(), 0.0);
    EXPECT_DOUBLE_EQ(told.back(), 1.0);

    int calls = 0;
    TRandomSource again(1);
    // The first report is answered with true and the second with false. The generator must then
    // return no text and make no third call, which needs a volume large enough for at least two
    // reports.
    EXPECT_FALSE(GenerateText(data, parameters, again, [&](double) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2) << "it stops at the first refusal";
  }
}

// 1e9 % of 5000 symbols would be a pool of 5e10, beyond the 32-bit range that Draw accepts.
// INT32_MAX / 5 groups still fit the symbol count, yet exceed the volume limit. With no volume, an
// infinite weight must not matter, although 0 times infinity is not a number.
TEST(Generator, RefusesWhatCannotBeBuilt) {
  TGenerateAnalizeData all = CodeRun(0, 256, 100);
  TGenerateAnalizeData huge = TableOf({{'a', 1e9}});
  TGenerateAnalizeData endless = TableOf({{'a', std::numeric_limits<double>::infinity()}});
  const struct {
    const char* What;
    TGenerateAnalizeData* Data;
    int32_t V, G;
    TGenerationRefusal Refusal;
  } cases[] = {
      {"no groups in a row", &all, 20, 0, TGenerationRefusal::NoRowLength},
      {"the largest volume, every code at 100 %", &all, MaxTextVolume, 5, TGenerationRefusal::None},
      {"one group past the largest volume", &all, MaxTextVolume + 1, 5,
       TGenerationRefusal::VolumeTooLarge},
      {"the volume the symbol count can hold", &all, INT32_MAX / 5, 5,
       TGenerationRefusal::VolumeTooLarge},
      {"a weight that makes the pool too long to draw from", &huge, 1000, 5,
       TGenerationRefusal::PoolTooLarge},
      {"an endless weight", &endless, 1, 5, TGenerationRefusal::PoolTooLarge},
      {"an endless weight but no volume", &endless, 0, 5, TGenerationRefusal::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TGeneratorParameters parameters;
    parameters.TextVolume = c.V;
    parameters.GroupsInRow = c.G;
    EXPECT_EQ(CheckGeneration(*c.Data, parameters), c.Refusal);
  }
}

} // namespace
