#include "Alignment.h"
#include "EditDistance.h"
#include "GroupCosts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The full table of the cheapest costs from the first corner.
std::vector<std::vector<int>> FullTable(const TGroupCosts& c) {
  const int n = c.Rows(), m = c.Cols(), inf = 1 << 28;
  std::vector<std::vector<int>> t(n + 1, std::vector<int>(m + 1, inf));
  t[0][0] = 0;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= m; ++j) {
      int& x = t[i][j];
      if (i > 0 && j > 0)
        x = std::min(x, t[i - 1][j - 1] + c.Sub(i, j));
      if (i > 0)
        x = std::min(x, t[i - 1][j] + c.Del(i));
      if (j > 0)
        x = std::min(x, t[i][j - 1] + c.Ins(j));
      if (i > 1 && j > 0)
        x = std::min(x, t[i - 2][j - 1] + c.Merge(i, j));
      if (i > 0 && j > 1)
        x = std::min(x, t[i - 1][j - 2] + c.Split(i, j));
    }
  return t;
}

int FullTableCost(const TGroupCosts& c) {
  return FullTable(c)[c.Rows()][c.Cols()];
}

// The path of the full table read back from the last corner, taking among the steps that reach
// a cell at its cost a substitution first, then a deletion, an insertion, a merge, a split.
std::vector<TAlignStep> FullTablePath(const TGroupCosts& c) {
  const std::vector<std::vector<int>> t = FullTable(c);
  // The rows and the columns each kind of step takes.
  const int rows[] = {1, 1, 0, 2, 1}, cols[] = {1, 0, 1, 1, 2};
  std::vector<TAlignStep> path;
  for (int i = c.Rows(), j = c.Cols(); i > 0 || j > 0;) {
    const auto reaches = [&](TAlignKind Kind, int Cost) {
      const int di = rows[int(Kind)], dj = cols[int(Kind)];
      return i >= di && j >= dj && t[i - di][j - dj] + Cost == t[i][j];
    };
    TAlignKind kind = TAlignKind::Split;
    if (i > 0 && j > 0 && reaches(TAlignKind::Substitute, c.Sub(i, j)))
      kind = TAlignKind::Substitute;
    else if (i > 0 && reaches(TAlignKind::Delete, c.Del(i)))
      kind = TAlignKind::Delete;
    else if (j > 0 && reaches(TAlignKind::Insert, c.Ins(j)))
      kind = TAlignKind::Insert;
    else if (i > 1 && j > 0 && reaches(TAlignKind::Merge, c.Merge(i, j)))
      kind = TAlignKind::Merge;
    path.push_back({kind, i, j});
    i -= rows[int(kind)];
    j -= cols[int(kind)];
  }
  return {path.rbegin(), path.rend()};
}

// Where two alignments first part, empty when they are the same.
std::string FirstDifference(const std::vector<TAlignStep>& A, const std::vector<TAlignStep>& B) {
  for (size_t k = 0; k < std::max(A.size(), B.size()); ++k) {
    const auto describe = [k](const std::vector<TAlignStep>& Steps) {
      if (k >= Steps.size())
        return std::string("the end");
      const TAlignStep& s = Steps[k];
      return "step " + std::to_string(int(s.Kind)) + " to (" + std::to_string(s.I) + ", " +
             std::to_string(s.J) + ")";
    };
    if (describe(A) != describe(B))
      return "at " + std::to_string(k) + ": " + describe(A) + " against " + describe(B);
  }
  return {};
}

// The cost of the steps, which must lead from the first corner to the last without a gap.
int CostOfPath(const TGroupCosts& c, const std::vector<TAlignStep>& steps) {
  int i = 0, j = 0, cost = 0;
  for (const auto& s : steps) {
    const int di = s.I - i, dj = s.J - j;
    switch (s.Kind) {
    case TAlignKind::Substitute:
      EXPECT_TRUE(di == 1 && dj == 1);
      cost += c.Sub(s.I, s.J);
      break;
    case TAlignKind::Delete:
      EXPECT_TRUE(di == 1 && dj == 0);
      cost += c.Del(s.I);
      break;
    case TAlignKind::Insert:
      EXPECT_TRUE(di == 0 && dj == 1);
      cost += c.Ins(s.J);
      break;
    case TAlignKind::Merge:
      EXPECT_TRUE(di == 2 && dj == 1);
      cost += c.Merge(s.I, s.J);
      break;
    case TAlignKind::Split:
      EXPECT_TRUE(di == 1 && dj == 2);
      cost += c.Split(s.I, s.J);
      break;
    }
    i = s.I, j = s.J;
  }
  EXPECT_EQ(i, c.Rows());
  EXPECT_EQ(j, c.Cols());
  return cost;
}

