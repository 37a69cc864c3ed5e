#include "KeyedSymbols.h"

#include <cstring>

bool IsKeyedSymbol(unsigned char Ch) {
  const bool latin = (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z');
  const bool digit = Ch >= '0' && Ch <= '9';
  // The Russian letters of code page 866: А..п, р..я, Ё and ё.
  const bool russian = (Ch >= 0x80 && Ch <= 0xAF) || (Ch >= 0xE0 && Ch <= 0xF1);
  const bool mark = Ch != 0 && std::strchr(".,?/=()\"':;-+@!", Ch) != nullptr;
  return latin || digit || russian || mark;
}
