#pragma once
// An optimal alignment of two sequences under a cost model, in memory linear in their lengths:
// the optimal path is split at a middle row from a forward and a backward pass (divide and
// conquer), and every pass is kept to a band of diagonals wide enough that no path outside it can
// be cheaper. Besides substitution, deletion and insertion the model may join two elements of
// the first sequence against one of the second (a merge) or the reverse (a split).
//
// The cost model TCosts provides, for 1-based element numbers:
//   int Rows(), Cols()            the lengths of the two sequences
//   int Sub(i, j), SubBound(i, j) element i against element j, and a lower bound of that cost
//   int Del(i), Ins(j)            element i left out, element j added; at least 1
//   bool Joins()                  whether merges and splits take part at all
//   int Merge(i, j), MergeBound(i, j)   elements i - 1 and i against element j; at least 1
//   int Split(i, j), SplitBound(i, j)   element i against elements j - 1 and j; at least 1
// A bound may be lower than the cost, never higher: the passes skip a cost whose bound cannot win.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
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
    FitBand();
    Solve(0, FRows, 0, FCols);
    return std::move(FSteps);
  }

  // Told the share of the work done now and then, from 0 to 1; it may throw to end the work.
  std::function<void(double Share)> OnProgress;

  // The cost of an optimal alignment.
  int Cost() {
    FitBand();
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

  int First(int i, int J0) const { return std::max(J0, i + FLow); }
  int Last(int i, int J1) const { return std::min(J1, i + FHigh); }

  // Widens the band from a few diagonals until the cheapest path inside it provably beats every
  // path that leaves it: such a path reaches an edge cell, steps out at a cost of at least 1 and
  // needs more than the band's margin of single steps to come back to the end cell. The widening
  // stops early where the search would cover nearly the whole table for little: when the band
  // spans MaxMargin diagonals to either side, or when its path costs more than a third of
  // leaving everything out and adding everything (texts with little in common). The path found
  // is then the cheapest within the band.
  void FitBand() {
    constexpr int MaxMargin = 256;
    int64_t everything = 0;
    for (int i = 1; i <= FRows; ++i)
      everything += FCosts.Del(i);
    for (int j = 1; j <= FCols; ++j)
      everything += FCosts.Ins(j);
    const int diagonal = FCols - FRows;
    for (int margin = 16;; margin *= 2) {
      FLow = std::min(0, diagonal) - margin;
      FHigh = std::max(0, diagonal) + margin;
      const bool whole = FLow <= -FRows && FHigh >= FCols;
      if (OnProgress)
        FCellsForeseen = FCellsDone + (whole ? 0 : BandArea(0, FRows, 0, FCols)) + SolveCells();
      int edgeCost = Inf;
      FBandCost = ForwardCost(whole ? nullptr : &edgeCost);
      const bool proven = FBandCost <= edgeCost + 1 + (margin + 1);
      if (whole || proven || margin >= MaxMargin || 3 * int64_t(FBandCost) > everything) {
        if (OnProgress)
          FCellsForeseen = FCellsDone + SolveCells();
        return;
      }
    }
  }

  // The cost of the whole within the band; EdgeCost receives the cheapest cost of a cell on an
  // edge of the band from which a path could leave it.
  int ForwardCost(int* EdgeCost) {
    TPass pass{0, FRows, 0, FCols, {}};
    for (auto& row : pass.Rows)
      row.resize(FCols + 1);
    for (int i = 0; i <= FRows; ++i) {
      ForwardRow(pass, i);
      if (!EdgeCost)
        continue;
      int* row = pass.Row(i);
      const int high = i + FHigh, low = i + FLow;
      if (high >= 0 && high < FCols)
        *EdgeCost = std::min(*EdgeCost, row[high]);
      if (low >= 0 && low <= FCols && i < FRows)
        *EdgeCost = std::min(*EdgeCost, row[low]);
    }
    return pass.Row(FRows)[FCols];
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

  int ForwardAt(TPass& P, int i, int j) { return View(P, i).At(j); }
  int BackwardAt(TPass& P, int i, int j) { return View(P, i).At(j); }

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

  // Appends the steps of an optimal path from (I0, J0) to (I1, J1): rectangles whose band holds
  // at most FLeafCells cells are solved with the step into every cell kept (one byte each);
  // larger ones are split at their middle row.
  void Solve(int I0, int I1, int J0, int J1) {
    if (I1 - I0 <= 2 || BandArea(I0, I1, J0, J1) <= FLeafCells) {
      SolveTraced(I0, I1, J0, J1);
      return;
    }
    const int mid = (I0 + I1) / 2;
    TPass forward = MakePass(I0, mid, J0, J1);
    for (int i = I0; i <= mid; ++i)
      ForwardRow(forward, i);
    TPass backward = MakePass(mid, I1, J0, J1);
    for (int i = I1; i >= mid; --i)
      BackwardRow(backward, i);

    // The path either passes a cell of the middle row or merges over it.
    int best = Inf, bestJ = -1;
    bool overMiddle = false;
    for (int j = First(mid, J0), last = Last(mid, J1); j <= last; ++j) {
      const int f = ForwardAt(forward, mid, j), b = BackwardAt(backward, mid, j);
      if (f < Inf && b < Inf && f + b < best) {
        best = f + b;
        bestJ = j;
      }
    }
    if (FCosts.Joins()) {
      for (int j = First(mid - 1, J0), last = Last(mid - 1, J1 - 1); j <= last; ++j) {
        const int f = ForwardAt(forward, mid - 1, j), b = BackwardAt(backward, mid + 1, j + 1);
        if (f < Inf && b < Inf && f + FCosts.Merge(mid + 1, j + 1) + b < best) {
          best = f + FCosts.Merge(mid + 1, j + 1) + b;
          bestJ = j;
          overMiddle = true;
        }
      }
    }
    forward = {};
    backward = {};
    if (overMiddle) {
      Solve(I0, mid - 1, J0, bestJ);
      FSteps.push_back({TAlignKind::Merge, mid + 1, bestJ + 1});
      Solve(mid + 1, I1, bestJ + 1, J1);
    } else {
      Solve(I0, mid, J0, bestJ);
      Solve(mid, I1, bestJ, J1);
    }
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
  int FLow = 0, FHigh = 0;
  int FBandCost = 0;
  std::vector<TAlignStep> FSteps;
  int64_t FCellsDone = 0, FCellsForeseen = 0, FNextReport = 0;
  double FShare = 0;
};
