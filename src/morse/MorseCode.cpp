/*
 * Turns a character code into its Morse sign by a plain array lookup. The readable table is in
 * UTF-8 and lists capitals; on the first request it is converted once into an array of 256
 * pointers indexed by OEM code, which later requests only read. Codes without a table entry stay
 * null there, and IsKeyedSymbol relies on that null to tell a gap from a character.
 */
#include "MorseCode.h"

#include "CodePages.h"

#include <QString>

#include <array>

namespace {

struct TSignEntry {
  // UTF-8 text and not a single char, as a Cyrillic letter takes two bytes in it.
  const char* Utf8Character;
  const char* Sign;
};

// The one table of signs. Letters stand in their capitals; the small ones share their sign.
// Punctuation follows the Russian training table (a full stop of six dots, the comma .-.-.-).
constexpr TSignEntry SignTable[] = {
    {"А", ".-"},     {"Б", "-..."},   {"В", ".--"},     {"Г", "--."},    {"Д", "-.."},
    {"Е", "."},      {"Ё", "."},      {"Ж", "...-"},    {"З", "--.."},   {"И", ".."},
    {"Й", ".---"},   {"К", "-.-"},    {"Л", ".-.."},    {"М", "--"},     {"Н", "-."},
    {"О", "---"},    {"П", ".--."},   {"Р", ".-."},     {"С", "..."},    {"Т", "-"},
    {"У", "..-"},    {"Ф", "..-."},   {"Х", "...."},    {"Ц", "-.-."},   {"Ч", "---."},
    {"Ш", "----"},   {"Щ", "--.-"},   {"Ъ", "--.--"},   {"Ы", "-.--"},   {"Ь", "-..-"},
    {"Э", "..-.."},  {"Ю", "..--"},   {"Я", ".-.-"},

    {"A", ".-"},     {"B", "-..."},   {"C", "-.-."},    {"D", "-.."},    {"E", "."},
    {"F", "..-."},   {"G", "--."},    {"H", "...."},    {"I", ".."},     {"J", ".---"},
    {"K", "-.-"},    {"L", ".-.."},   {"M", "--"},      {"N", "-."},     {"O", "---"},
    {"P", ".--."},   {"Q", "--.-"},   {"R", ".-."},     {"S", "..."},    {"T", "-"},
    {"U", "..-"},    {"V", "...-"},   {"W", ".--"},     {"X", "-..-"},   {"Y", "-.--"},
    {"Z", "--.."},

    {"1", ".----"},  {"2", "..---"},  {"3", "...--"},   {"4", "....-"},  {"5", "....."},
    {"6", "-...."},  {"7", "--..."},  {"8", "---.."},   {"9", "----."},  {"0", "-----"},

    {".", "......"}, {",", ".-.-.-"}, {"?", "..--.."},  {"/", "-..-."},  {"=", "-...-"},
    {"(", "-.--.-"}, {")", "-.--.-"}, {"\"", ".-..-."}, {"'", ".----."}, {":", "---..."},
    {";", "-.-.-."}, {"-", "-....-"}, {"+", ".-.-."},   {"@", ".--.-."}, {"!", "--..--"},
};

using TSignsByCode = std::array<const char*, 256>;

TSignsByCode BuildSignsByCode() {
  // The braces set every pointer to null, which is the answer for a code that no entry fills.
  TSignsByCode signs{};
  for (const TSignEntry& entry : SignTable) {
    const QString character = QString::fromUtf8(entry.Utf8Character);
    // For example, "А" is one UTF-16 unit, U+0410, and lands at its code page 866 place, 0x80; its
    // small letter goes to 0xA0 below.
    signs[UnicodeToOemChar(character.at(0).unicode())] = entry.Sign;
    const QString small = character.toLower();
    // Digits and punctuation have no small form, so they are stored once.
    if (small != character)
      signs[UnicodeToOemChar(small.at(0).unicode())] = entry.Sign;
  }
  return signs;
}

} // namespace

const char* MorseSign(unsigned char Oem) {
  // Built on the first call and kept; the language makes this initialization happen once even with
  // several threads calling.
  static const TSignsByCode signs = BuildSignsByCode();
  return signs[Oem];
}
