#include "EditDistance.h"

#include <algorithm>
#include <vector>

int EditDistance(std::string_view A, std::string_view B) {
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
