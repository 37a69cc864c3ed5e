#pragma once
// An optimal alignment of two sequences under a cost model, in memory linear in their lengths:
// the optimal path is split at a middle row from a forward and a backward pass (divide and
// conquer), and every pass is kept to a band that follows the likely path (through the elements
// each sequence holds once, in the order both hold them) and is widened where it cannot yet be
// shown that no path outside it is cheaper. Besides substitution, deletion and insertion the
// model may join two elements of the first sequence against one of the second (a merge) or the
// reverse (a split).
//
// The cost model TCosts provides, for 1-based element numbers:
//   int Rows(), Cols()            the lengths of the two sequences
//   int Sub(i, j), SubBound(i, j) element i against element j, and a lower bound of that cost
//   int Del(i), Ins(j)            element i left out, element j added; at least 1
//   bool Joins()                  whether merges and splits take part at all
//   int Merge(i, j), MergeBound(i, j)   elements i - 1 and i against element j; at least 1
//   int Split(i, j), SplitBound(i, j)   element i against elements j - 1 and j; at least 1
//                                  Sub, Merge and Split cost at least the difference of the
//                                  elements' Del and Ins, and a merge or a split 1 more
//   void SameRange(i, MinJ, MaxJ)  the first and the last j with Sub(i, j) == 0 (MinJ > MaxJ
//                                  for none)
//   std::vector<std::pair<int, int>> Anchors()  pairs (i, j), increasing in both, that likely lie
//                                  on an optimal path; any pairs do, none too
// A bound may be lower than the cost, never higher: the passes skip a cost whose bound cannot win.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

enum class TAlignKind : uint8_t { Substitute, Delete, Insert, Merge, Split };

// One step of an alignment, ending after element I of the first and J of the second sequence.
struct TAlignStep {
  TAlignKind Kind;
  int I;
  int J;
};

