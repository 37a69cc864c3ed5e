#pragma once
// Training radiograms to measure with: a red header, command lines, and rows of five-symbol
// groups of Cyrillic letters and digits with a few Latin letters, in the OEM code page.
#include <string>

// A radiogram of exactly Lines lines.
std::string RadiogramOfLines(int Lines);
// A radiogram of at least Bytes bytes, whole lines only.
std::string RadiogramOfBytes(size_t Bytes);
// The radiogram of Lines lines with its line at Index made Length characters long, of groups.
std::string RadiogramWithLongLine(int Lines, int Index, int Length);
// Count lines of four groups, with no break after the last.
std::string RadiogramPaste(int Count);
// The texts measured: radiograms of 1k, 10k and 100k lines and one of 20 MB (354k lines).
struct TRadiogramSize {
  const char* Name;
  std::string (*Make)();
};
constexpr int RadiogramSizeCount = 4;
extern const TRadiogramSize RadiogramSizes[RadiogramSizeCount];
// An ordinary text line near the middle of a radiogram of Lines lines, not a command line.
int MiddleTextLine(int Lines);
