#pragma once
// The symbol table shared by the generator and the analyser, and the number rules of its
// weights. Plain data and functions: no widget is needed to use or test them.
//
// Outside the tool window, a caller that wants the generator to use a table of its own builds a
// TGenerateAnalizeData and hands it to TDialogAutomation::SetGenerateData
// (Unit_DialogAutomation.h), which replaces GenerateData, sets the check boxes and refills the
// weight grid.
#include <array>
#include <cstdint>
#include <string>

// One character of radiogram text (an OEM code) in a symbol table.
struct TSymbolEntry {
  bool IsDivider = false;  // analyser: the character separates groups
  bool IsSelected = false; // generator: takes part; analyser: occurs and is no divider
  int32_t Count = 0;       // analyser: occurrences in the text
  double Weight = 0;       // share in percent
};

// A plain record, copied by value as a whole.
struct TGenerateAnalizeData {
  std::string Text;          // the analysed selection, lines joined by CR LF
  int32_t TextLength = 0;    // the selection's length as the memo reports it
  int32_t SymbolCount = 0;   // analyser: characters that are no dividers; generator: volume x 5
  int32_t RowGroupCount = 0; // five-symbol groups in the first line of the analysed text
  std::array<TSymbolEntry, 256> Symbols{};
};

// The generator's table, edited on the weights page, and the analyser's results. Both are empty
// at start and live until the program ends.
extern TGenerateAnalizeData GenerateData;
extern TGenerateAnalizeData AnalizeData;

// The nearest integer, an exact half going to the even neighbour (100.5 gives 100).
int64_t RoundHalfEven(double Value);

// A weight as text: general form, at most 15 significant digits, trailing zeros dropped, a
// comma as decimal separator (100 / 3 gives "33,3333333333333", 12.5 gives "12,5").
std::string WeightToStr(double Weight);

// Reads S as a decimal number with a comma as separator; an empty text or one that is not a
// number gives Min, a value below Min gives Min and one above Max gives Max.
double StrToWeight(const std::string& S, double Min, double Max);

// The sum of the selected weights, added in code order, and what the volume gauge shows.
struct TVolume {
  double Sum = 0;
  int64_t Percent = 0; // Sum rounded half to even
  bool Over() const { return Percent > 100; }
  // By how much the sum exceeds 100, rounded the same way.
  int64_t Excess() const { return RoundHalfEven(Sum - 100); }
};
TVolume SelectedVolume(const TGenerateAnalizeData& Data);

// Every selected entry gets 100 / n, n the number of selected entries; nothing changes without
// any. True when something changed.
bool EqualiseWeights(TGenerateAnalizeData& Data);

// Clears the selection, counts and weights of every entry; the dividers stay.
void ResetSymbols(TGenerateAnalizeData& Data);

// Keeps only the digits and commas of a weight text, in order.
std::string WeightDigits(const std::string& Text);
