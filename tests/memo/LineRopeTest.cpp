// The shared line blocks against a plain list of lines: random replacements across block
// boundaries, with copies that must keep their own lines.
#include "LineRope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

std::vector<std::string> LinesOf(const TLineRope& R) {
  std::vector<std::string> lines;
  for (int i = 0; i < R.Count(); ++i)
    lines.emplace_back(R.Get(i));
  return lines;
}

std::string TextOf(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& s : Lines)
    text += s + "\r\n";
  return text;
}

TEST(LineRope, ReplacementsKeepTheLinesAndCopiesKeepTheirOwn) {
  std::mt19937 random(7);
  const auto between = [&](int Low, int High) {
    return std::uniform_int_distribution<int>(Low, High)(random);
  };
  TStrings lines;
  TLineRope rope;
  rope.Assign(lines);
  for (int step = 0; step < 400; ++step) {
    const TLineRope copy = rope;
    const std::vector<std::string> before = LinesOf(rope);
    // The lines change between a head and a tail of them, as the edits do.
    const int head = between(0, lines.Count());
    const int tail = between(0, lines.Count() - head);
    const int removed = lines.Count() - head - tail;
    if (removed > 0 && between(0, 1) == 0)
      lines.DeleteRange(head, between(1, removed));
    const int added = between(0, 3) == 0 ? between(0, 1500) : between(0, 3);
    std::vector<std::string> items;
    for (int i = 0; i < added; ++i)
      items.push_back(std::to_string(step) + "." + std::to_string(i) +
                      (between(0, 50) == 0 ? "\r\n" : ""));
    lines.InsertRange(head, items);
    rope.ReplaceMiddle(head, tail, lines);
    std::vector<std::string> expected;
    for (int i = 0; i < lines.Count(); ++i)
      expected.push_back(lines.Get(i));
    ASSERT_EQ(LinesOf(rope), expected) << "step " << step;
    ASSERT_EQ(rope.Text(), lines.GetText());
    ASSERT_EQ(LinesOf(copy), before) << "step " << step;
    ASSERT_EQ(rope.SameText(copy), lines.GetText() == TextOf(before));
    ASSERT_EQ(rope.HoldsLineBreak(),
              std::any_of(expected.begin(), expected.end(), [](const std::string& S) {
                return S.find("\r\n") != std::string::npos;
              }));
  }
}

// Blocks of short lines end at a limit of characters, and a longer line has a block of its own.
TEST(LineRope, LongLinesKeepTheirCharacters) {
  TStrings lines;
  for (const size_t length : {65535, 1, 65536, 0, 30000, 40000, 200000, 3})
    lines.Add(std::string(length, static_cast<char>('a' + lines.Count())));
  const auto expected = [&lines] {
    std::vector<std::string> all;
    for (int i = 0; i < lines.Count(); ++i)
      all.push_back(lines.Get(i));
    return all;
  };
  TLineRope rope;
  rope.Assign(lines);
  EXPECT_EQ(LinesOf(rope), expected());
  EXPECT_EQ(rope.Text(), lines.GetText());
  lines.Put(2, "x");
  lines.Insert(5, std::string(70000, 'y'));
  rope.ReplaceMiddle(2, 3, lines);
  EXPECT_EQ(LinesOf(rope), expected());
  EXPECT_EQ(rope.Text(), lines.GetText());
}

// Lines that differ can make the same text.
TEST(LineRope, SameTextComparesTheTextNotTheLines) {
  TStrings a;
  a.Add("ab");
  a.Add("cd");
  TStrings b;
  b.Add("ab\r\ncd");
  TLineRope x;
  x.Assign(a);
  TLineRope y;
  y.Assign(b);
  EXPECT_TRUE(x.SameText(y));
  EXPECT_TRUE(y.HoldsLineBreak());
  EXPECT_FALSE(x.HoldsLineBreak());
  b.Put(0, "ab\r\nce");
  y.Assign(b);
  EXPECT_FALSE(x.SameText(y));
}

} // namespace
