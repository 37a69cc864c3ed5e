#include "Radiogram.h"

#include <cstdint>

namespace {

constexpr int GroupsInRow = 10;
constexpr int CommandEvery = 25;

// A fixed sequence, so that every editor and every run gets the same text.
class TRandom {
public:
  unsigned Next(unsigned Bound) {
    FState = FState * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned>(FState >> 33) % Bound;
  }

private:
  std::uint64_t FState = 20261222;
};

// OEM 866: 0x80-0x9F are the capital Cyrillic letters.
char Symbol(TRandom& Random) {
  const unsigned kind = Random.Next(20);
  if (kind < 12)
    return static_cast<char>(0x80 + Random.Next(32));
  if (kind < 19)
    return static_cast<char>('0' + Random.Next(10));
  return static_cast<char>('A' + Random.Next(26));
}

std::string Header() {
  // "РАДИОГРАММА № 17": the header line in OEM bytes.
  return "\x90\x80\x84\x88\x8E\x83\x90\x80\x8C\x8C\x80 \xFC 17 22.12 \x83\x90 5000";
}

bool IsCommandRow(int Index) {
  return Index % CommandEvery == 0;
}

bool HasLatin(const std::string& Row) {
  for (const char c : Row)
    if (c >= 'A' && c <= 'Z')
      return true;
  return false;
}

// Every text row holds a Latin letter, as most rows of such a radiogram do: an editor colours a
// row with a coloured symbol at another cost than a plain one, so the rows typed into at every
// size must be alike.
std::string Row(TRandom& Random, int Index) {
  if (IsCommandRow(Index))
    return Index % (2 * CommandEvery) == 0 ? "//SPEED 12" : "//FULLCONTROL \x8F\x80\x93\x87\x80";
  std::string row;
  for (int g = 0; g < GroupsInRow; ++g) {
    if (g > 0)
      row += ' ';
    for (int s = 0; s < 5; ++s)
      row += Symbol(Random);
  }
  if (!HasLatin(row))
    row[Random.Next(GroupsInRow) * 6 + Random.Next(5)] = static_cast<char>('A' + Random.Next(26));
  return row;
}

} // namespace

std::string RadiogramOfLines(int Lines) {
  TRandom random;
  std::string text = Header();
  for (int i = 1; i < Lines; ++i)
    text += "\r\n" + Row(random, i);
  return text;
}

std::string RadiogramOfBytes(size_t Bytes) {
  TRandom random;
  std::string text = Header();
  for (int i = 1; text.size() < Bytes; ++i)
    text += "\r\n" + Row(random, i);
  return text;
}

std::string RadiogramWithLongLine(int Lines, int Index, int Length) {
  TRandom random;
  std::string text = Header();
  for (int i = 1; i < Lines; ++i) {
    std::string row = Row(random, i);
    while (i == Index && row.size() < static_cast<size_t>(Length))
      row += ' ' + Row(random, i + 1);
    if (i == Index)
      row.resize(static_cast<size_t>(Length));
    text += "\r\n" + row;
  }
  return text;
}

std::string RadiogramPaste(int Count) {
  TRandom random;
  std::string text;
  for (int i = 0; i < Count; ++i)
    text += (i > 0 ? "\r\n" : "") + Row(random, 1).substr(0, 23);
  return text;
}

const TRadiogramSize RadiogramSizes[RadiogramSizeCount] = {
    {"1k", [] { return RadiogramOfLines(1000); }},
    {"10k", [] { return RadiogramOfLines(10000); }},
    {"100k", [] { return RadiogramOfLines(100000); }},
    {"354k", [] { return RadiogramOfBytes(20u << 20); }},
};

int MiddleTextLine(int Lines) {
  const int line = Lines / 2;
  return IsCommandRow(line) ? line + 1 : line;
}
