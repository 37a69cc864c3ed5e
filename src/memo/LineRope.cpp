#include "LineRope.h"

#include <algorithm>

namespace {

// Small enough to copy at every keystroke, large enough that a copy of the whole text is short.
constexpr size_t BlockLines = 256;
// The characters of a block of short lines, so that a line's end takes two bytes.
constexpr size_t BlockChars = 65535;

const std::string LineBreak = "\r\n";

} // namespace

int TLineRope::BlockOf(int Index) const {
  const int b = FLastBlock;
  if (b + 1 < static_cast<int>(FStarts.size()) && FStarts[b] <= Index && Index < FStarts[b + 1])
    return b;
  FLastBlock = static_cast<int>(std::upper_bound(FStarts.begin(), FStarts.end() - 1, Index) -
                                FStarts.begin()) -
               1;
  return FLastBlock;
}

std::string_view TLineRope::TBlock::Line(int Index) const {
  if (Ends.empty())
    return Chars;
  const size_t start = Index > 0 ? Ends[static_cast<size_t>(Index) - 1] : 0;
  return std::string_view(Chars).substr(start, Ends[static_cast<size_t>(Index)] - start);
}

std::string_view TLineRope::Get(int Index) const {
  const int b = BlockOf(Index);
  return FBlocks[static_cast<size_t>(b)]->Line(Index - FStarts[b]);
}

void TLineRope::AddBlocks(std::vector<TBlockPtr>& Blocks,
                          const std::vector<std::string_view>& Lines) {
  for (size_t first = 0; first < Lines.size();) {
    TBlock block;
    const bool longLine = Lines[first].size() > BlockChars;
    size_t last = first + 1;
    size_t size = Lines[first].size();
    while (!longLine && last < Lines.size() && last - first < BlockLines &&
           size + Lines[last].size() <= BlockChars)
      size += Lines[last++].size();
    block.Chars.reserve(size);
    if (!longLine)
      block.Ends.reserve(last - first);
    for (size_t i = first; i < last; ++i) {
      block.Chars += Lines[i];
      if (!longLine)
        block.Ends.push_back(static_cast<uint16_t>(block.Chars.size()));
      block.HoldsLineBreak = block.HoldsLineBreak || Lines[i].find(LineBreak) != std::string::npos;
    }
    Blocks.push_back(TBlockPtr::Make(std::move(block)));
    first = last;
  }
}

void TLineRope::Restart() {
  FLastBlock = 0;
  FStarts.assign(1, 0);
  for (const TBlockPtr& block : FBlocks)
    FStarts.push_back(FStarts.back() + block->Count());
}

void TLineRope::Assign(const TStrings& Lines) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<size_t>(Lines.Count()));
  for (int i = 0; i < Lines.Count(); ++i)
    lines.emplace_back(Lines.Get(i));
  FBlocks.clear();
  AddBlocks(FBlocks, lines);
  Restart();
}

// The blocks that hold the replaced lines, or that the new lines go between, are made anew with
// their other lines; the blocks before and after are kept, and hold the lines taken from the
// old blocks until the new ones are made.
void TLineRope::ReplaceMiddle(int Head, int Tail, const TStrings& Lines) {
  const int count = Count();
  const int end = count - Tail;
  int first = 0;
  int last = -1;
  if (count > 0) {
    first = BlockOf(std::min(Head, count - 1));
    last = end > Head ? BlockOf(end - 1) : first;
  }
  std::vector<std::string_view> lines;
  const int blocksStart = count > 0 ? FStarts[first] : 0;
  const int blocksEnd = count > 0 ? FStarts[last + 1] : 0;
  lines.reserve(static_cast<size_t>(blocksEnd - blocksStart + Lines.Count() - Head - Tail));
  for (int i = blocksStart; i < Head; ++i)
    lines.push_back(Get(i));
  for (int i = Head; i < Lines.Count() - Tail; ++i)
    lines.emplace_back(Lines.Get(i));
  for (int i = end; i < blocksEnd; ++i)
    lines.push_back(Get(i));
  std::vector<TBlockPtr> blocks(FBlocks.begin(), FBlocks.begin() + first);
  AddBlocks(blocks, lines);
  if (count > 0)
    blocks.insert(blocks.end(), FBlocks.begin() + last + 1, FBlocks.end());
  FBlocks = std::move(blocks);
  Restart();
}

std::string TLineRope::Text() const {
  size_t size = 0;
  for (const TBlockPtr& block : FBlocks)
    size += block->Chars.size() + 2 * static_cast<size_t>(block->Count());
  std::string text;
  text.reserve(size);
  for (const TBlockPtr& block : FBlocks)
    for (int i = 0; i < block->Count(); ++i) {
      text += block->Line(i);
      text += LineBreak;
    }
  return text;
}

// Blocks both share hold the same lines: only the lines between the shared blocks at the start
// and those at the end are compared.
bool TLineRope::SameText(const TLineRope& Other) const {
  size_t front = 0;
  while (front < FBlocks.size() && front < Other.FBlocks.size() &&
         FBlocks[front] == Other.FBlocks[front])
    ++front;
  size_t back = 0;
  while (back < FBlocks.size() - front && back < Other.FBlocks.size() - front &&
         FBlocks[FBlocks.size() - 1 - back] == Other.FBlocks[Other.FBlocks.size() - 1 - back])
    ++back;
  const int first = FStarts[front];
  const int last = FStarts[FBlocks.size() - back];
  const int otherFirst = Other.FStarts[front];
  const int otherLast = Other.FStarts[Other.FBlocks.size() - back];
  const auto mine = [this](int I) { return Get(I); };
  const auto theirs = [&Other](int I) { return Other.Get(I); };
  return SameLinesText(first, last, mine, otherFirst, otherLast, theirs);
}

bool TLineRope::HoldsLineBreak() const {
  return std::any_of(FBlocks.begin(), FBlocks.end(),
                     [](const TBlockPtr& Block) { return Block->HoldsLineBreak; });
}
