#pragma once
// An unchangeable copy of a list of lines, kept in blocks that copies share: a copy costs a
// pointer per block, and replacing some lines copies only the blocks that hold them. A block
// keeps its lines' characters in one string, since a string of its own per line would take
// twice the room of a radiogram's short lines.
#include "SharedBlock.h"
#include "Strings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TLineRope {
public:
  TLineRope() : FStarts(1, 0) {}
  int Count() const { return FStarts.empty() ? 0 : FStarts.back(); }
  // Valid while a copy of the rope holds the line.
  std::string_view Get(int Index) const;

  void Assign(const TStrings& Lines);
  // Lines Head .. Count - Tail - 1 replaced by those of Lines between its first Head and its last
  // Tail lines.
  void ReplaceMiddle(int Head, int Tail, const TStrings& Lines);
  // Every line followed by CR LF.
  std::string Text() const;
  // Whether both make the same text, every line followed by CR LF.
  bool SameText(const TLineRope& Other) const;
  // Whether a line holds CR LF, which splits it in two when the text is split again.
  bool HoldsLineBreak() const;

private:
  struct TBlock {
    std::string Chars;
    // Where each line ends in Chars; it starts where the one before ends. A line too long for a
    // block of short lines has a block of its own, without ends.
    std::vector<uint16_t> Ends;
    bool HoldsLineBreak = false;
    int Count() const { return Ends.empty() ? 1 : static_cast<int>(Ends.size()); }
    std::string_view Line(int Index) const;
  };
  using TBlockPtr = TSharedBlock<const TBlock>;
  // Blocks of Lines added at the end of Blocks.
  static void AddBlocks(std::vector<TBlockPtr>& Blocks, const std::vector<std::string_view>& Lines);
  int BlockOf(int Index) const;
  void Restart();

  std::vector<TBlockPtr> FBlocks;
  // The index of the first line of every block, then the number of lines.
  std::vector<int> FStarts;
  // The block the last lookup found, since layouts read their rows' lines mostly in order.
  mutable int FLastBlock = 0;
};

// Whether two runs of lines make the same text, every line followed by CR LF. Lines may hold a
// CR or an LF, so lines that differ can still make one text.
template <class TOld, class TNew>
bool SameLinesText(int OldFirst, int OldLast, const TOld& Old, int NewFirst, int NewLast,
                   const TNew& New) {
  if (OldLast - OldFirst == NewLast - NewFirst) {
    bool equal = true;
    for (int i = 0; equal && OldFirst + i < OldLast; ++i)
      equal = Old(OldFirst + i) == New(NewFirst + i);
    if (equal)
      return true;
  }
  // Texts of different lengths differ.
  const auto length = [](int First, int Last, const auto& Lines) {
    size_t n = 0;
    for (int i = First; i < Last; ++i)
      n += Lines(i).size() + 2;
    return n;
  };
  if (length(OldFirst, OldLast, Old) != length(NewFirst, NewLast, New))
    return false;
  // Both texts as one stream of characters each, compared as they go.
  static const std::string Break = "\r\n";
  struct TCursor {
    int Line;
    std::string_view Text = {};
    bool Open = false;
    size_t Pos = 0;
    bool InBreak = false;
  };
  TCursor a{OldFirst};
  TCursor b{NewFirst};
  const auto next = [](TCursor& c, int Last, const auto& Lines, char& Ch) {
    while (c.Line < Last) {
      if (!c.Open) {
        c.Text = c.InBreak ? std::string_view(Break) : std::string_view(Lines(c.Line));
        c.Open = true;
      }
      if (c.Pos < c.Text.size()) {
        Ch = c.Text[c.Pos++];
        return true;
      }
      c.Pos = 0;
      c.Open = false;
      if (c.InBreak)
        ++c.Line;
      c.InBreak = !c.InBreak;
    }
    return false;
  };
  while (true) {
    char x = 0;
    char y = 0;
    const bool more = next(a, OldLast, Old, x);
    if (more != next(b, NewLast, New, y))
      return false;
    if (!more)
      return true;
    if (x != y)
      return false;
  }
}
