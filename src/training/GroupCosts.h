#pragma once
// The costs at which the groups of a sent and a received text are aligned (see Alignment.h).
#include "CopyCheck.h"
#include "EditDistance.h"

#include <cstdlib>
#include <string>
#include <vector>

// Groups against groups: a group costs its symbols when missed or extra, and two groups against
// each other their edit distance; two groups run together, or one split apart, cost their edit
// distance to the joined text and one for the lost or the added gap.
class TGroupCosts {
public:
  TGroupCosts(const std::vector<TTextGroup>& Sent, const std::vector<TTextGroup>& Received);

  int Rows() const { return static_cast<int>(FSent.size()); }
  int Cols() const { return static_cast<int>(FReceived.size()); }
  bool Joins() const { return true; }

  int Sub(int i, int j) const { return Same(i, j) ? 0 : EditDistance(Sent(i), Received(j)); }
  int SubBound(int i, int j) const {
    return Same(i, j) ? 0 : std::max(1, Difference(Sent(i).size(), Received(j).size()));
  }
  int Del(int i) const { return static_cast<int>(Sent(i).size()); }
  int Ins(int j) const { return static_cast<int>(Received(j).size()); }

  int Merge(int i, int j) const {
    FJoined.assign(Sent(i - 1)).append(Sent(i));
    return EditDistance(FJoined, Received(j)) + 1;
  }
  int MergeBound(int i, int j) const {
    return Difference(Sent(i - 1).size() + Sent(i).size(), Received(j).size()) + 1;
  }
  int Split(int i, int j) const {
    FJoined.assign(Received(j - 1)).append(Received(j));
    return EditDistance(Sent(i), FJoined) + 1;
  }
  int SplitBound(int i, int j) const {
    return Difference(Sent(i).size(), Received(j - 1).size() + Received(j).size()) + 1;
  }

private:
  const std::string& Sent(int i) const { return FSent[i - 1].Symbols; }
  const std::string& Received(int j) const { return FReceived[j - 1].Symbols; }
  bool Same(int i, int j) const {
    return FSentHashes[i - 1] == FReceivedHashes[j - 1] && Sent(i) == Received(j);
  }
  static int Difference(size_t A, size_t B) { return std::abs(int(A) - int(B)); }

  const std::vector<TTextGroup>& FSent;
  const std::vector<TTextGroup>& FReceived;
  std::vector<size_t> FSentHashes, FReceivedHashes;
  mutable std::string FJoined;
};
