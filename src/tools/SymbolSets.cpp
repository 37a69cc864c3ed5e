/*
 * Classifies OEM codes for selection in bulk: Latin letters and digits by their byte ranges,
 * Russian letters and keyed marks by way of the Unicode character.
 */
#include "SymbolSets.h"

#include "CodePages.h"

#include <QChar>

namespace {

bool IsRussianLetter(char16_t Ch) {
  // Ё and ё lie outside А to я in Unicode.
  return (Ch >= u'А' && Ch <= u'я') || Ch == u'Ё' || Ch == u'ё';
}

bool IsLatinLetter(unsigned char Oem) {
  return (Oem >= 'A' && Oem <= 'Z') || (Oem >= 'a' && Oem <= 'z');
}

bool IsDigit(unsigned char Oem) {
  return Oem >= '0' && Oem <= '9';
}

} // namespace

bool InSymbolSet(TSymbolSet Set, unsigned char Oem, const TIsKeyed& IsKeyed) {
  switch (Set) {
  case TSymbolSet::RussianLetters:
    return IsRussianLetter(OemCharToUnicode(Oem));
  case TSymbolSet::LatinLetters:
    return IsLatinLetter(Oem);
  case TSymbolSet::Digits:
    return IsDigit(Oem);
  case TSymbolSet::KeyedMarks:
    // IsKeyed is tested first, since calling an empty function object throws.
    return IsKeyed && IsKeyed(Oem) && !IsDigit(Oem) && !QChar(OemCharToUnicode(Oem)).isLetter();
  }
  return false;
}
