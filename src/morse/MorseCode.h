#pragma once
// The table of Morse signs, keyed by OEM (code page 866) character codes.

// The sign of a character as dots and dashes (".-"), or nullptr for a character that is not
// keyed. Small letters key as their capitals, Ё as Е.
const char* MorseSign(unsigned char Oem);

// Whether the keyer sends the byte as a character; every other byte is a word gap. A run of such
// bytes is what the keyer sends as one group.
inline bool IsKeyedSymbol(unsigned char Oem) {
  return MorseSign(Oem) != nullptr;
}