// Groups of few symbols repeat often; of many, rarely, so that most are anchors.
std::string RandomGroup(std::mt19937& random, const std::string& Symbols = "123") {
  std::string group(1 + random() % 6, ' ');
  for (char& ch : group)
    ch = Symbols[random() % Symbols.size()];
  return group;
}

// A copy of A with groups dropped, added, changed, run together and split, sometimes many in a
// row so that the path strays far from the diagonal, or (when it may be) an unrelated text.
std::vector<TTextGroup> Copied(const std::vector<TTextGroup>& A, std::mt19937& random,
                               const std::string& Symbols, bool MayBeUnrelated) {
  const auto RandomGroup = [&](std::mt19937& random) { return ::RandomGroup(random, Symbols); };
  std::vector<TTextGroup> b;
  const bool unrelated = random() % 5 == 0 && MayBeUnrelated;
  for (size_t k = 0; k < A.size(); ++k) {
    const int what = random() % 20;
    if (unrelated)
      b.push_back({RandomGroup(random)});
    else if (what == 0 && k < A.size() / 3) // a long run of missed groups
      k += random() % 20;
    else if (what == 1)
      continue;
    else if (what == 2)
      b.insert(b.end(), {A[k], {RandomGroup(random)}});
    else if (what == 3 && k + 1 < A.size())
      b.push_back({A[k].Symbols + A[k + 1].Symbols}), ++k;
    else if (what == 4 && A[k].Symbols.size() > 1)
      b.insert(b.end(), {{A[k].Symbols.substr(0, 1)}, {A[k].Symbols.substr(1)}});
    else if (what == 5)
      b.push_back({RandomGroup(random)});
    else
      b.push_back(A[k]);
  }
  return b;
}

TEST(Aligner, FindsAnOptimalPathInLinearMemory) {
  std::mt19937 random(13);
  for (int round = 0; round < 1000; ++round) {
    // Every tenth pair is a longer copy, of many symbols: its band follows the anchors. (Long
    // unrelated texts keep the cheapest path of a wide band.)
    const bool longer = round % 10 == 0;
    const std::string symbols = longer ? "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" : "123";
    std::vector<TTextGroup> a;
    const int n = longer ? 150 + random() % 250 : random() % 120;
    for (int k = 0; k < n; ++k)
      a.push_back({RandomGroup(random, symbols)});
    std::vector<TTextGroup> b = Copied(a, random, symbols, !longer);
    if (round % 2)
      std::swap(a, b);
    SCOPED_TRACE(testing::Message()
                 << "round " << round << ", " << a.size() << " against " << b.size());
    const TGroupCosts costs(a, b);
    const int best = FullTableCost(costs);
    EXPECT_EQ(TAligner<TGroupCosts>(costs).Cost(), best);
    EXPECT_EQ(CostOfPath(costs, TAligner<TGroupCosts>(costs).Align()), best);
    // Split at middle rows down to small pieces.
    EXPECT_EQ(CostOfPath(costs, TAligner<TGroupCosts>(costs, 16).Align()), best);
    EXPECT_EQ(FirstDifference(TAligner<TGroupCosts>(costs).Align(), FullTablePath(costs)), "");
  }
}

// Runs of one group over and over among groups of Symbols, of one to three symbols for few
// symbols, so that many groups equal several of the other text.
std::vector<TTextGroup> TieRichText(std::mt19937& random, int Groups, const std::string& Symbols) {
  std::vector<TTextGroup> text;
  while (int(text.size()) < Groups) {
    const TTextGroup group{RandomGroup(random, Symbols).substr(0, 1 + random() % 3)};
    for (int run = random() % 4 ? 1 : 1 + random() % 40; run > 0 && int(text.size()) < Groups;
         --run)
      text.push_back(group);
  }
  return text;
}

// A copy that besides the usual faults writes groups twice and, at one place, misses groups and
// adds others.
std::vector<TTextGroup> TieRichCopy(const std::vector<TTextGroup>& A, std::mt19937& random,
                                    const std::string& Symbols) {
  std::vector<TTextGroup> b;
  for (const TTextGroup& group : Copied(A, random, Symbols, false)) {
    const int what = random() % 12;
    if (what == 0)
      b.insert(b.end(), {group, group});
    else if (what == 1)
      for (int added = random() % 3; added >= 0; --added)
        b.push_back({RandomGroup(random, Symbols).substr(0, 1 + random() % 3)});
    else
      b.push_back(group);
  }
  return b;
}

