#pragma once
// The check of a received radiogram against the sent one. Both are radiogram text (code page
// 866) as text lines; the header line and the command lines are left out, and a group is a run
// of the characters the keyer sends. Groups are aligned against groups first, at the cost of
// their symbols' edit distance, so a missed or an extra group costs that group alone; then the
// symbols inside each aligned pair.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TCheckOptions {
  // Ъ and Ь taken as one symbol, as in the older table that keys both alike.
  bool HardSignAsSoft = false;
  // The runs the generator frames its groups with (see FramingOf), in either text no group.
  std::vector<std::string> Framing = {};
};

// One group of a radiogram: its symbols as compared (see CompareSymbol), the text line that holds
// it (counted from 0) and the position of its first character in that line (counted from 1).
struct TTextGroup {
  std::string Symbols;
  int Row = 0;
  int Col = 1;
};

// The form in which two symbols are compared: case does not count (Morse has none), Ё is keyed
// as Е, and with the option Ъ as Ь.
unsigned char CompareSymbol(unsigned char Ch, const TCheckOptions& Options);

// The groups of the text lines after the header that are no command lines, framing runs left out.
std::vector<TTextGroup> RadiogramGroups(const std::vector<std::string>& Lines,
                                        const TCheckOptions& Options);
// The groups of one line (Row counted from 0), framing runs left out.
std::vector<TTextGroup> LineGroups(int Row, const std::string& Line, const TCheckOptions& Options);

// A mark in the received radiogram: Error on a wrong character, Extra on one that was not sent,
// Gap on the character right after a place where something sent is missing.
enum class TMarkKind { Error, Extra, Gap };
struct TCopyMark {
  int Row;
  int Col;
  TMarkKind Kind;
};

// How one sent symbol was copied. Wrong counts both the symbols taken for another one and the
// missed ones.
struct TSymbolTally {
  int Sent = 0;
  int Wrong = 0;
  int Missed = 0;
  // The symbols it was taken for, and how often.
  std::map<unsigned char, int> TakenFor;
};

struct TCopyCheckResult {
  int GroupsSent = 0;
  int GroupsReceived = 0;
  int GroupsCorrect = 0;
  // Sent groups copied with wrong, missing or extra symbols, or run together with a neighbour,
  // or split apart.
  int GroupsWithErrors = 0;
  int GroupsMissed = 0;
  int GroupsExtra = 0;
  int SymbolsSent = 0;
  int SymbolsWrong = 0;
  int SymbolsMissed = 0;
  int SymbolsExtra = 0;
  // The most sent symbols in a row copied right, with nothing extra among them: solid copy.
  int LongestRightRun = 0;
  // Indexed by the compared form of the sent symbol.
  std::array<TSymbolTally, 256> Symbols;
  // In the order of the received text, one per character.
  std::vector<TCopyMark> Marks;
  // The sent radiogram's size for a drill of the same shape: its symbols in groups of five, and
  // the five-symbol groups of its first line of groups.
  int SentTextVolume = 0;
  int SentGroupsInRow = 0;
  // The copy's first line looked like groups of the sent text, not like a header, and was checked
  // as groups.
  bool FirstLineAsGroups = false;

  // Wrong, missed and extra symbols over the symbols sent, in percent.
  double ErrorPercent() const;
};

// Told the share of the check done now and then, from 0 to 1; it may throw to end the check.
using TCheckProgress = std::function<void(double Share)>;

TCopyCheckResult CheckCopy(const std::vector<std::string>& SentLines,
                           const std::vector<std::string>& ReceivedLines,
                           const TCheckOptions& Options, const TCheckProgress& OnProgress = {});

// The sent symbols, those copied wrong most often first; equal counts by the larger share, then
// by code.
std::vector<unsigned char> SymbolsByErrors(const TCopyCheckResult& Result);
