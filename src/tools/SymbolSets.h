#pragma once
// Sets of radiogram symbols (OEM codes) that the generator's check list can select or clear at
// once.
#include <functional>

enum class TSymbolSet { RussianLetters, LatinLetters, Digits, KeyedMarks };

// Whether a character keys as a Morse sign; given by the caller that knows the keyer.
using TIsKeyed = std::function<bool(unsigned char Oem)>;

// Whether the OEM code belongs to the set. The keyed marks are the keyed symbols that are
// neither letters nor digits; without IsKeyed there are none.
bool InSymbolSet(TSymbolSet Set, unsigned char Oem, const TIsKeyed& IsKeyed);