// Where several alignments cost the least, the band and the middle rows must not change which
// one is taken: the same steps as the full table's path, whole and split down to small pieces.
TEST(Aligner, TakesTheFullTablesPathAmongEqualCosts) {
  struct TSizes {
    int Least, Most;
    const char* Symbols;
  };
  // No text, one group, tables solved whole, banded tables, and long ones with anchors between
  // the runs of repeated groups.
  const TSizes sizes[] = {{0, 0, "12"},    {1, 1, "12"},     {2, 40, "12"},
                          {65, 250, "12"}, {65, 250, "123"}, {260, 500, "123456789ABCDEFGHIJ"}};
  std::mt19937 random(29);
  for (int round = 0; round < 1200; ++round) {
    const TSizes& size = sizes[round % 6];
    std::vector<TTextGroup> a =
        TieRichText(random, size.Least + random() % (size.Most - size.Least + 1), size.Symbols);
    std::vector<TTextGroup> b = round % 12 < 10 ? TieRichCopy(a, random, size.Symbols)
                                                : TieRichText(random, random() % 2, size.Symbols);
    if (round % 2)
      std::swap(a, b);
    SCOPED_TRACE(testing::Message()
                 << "round " << round << ", " << a.size() << " against " << b.size());
    const TGroupCosts costs(a, b);
    const std::vector<TAlignStep> path = FullTablePath(costs);
    EXPECT_EQ(FirstDifference(TAligner<TGroupCosts>(costs).Align(), path), "");
    EXPECT_EQ(FirstDifference(TAligner<TGroupCosts>(costs, 16).Align(), path), "");
  }
}

// The plain table of the edit distance, to hold the shortcuts against.
int TableDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<int>> t(a.size() + 1, std::vector<int>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i)
    for (size_t j = 0; j <= b.size(); ++j)
      t[i][j] = i == 0 || j == 0 ? int(i + j)
                                 : std::min({t[i - 1][j] + 1, t[i][j - 1] + 1,
                                             t[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
  return t[a.size()][b.size()];
}

// Runs of one symbol, of lengths about and far beyond the other string's, with a common start
// and end at times.
std::string RunsOf(std::mt19937& random, int MaxRun) {
  std::string text;
  for (int runs = random() % 5; runs > 0; --runs)
    text.append(random() % 2 ? 1 + random() % MaxRun : 1, "ABC"[random() % 3]);
  return text;
}

TEST(EditDistance, LongRunsAndCommonEndsCostAsInThePlainTable) {
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string a = RunsOf(random, 300), b = RunsOf(random, 12);
    if (round % 3 == 0) {
      const std::string common = RunsOf(random, 4);
      a = common + a + common, b = common + b + common;
    }
    if (round % 2)
      std::swap(a, b);
    ASSERT_EQ(EditDistance(a, b), TableDistance(a, b)) << a << " against " << b;
  }
}

// The band rests on the groups equal in both texts: where each sent group's equals lie, and the
// groups each text holds once, in the order both hold them.
TEST(GroupCosts, EqualGroupsAndAnchors) {
  const std::vector<TTextGroup> sent{{"A"}, {"B"}, {"C"}, {"A"}, {"D"}, {"F"}, {"G"}};
  const std::vector<TTextGroup> received{{"B"}, {"A"}, {"E"}, {"C"}, {"G"}, {"D"}, {"A"}, {"F"}};
  const TGroupCosts costs(sent, received);
  const std::vector<std::pair<int, int>> ranges{{2, 7}, {1, 1}, {4, 4}, {2, 7},
                                                {6, 6}, {8, 8}, {5, 5}};
  for (int i = 1; i <= 7; ++i) {
    int first = 0, last = 0;
    costs.SameRange(i, first, last);
    EXPECT_EQ(std::make_pair(first, last), ranges[i - 1]) << i;
  }
  // G (7, 5) does not keep the order of the others.
  EXPECT_EQ(costs.Anchors(), (std::vector<std::pair<int, int>>{{2, 1}, {3, 4}, {5, 6}, {6, 8}}));
  const std::vector<TTextGroup> none{{"X"}};
  int first = 0, last = 0;
  TGroupCosts(none, received).SameRange(1, first, last);
  EXPECT_GT(first, last);
}

// Long groups are compared through their runs, alone and run together with a neighbour.
TEST(GroupCosts, LongGroupsCostTheirPlainDistance) {
  std::mt19937 random(11);
  for (int round = 0; round < 20; ++round) {
    std::vector<TTextGroup> a, b;
    for (auto* groups : {&a, &b})
      for (int k = 0; k < 4; ++k)
        groups->push_back({random() % 3 ? RandomGroup(random) : RunsOf(random, 400)});
    const TGroupCosts costs(a, b);
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 4; ++j) {
        const std::string &x = a[i - 1].Symbols, &y = b[j - 1].Symbols;
        ASSERT_EQ(costs.Sub(i, j), TableDistance(x, y)) << x << " against " << y;
        if (i > 1) {
          ASSERT_EQ(costs.Merge(i, j), TableDistance(a[i - 2].Symbols + x, y) + 1);
        }
        if (j > 1) {
          ASSERT_EQ(costs.Split(i, j), TableDistance(x, b[j - 2].Symbols + y) + 1);
        }
      }
  }
}

} // namespace