template <class TCosts> class TAligner {
public:
  // LeafCells: the most cells of a band solved with every step kept; by default a few hundred per
  // element of the two sequences (a byte each).
  explicit TAligner(const TCosts& Costs, int64_t LeafCells = 0)
      : FCosts(Costs), FRows(Costs.Rows()), FCols(Costs.Cols()),
        FLeafCells(LeafCells > 0 ? LeafCells : 256 * (int64_t(FRows) + FCols) + 4096) {}

  // The steps of an optimal alignment, first to last.
  std::vector<TAlignStep> Align() {
    FSteps.clear();
    if (WholeTable())
      SetWholeBand();
    else
      FitBand();
    Solve(0, FRows, 0, FCols);
    return std::move(FSteps);
  }

  // Told the share of the work done now and then, from 0 to 1; it may throw to end the work.
  std::function<void(double Share)> OnProgress;

  // The cost of an optimal alignment.
  int Cost() {
    if (WholeTable()) {
      SetWholeBand();
      TWayOut out(FRows + 1);
      FBandCost = ForwardCost(out);
    } else {
      FitBand();
    }
    return FBandCost;
  }

private:
  static constexpr int Inf = INT_MAX / 4;
  static constexpr int64_t ProgressCells = 1 << 16;

  // The cells of a pass done; the share is the work done over the work foreseen: the passes
  // before, the rest of this one and the solution in the band found so far.
  void CountCells(int64_t Cells) {
    FCellsDone += Cells;
    if (!OnProgress || FCellsDone < FNextReport)
      return;
    FNextReport = FCellsDone + ProgressCells;
    const int64_t foreseen = std::max(FCellsDone, FCellsForeseen);
    FShare = std::max(FShare, double(FCellsDone) / double(std::max<int64_t>(1, foreseen)));
    OnProgress(FShare);
  }
  // The cells a solution in the current band takes: its passes split the band at every level.
  int64_t SolveCells() const {
    const int64_t area = BandArea(0, FRows, 0, FCols);
    int levels = 1;
    for (int64_t leaf = FLeafCells; leaf < area && levels < 40; leaf *= 2)
      ++levels;
    return area * levels;
  }

  // The rows of a pass over a rectangle: cell (i, j) of the pass lives at Row(i)[j - J0].
  struct TPass {
    int I0, I1, J0, J1;
    std::vector<int> Rows[3];
    int* Row(int i) { return Rows[((i % 3) + 3) % 3].data(); }
  };

  int First(int i, int J0) const { return std::max(J0, FLo[i]); }
  int Last(int i, int J1) const { return std::min(J1, FHi[i]); }
  bool Inside(int i, int j) const { return FLo[i] <= j && j <= FHi[i]; }
  bool InTable(int i, int j) const { return i >= 0 && i <= FRows && j >= 0 && j <= FCols; }

  // The steps of the model as (rows, columns) moved.
  int StepCount() const { return FCosts.Joins() ? 5 : 3; }
  static constexpr int StepRows[5] = {0, 1, 1, 2, 1};
  static constexpr int StepCols[5] = {1, 0, 1, 1, 2};

  bool LeadsOut(int i, int j) const {
    for (int k = 0; k < StepCount(); ++k) {
      const int i2 = i + StepRows[k], j2 = j + StepCols[k];
      if (InTable(i2, j2) && !Inside(i2, j2))
        return true;
    }
    return false;
  }
  bool LeadsIn(int i, int j) const {
    for (int k = 0; k < StepCount(); ++k) {
      const int i0 = i - StepRows[k], j0 = j - StepCols[k];
      if (InTable(i0, j0) && !Inside(i0, j0))
        return true;
    }
    return false;
  }

  // The band of row i: from the guide's column at the row less its width to the guide's column
  // at the next row plus the width, so that a run of added elements stays inside; then the
  // first and the last columns made to grow from row to row, as every path does.
  void SetBand(const std::vector<int>& Guide, const std::vector<int>& Width) {
    FLo.assign(FRows + 1, 0);
    FHi.assign(FRows + 1, 0);
    for (int i = 0; i <= FRows; ++i) {
      FLo[i] = std::max(0, Guide[i] - Width[i]);
      FHi[i] = std::min(FCols, Guide[std::min(i + 1, FRows)] + Width[i]);
    }
    FHi[FRows] = FCols;
    for (int i = 1; i <= FRows; ++i)
      FHi[i] = std::max(FHi[i], FHi[i - 1]);
    for (int i = FRows - 1; i >= 0; --i)
      FLo[i] = std::min(FLo[i], FLo[i + 1]);
  }

  // The likely path's column at every row: straight lines between the anchors.
  std::vector<int> Guide() const {
    std::vector<std::pair<int, int>> points{{0, 0}};
    for (const auto& [i, j] : FCosts.Anchors())
      if (i > points.back().first && j > points.back().second && i <= FRows && j <= FCols)
        points.emplace_back(i, j);
    if (points.back().first < FRows)
      points.emplace_back(FRows, FCols);
    else
      points.back().second = FCols;
    std::vector<int> guide(FRows + 1, 0);
    for (size_t k = 1; k < points.size(); ++k) {
      const auto [i1, j1] = points[k - 1];
      const auto [i2, j2] = points[k];
      for (int i = i1; i <= i2; ++i)
        guide[i] = j1 + static_cast<int>(int64_t(j2 - j1) * (i - i1) / (i2 - i1));
    }
    return guide;
  }

  // A table small (two groups against each other) or so narrow that its whole is linear in the
  // longer sequence: solved whole, without fitting a band.
  bool WholeTable() const {
    return int64_t(FRows + 1) * (FCols + 1) <= 4096 || std::min(FRows, FCols) <= 64;
  }
  void SetWholeBand() {
    FLo.assign(FRows + 1, 0);
    FHi.assign(FRows + 1, FCols);
    if (OnProgress)
      FCellsForeseen = FCellsDone + SolveCells();
  }

  // Fits the band to the text. A path that leaves the band steps out of a cell the forward pass
  // reached at no less than its cost there, and steps back in, for the last time, to a cell from
  // which the backward pass finds the end at no less than its cost there. The steps between take
  // the rows and the columns in between, and each costs at least half the weights of what it
  // takes (see Weights). While that sum for some pair of cells could match the band's best path,
  // the band doubles in width around their rows: once every path leaving it costs more, every
  // cheapest path lies inside, and the path read back in the band is the whole table's. Long
  // texts with little in common keep the band's cheapest path once it has widened to 32
  // elements: proving it would cover nearly the whole table for little. They have little in
  // common when the band's path costs more than a third of leaving everything out and adding
  // everything and not a quarter of the first's elements have an equal in the second, or more
  // than two thirds (one element outweighs the rest); short elements repeated in both cost much
  // of everything even where most are copied.
  void FitBand() {
    int64_t everything = 0;
    for (int i = 1; i <= FRows; ++i)
      everything += FCosts.Del(i);
    for (int j = 1; j <= FCols; ++j)
      everything += FCosts.Ins(j);
    const bool large = int64_t(FRows + 1) * (FCols + 1) > 128 * (int64_t(FRows) + FCols + 1);
    int withEqual = 0;
    for (int i = 1; i <= FRows; ++i) {
      int minJ = 0, maxJ = -1;
      FCosts.SameRange(i, minJ, maxJ);
      withEqual += minJ <= maxJ;
    }
    const std::vector<int> guide = Guide();
    std::vector<int> width(FRows + 1, 16);
    for (;;) {
      SetBand(guide, width);
      const int64_t area = BandArea(0, FRows, 0, FCols);
      if (OnProgress)
        FCellsForeseen = FCellsDone + 2 * area + SolveCells();
      Weights();
      TWayOut out(FRows + 1), in(FRows + 1);
      FBandCost = ForwardCost(out);
      const bool whole = area == int64_t(FRows + 1) * (FCols + 1);
      const int widest = *std::max_element(width.begin(), width.end());
      const bool littleInCommon =
          3 * int64_t(FBandCost) > (4 * withEqual < FRows ? 1 : 2) * everything;
      if (whole || (large && widest >= 32 && littleInCommon))
        break;
      BackwardCost(in);
      int from = 0, to = 0;
      if (2 * int64_t(FBandCost) < CheapestWayOut(out, in, from, to))
        break;
      const int margin = 2 * *std::max_element(width.begin() + from, width.begin() + to + 1);
      for (int i = std::max(0, from - margin); i <= std::min(FRows, to + margin); ++i)
        width[i] *= 2;
    }
    if (OnProgress)
      FCellsForeseen = FCellsDone + SolveCells();
  }

  // The weights of the rows and the columns, summed from the first: a row whose element has an
  // equal only inside the band weighs 1 (a step that takes it outside costs at least 1), and so
  // much longer than every element of the other sequence, the excess over twice their longest
  // (a step that takes it costs at least that much). A step takes at most two rows and two
  // columns and costs at least half their weights.
  void Weights() {
    int longestRow = 0, longestCol = 0;
    for (int i = 1; i <= FRows; ++i)
      longestRow = std::max(longestRow, FCosts.Del(i));
    for (int j = 1; j <= FCols; ++j)
      longestCol = std::max(longestCol, FCosts.Ins(j));
    FRowWeights.assign(FRows + 1, 0);
    for (int i = 1; i <= FRows; ++i) {
      int minJ = 0, maxJ = -1;
      FCosts.SameRange(i, minJ, maxJ);
      const bool equalOutside = minJ <= maxJ && (minJ < FLo[i] || maxJ > FHi[i]);
      const int64_t weight =
          std::max<int64_t>(equalOutside ? 0 : 1, int64_t(FCosts.Del(i)) - 2 * int64_t(longestCol));
      FRowWeights[i] = FRowWeights[i - 1] + weight;
    }
    FColWeights.assign(FCols + 1, 0);
    for (int j = 1; j <= FCols; ++j)
      FColWeights[j] = FColWeights[j - 1] +
                       std::max<int64_t>(0, int64_t(FCosts.Ins(j)) - 2 * int64_t(longestRow));
  }
  int64_t RowWeights(int i) const { return i < 0 ? 0 : FRowWeights[i]; }
  int64_t ColWeights(int j) const { return j < 0 ? 0 : FColWeights[j]; }

  // For every row, the cells where a path may step out of the band (or back in): their least
  // cost, and their least cost doubled less (or plus) the weights up to them.
  struct TWayOut {
    explicit TWayOut(int Rows) : Cost(Rows, LongInf), Keyed(Rows, LongInf) {}
    std::vector<int64_t> Cost, Keyed;
  };

  // Twice the least cost of a path that leaves the band, as the bound above counts it; From and
  // To receive the rows where it steps out and back in. A path that steps back in two rows or
  // more after it stepped out takes the rows and the columns from the cell it left up to two
  // before the cell it enters by (fewer weights, where they lie the other way round); one that
  // steps back in a row later or in the same row takes at least two steps outside, and one of
  // them adds an element.
  int64_t CheapestWayOut(const TWayOut& Out, const TWayOut& In, int& From, int& To) const {
    int64_t best = LongInf, bestEarly = LongInf;
    int bestEarlyRow = 0;
    const auto consider = [&](int64_t Value, int OutRow, int InRow) {
      if (Value < best) {
        best = Value;
        From = OutRow;
        To = InRow;
      }
    };
    for (int i = 0; i <= FRows; ++i) {
      if (i >= 2 && Out.Keyed[i - 2] < bestEarly) {
        bestEarly = Out.Keyed[i - 2];
        bestEarlyRow = i - 2;
      }
      if (In.Cost[i] >= LongInf)
        continue;
      if (bestEarly < LongInf)
        consider(bestEarly + In.Keyed[i] + RowWeights(i - 2), bestEarlyRow, i);
      for (int row = std::max(0, i - 1); row <= i; ++row)
        if (Out.Cost[row] < LongInf)
          consider(2 * Out.Cost[row] + 2 * In.Cost[i] + 2, row, i);
    }
    return best;
  }

  // The cost of the whole within the band, and where a path may leave it.
  int ForwardCost(TWayOut& Out) {
    TPass pass = MakePass(0, FRows, 0, FCols);
    for (int i = 0; i <= FRows; ++i) {
      ForwardRow(pass, i);
      const int* row = pass.Row(i);
      for (const auto& [first, last] : ExitColumns(i))
        for (int j = first; j <= last; ++j)
          if (row[j] < Inf && LeadsOut(i, j)) {
            Out.Cost[i] = std::min<int64_t>(Out.Cost[i], row[j]);
            Out.Keyed[i] =
                std::min(Out.Keyed[i], 2 * int64_t(row[j]) - RowWeights(i) - ColWeights(j));
          }
    }
    return pass.Row(FRows)[FCols];
  }

  // Where a path may come back into the band, and its cost from there to the end.
  void BackwardCost(TWayOut& In) {
    TPass pass = MakePass(0, FRows, 0, FCols);
    for (int i = FRows; i >= 0; --i) {
      BackwardRow(pass, i);
      const int* row = pass.Row(i);
      for (const auto& [first, last] : EntryColumns(i))
        for (int j = first; j <= last; ++j)
          if (row[j] < Inf && LeadsIn(i, j)) {
            In.Cost[i] = std::min<int64_t>(In.Cost[i], row[j]);
            In.Keyed[i] = std::min(In.Keyed[i], 2 * int64_t(row[j]) + ColWeights(j - 2));
          }
    }
  }

  // The columns of row i next to the band's edges, where a step may leave it or enter it (the
  // edges grow from row to row, so no other cell can).
  using TColumns = std::pair<int, int>;
  std::vector<TColumns> ExitColumns(int i) const {
    const int lowEnd = std::max(i < FRows ? FLo[i + 1] : 0, i + 1 < FRows ? FLo[i + 2] : 0);
    return {{FLo[i], std::min(FHi[i], lowEnd)}, {std::max(FLo[i], FHi[i] - 2), FHi[i]}};
  }
  std::vector<TColumns> EntryColumns(int i) const {
    int highStart = FHi[i] + 1;
    if (i >= 1)
      highStart = std::min(highStart, FHi[i - 1]);
    if (i >= 2)
      highStart = std::min(highStart, FHi[i - 2]);
    return {{FLo[i], std::min(FHi[i], FLo[i] + 2)}, {std::max(FLo[i], highStart), FHi[i]}};
  }

  // One row of a pass as its neighbours read it: the cells outside its part of the band, or of a
  // row outside the rectangle, are unreachable.
  struct TRowView {
    const int* Cells = nullptr;
    int First = 1, Last = 0, J0 = 0;
    int At(int j) const { return j < First || j > Last ? Inf : Cells[j - J0]; }
  };

  TRowView View(TPass& P, int i) {
    if (i < P.I0 || i > P.I1)
      return {};
    return {P.Row(i), First(i, P.J0), Last(i, P.J1), P.J0};
  }

  // Cell (i, j) of a forward pass: the cheapest way from the rectangle's first corner. With Ops,
  // the step that reaches each cell of the row is kept, a substitution preferred among equals.
  void ForwardRow(TPass& P, int i, TAlignKind* Ops = nullptr) {
    int* row = P.Row(i);
    const TRowView up = View(P, i - 1), up2 = View(P, i - 2);
    const int first = First(i, P.J0), last = Last(i, P.J1);
    const int del = i > P.I0 ? FCosts.Del(i) : 0;
    const bool joins = FCosts.Joins(), traced = Ops != nullptr;
    for (int j = first; j <= last; ++j) {
      if (i == P.I0 && j == P.J0) {
        row[j - P.J0] = 0;
        continue;
      }
      int best = Inf;
      TAlignKind kind = TAlignKind::Delete;
      if (const int c = up.At(j); c < Inf)
        best = c + del;
      if (j > first && row[j - 1 - P.J0] + FCosts.Ins(j) < best) {
        best = row[j - 1 - P.J0] + FCosts.Ins(j);
        kind = TAlignKind::Insert;
      }
      if (const int c = up.At(j - 1); c < Inf && (c + FCosts.SubBound(i, j) < best ||
                                                  (traced && c + FCosts.SubBound(i, j) == best))) {
        if (const int v = c + FCosts.Sub(i, j); v < best || (traced && v == best)) {
          best = v;
          kind = TAlignKind::Substitute;
        }
      }
      if (joins) {
        if (const int c = up2.At(j - 1); c < Inf && c + FCosts.MergeBound(i, j) < best) {
          if (const int v = c + FCosts.Merge(i, j); v < best) {
            best = v;
            kind = TAlignKind::Merge;
          }
        }
        if (const int c = up.At(j - 2); c < Inf && c + FCosts.SplitBound(i, j) < best) {
          if (const int v = c + FCosts.Split(i, j); v < best) {
            best = v;
            kind = TAlignKind::Split;
          }
        }
      }
      row[j - P.J0] = best;
      if (traced)
        Ops[j - first] = kind;
    }
    CountCells(std::max(0, last - first + 1));
  }

  // Cell (i, j) of a backward pass: the cheapest way to the rectangle's last corner.
  void BackwardRow(TPass& P, int i) {
    int* row = P.Row(i);
    const TRowView down = View(P, i + 1), down2 = View(P, i + 2);
    const int first = First(i, P.J0), last = Last(i, P.J1);
    const int del = i < P.I1 ? FCosts.Del(i + 1) : 0;
    const bool joins = FCosts.Joins();
    for (int j = last; j >= first; --j) {
      if (i == P.I1 && j == P.J1) {
        row[j - P.J0] = 0;
        continue;
      }
      int best = Inf;
      if (const int c = down.At(j); c < Inf)
        best = c + del;
      if (j < last)
        best = std::min(best, row[j + 1 - P.J0] + FCosts.Ins(j + 1));
      if (const int c = down.At(j + 1); c < Inf && c + FCosts.SubBound(i + 1, j + 1) < best)
        best = std::min(best, c + FCosts.Sub(i + 1, j + 1));
      if (joins) {
        if (const int c = down2.At(j + 1); c < Inf && c + FCosts.MergeBound(i + 2, j + 1) < best)
          best = std::min(best, c + FCosts.Merge(i + 2, j + 1));
        if (const int c = down.At(j + 2); c < Inf && c + FCosts.SplitBound(i + 1, j + 2) < best)
          best = std::min(best, c + FCosts.Split(i + 1, j + 2));
      }
      row[j - P.J0] = best;
    }
    CountCells(std::max(0, last - first + 1));
  }

  TPass MakePass(int I0, int I1, int J0, int J1) {
    TPass pass{I0, I1, J0, J1, {}};
    for (auto& row : pass.Rows)
      row.resize(J1 - J0 + 1);
    return pass;
  }

  int64_t BandArea(int I0, int I1, int J0, int J1) const {
    int64_t area = 0;
    for (int i = I0; i <= I1; ++i)
      area += std::max(0, Last(i, J1) - First(i, J0) + 1);
    return area;
  }

  // Appends the steps of the path read back from (I1, J1) to (I0, J0): rectangles whose band
  // holds at most FLeafCells cells are solved with the step into every cell kept (one byte
  // each); larger ones are split where that path crosses their middle row. A path read back
  // within a rectangle its own path crosses is that part of it, so the pieces join to the path
  // the whole table reads back.
  void Solve(int I0, int I1, int J0, int J1) {
    if (I1 - I0 <= 2 || BandArea(I0, I1, J0, J1) <= FLeafCells) {
      SolveTraced(I0, I1, J0, J1);
      return;
    }
    const int mid = (I0 + I1) / 2;
    const int crossing = Crossing(I0, I1, J0, J1, mid);
    if (crossing < 0) {
      const int j = -crossing - 1;
      Solve(I0, mid - 1, J0, j);
      FSteps.push_back({TAlignKind::Merge, mid + 1, j + 1});
      Solve(mid + 1, I1, j + 1, J1);
    } else {
      Solve(I0, mid, J0, crossing);
      Solve(mid, I1, crossing, J1);
    }
  }

  // Where the path read back from (I1, J1) crosses row Mid: the column of the cell it passes
  // there, or -1 less the column of row Mid - 1 it merges over Mid from. A forward pass carries
  // the crossing of every cell below Mid along the step that reaches it.
  int Crossing(int I0, int I1, int J0, int J1, int Mid) {
    TPass pass = MakePass(I0, I1, J0, J1), crossings = MakePass(Mid, I1, J0, J1);
    std::vector<TAlignKind> ops(J1 - J0 + 1);
    for (int i = I0; i <= I1; ++i) {
      ForwardRow(pass, i, i > Mid ? ops.data() : nullptr);
      if (i < Mid)
        continue;
      int* row = crossings.Row(i);
      const TRowView up = View(crossings, i - 1), up2 = View(crossings, i - 2);
      const int first = First(i, J0);
      for (int j = first, last = Last(i, J1); j <= last; ++j) {
        if (i == Mid) {
          row[j - J0] = j;
          continue;
        }
        switch (ops[j - first]) {
        case TAlignKind::Substitute:
          row[j - J0] = up.At(j - 1);
          break;
        case TAlignKind::Delete:
          row[j - J0] = up.At(j);
          break;
        case TAlignKind::Insert:
          row[j - J0] = row[j - 1 - J0];
          break;
        case TAlignKind::Merge:
          row[j - J0] = i - 2 < Mid ? -j : up2.At(j - 1);
          break;
        case TAlignKind::Split:
          row[j - J0] = up.At(j - 2);
          break;
        }
      }
    }
    return crossings.Row(I1)[J1 - J0];
  }

  // A forward pass keeping the step into every cell of the band, then the path read back from
  // the rectangle's last corner.
  void SolveTraced(int I0, int I1, int J0, int J1) {
    std::vector<int64_t> rowStart(I1 - I0 + 2, 0);
    for (int i = I0; i <= I1; ++i)
      rowStart[i - I0 + 1] = rowStart[i - I0] + std::max(0, Last(i, J1) - First(i, J0) + 1);
    std::vector<TAlignKind> ops(rowStart.back());
    TPass pass = MakePass(I0, I1, J0, J1);
    for (int i = I0; i <= I1; ++i)
      ForwardRow(pass, i, ops.data() + rowStart[i - I0]);

    std::vector<TAlignStep> path;
    for (int i = I1, j = J1; i > I0 || j > J0;) {
      const TAlignKind kind = ops[rowStart[i - I0] + (j - First(i, J0))];
      path.push_back({kind, i, j});
      switch (kind) {
      case TAlignKind::Substitute:
        --i, --j;
        break;
      case TAlignKind::Delete:
        --i;
        break;
      case TAlignKind::Insert:
        --j;
        break;
      case TAlignKind::Merge:
        i -= 2, --j;
        break;
      case TAlignKind::Split:
        --i, j -= 2;
        break;
      }
    }
    FSteps.insert(FSteps.end(), path.rbegin(), path.rend());
  }

  const TCosts& FCosts;
  const int FRows, FCols;
  const int64_t FLeafCells;
  int FBandCost = 0;
  std::vector<TAlignStep> FSteps;
  static constexpr int64_t LongInf = INT64_MAX / 4;
  std::vector<int> FLo, FHi; // the band: the first and the last column of every row
  std::vector<int64_t> FRowWeights, FColWeights;
  int64_t FCellsDone = 0, FCellsForeseen = 0, FNextReport = 0;
  double FShare = 0;
};
