#pragma once
// The costs at which the groups of a sent and a received text are aligned (see Alignment.h).
#include "CopyCheck.h"
#include "EditDistance.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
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

  int Sub(int i, int j) const { return Same(i, j) ? 0 : Distance(SentPart(i), ReceivedPart(j)); }
  // At least the symbols of the longer group that find no equal in the other one.
  int SubBound(int i, int j) const {
    if (Same(i, j))
      return 0;
    const TKey &a = FSentKeys[i - 1], &b = FReceivedKeys[j - 1];
    const int common =
        a.Distinct || b.Distinct ? BitCount(a.Symbols & b.Symbols) : std::min(a.Length, b.Length);
    return std::max(1, std::max(a.Length, b.Length) - common);
  }
  int Del(int i) const { return FSentKeys[i - 1].Length; }
  int Ins(int j) const { return FReceivedKeys[j - 1].Length; }

  int Merge(int i, int j) const {
    return Distance(Joined(SentPart(i - 1), SentPart(i)), ReceivedPart(j)) + 1;
  }
  int MergeBound(int i, int j) const { return std::abs(Del(i - 1) + Del(i) - Ins(j)) + 1; }
  int Split(int i, int j) const {
    return Distance(SentPart(i), Joined(ReceivedPart(j - 1), ReceivedPart(j))) + 1;
  }
  int SplitBound(int i, int j) const { return std::abs(Del(i) - Ins(j - 1) - Ins(j)) + 1; }

  void SameRange(int i, int& MinJ, int& MaxJ) const {
    MinJ = FSameRange[i - 1].first;
    MaxJ = FSameRange[i - 1].second;
  }
  // The groups each text holds once, in the order both hold them.
  const std::vector<std::pair<int, int>>& Anchors() const { return FAnchors; }

private:
  // What the passes ask of a group many times over, at hand without reading its symbols: a hash
  // that tells most unequal groups apart, the length, and the set of its symbols folded into 64
  // bits (Distinct: no two of its symbols share a bit, so the set counts its symbols).
  struct TKey {
    size_t Hash;
    int Length;
    uint64_t Symbols;
    bool Distinct;
  };
  static TKey KeyOf(const std::string& Symbols);
  // Counted in place: the builtin is a library call on processors without the instruction.
  static int BitCount(uint64_t Bits) {
    Bits -= (Bits >> 1) & 0x5555555555555555u;
    Bits = (Bits & 0x3333333333333333u) + ((Bits >> 2) & 0x3333333333333333u);
    Bits = (Bits + (Bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((Bits * 0x0101010101010101u) >> 56);
  }

  // A group, or two run together: its symbols, or for two long ones joined only their runs; the
  // runs of a long one, null for a short one.
  struct TPart {
    std::string_view Symbols;
    size_t Length;
    const TSymbolRuns* Runs;
  };
  TPart SentPart(int i) const { return Part(Sent(i), FSentRuns[i - 1]); }
  TPart ReceivedPart(int j) const { return Part(Received(j), FReceivedRuns[j - 1]); }
  static TPart Part(const std::string& Symbols, const TSymbolRuns& Runs) {
    return {Symbols, Symbols.size(), Runs.empty() ? nullptr : &Runs};
  }
  TPart Joined(const TPart& First, const TPart& Second) const;
  std::string_view TextOf(const TPart& Part) const;
  int Distance(TPart A, TPart B) const;

  const std::string& Sent(int i) const { return FSent[i - 1].Symbols; }
  const std::string& Received(int j) const { return FReceived[j - 1].Symbols; }
  bool Same(int i, int j) const {
    return FSentKeys[i - 1].Hash == FReceivedKeys[j - 1].Hash && Sent(i) == Received(j);
  }

  const std::vector<TTextGroup>& FSent;
  const std::vector<TTextGroup>& FReceived;
  std::vector<TKey> FSentKeys, FReceivedKeys;
  std::vector<TSymbolRuns> FSentRuns, FReceivedRuns;
  void FindEqualGroups();
  // For every sent group, the first and the last received group equal to it.
  std::vector<std::pair<int, int>> FSameRange;
  std::vector<std::pair<int, int>> FAnchors;
  // Joined groups, kept while the cost that asked for them is taken; two parts at a time, since a
  // merge joins two sent groups while a split joins two received ones.
  mutable std::string FJoined, FText;
  mutable TSymbolRuns FJoinedRuns;
};
