/*
 * Tests by position what kind of line a radiogram line is and which command word it starts with.
 */
#include "Radiogram.h"

namespace {

char UpperLatin(char Ch) {
  return Ch >= 'a' && Ch <= 'z' ? static_cast<char>(Ch - 'a' + 'A') : Ch;
}

} // namespace

bool IsHeaderLine(int Line) {
  return Line == HeaderLine;
}

bool IsCommandLine(const std::string& Line) {
  return Line.size() >= 2 && Line[0] == '/' && Line[1] == '/';
}

// Only Line is folded to capitals. What follows the word is not checked, so "//SPEEDY" matches
// SPEED.
bool CommandWordAtStart(const std::string& Line, const std::string& Word) {
  const size_t start = CommandWordColumn - 1;
  if (Line.size() < start + Word.size())
    return false;
  for (size_t i = 0; i < Word.size(); ++i)
    if (UpperLatin(Line[start + i]) != Word[i])
      return false;
  return true;
}
