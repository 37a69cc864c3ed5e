#include "EditDistance.h"

#include <algorithm>
#include <vector>

namespace {

// Symbols both strings begin and end with cost nothing.
void TrimCommonEnds(std::string_view& A, std::string_view& B) {
  const auto front = std::mismatch(A.begin(), A.end(), B.begin(), B.end());
  const size_t head = static_cast<size_t>(front.first - A.begin());
  A.remove_prefix(head);
  B.remove_prefix(head);
  const auto back = std::mismatch(A.rbegin(), A.rend(), B.rbegin(), B.rend());
  const size_t tail = static_cast<size_t>(back.first - A.rbegin());
  A.remove_suffix(tail);
  B.remove_suffix(tail);
}

int TableDistance(std::string_view A, std::string_view B) {
  if (A.size() < B.size())
    std::swap(A, B);
  if (B.empty())
    return static_cast<int>(A.size());
  // One row over the shorter string; groups are short, so it mostly fits on the stack.
  constexpr size_t StackCols = 64;
  int stackRow[StackCols + 1];
  std::vector<int> heapRow;
  int* row = stackRow;
  if (B.size() > StackCols) {
    heapRow.resize(B.size() + 1);
    row = heapRow.data();
  }
  for (size_t j = 0; j <= B.size(); ++j)
    row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= A.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= B.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (A[i - 1] != B[j - 1])});
      diagonal = above;
    }
  }
  return row[B.size()];
}

} // namespace

TSymbolRuns SymbolRuns(std::string_view Text) {
  TSymbolRuns runs;
  for (const char symbol : Text)
    if (!runs.empty() && runs.back().first == symbol)
      ++runs.back().second;
    else
      runs.emplace_back(symbol, 1);
  return runs;
}

void AppendRuns(TSymbolRuns& Runs, const TSymbolRuns& More) {
  auto next = More.begin();
  if (!Runs.empty() && next != More.end() && Runs.back().first == next->first)
    Runs.back().second += (next++)->second;
  Runs.insert(Runs.end(), next, More.end());
}

bool MuchLonger(size_t Length, size_t Other) {
  return Length > 2 * Other + 64;
}

// A run of one symbol longer than the other string leaves at least one of its symbols out
// however it is aligned, so each symbol beyond that length adds exactly one: the run is cut to
// the other string's length and the excess counted. A group of a million equal symbols costs as
// few steps as the other group is long.
int EditDistance(const TSymbolRuns& Runs, std::string_view B) {
  std::string cut;
  size_t excess = 0;
  for (const auto& [symbol, run] : Runs) {
    cut.append(std::min(run, B.size()), symbol);
    excess += run - std::min(run, B.size());
  }
  return TableDistance(cut, B) + static_cast<int>(excess);
}

int EditDistance(std::string_view A, std::string_view B) {
  TrimCommonEnds(A, B);
  if (A.size() < B.size())
    std::swap(A, B);
  if (!MuchLonger(A.size(), B.size()))
    return TableDistance(A, B);
  return EditDistance(SymbolRuns(A), B);
}
