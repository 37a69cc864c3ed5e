/*
 * Every colour change ends in Changed, which hands the object to OnChange if one is set.
 */
#include "SymColor.h"

TSymbolColor::TSymbolColor(TColor ADefaultTextColor, TColor ADefaultBackColor)
    : FBackColor(ADefaultBackColor), FTextColor(ADefaultTextColor),
      FDefaultTextColor(ADefaultTextColor), FDefaultBackColor(ADefaultBackColor) {}

void TSymbolColor::SetBackColor(TColor Value) {
  if (Value == FBackColor)
    return;
  // Returning to the default colour does not raise the flag again; only SetUseDefault(true) does.
  if (Value != FDefaultBackColor)
    FUseDefault = false;
  FBackColor = Value;
  Changed();
}

void TSymbolColor::SetTextColor(TColor Value) {
  if (Value == FTextColor)
    return;
  if (Value != FDefaultTextColor)
    FUseDefault = false;
  FTextColor = Value;
  Changed();
}

void TSymbolColor::SetUseDefault(bool Value) {
  FUseDefault = Value;
  // Clearing the flag keeps the current colours and notifies nobody.
  if (!Value)
    return;
  FBackColor = FDefaultBackColor;
  FTextColor = FDefaultTextColor;
  Changed();
}

void TSymbolColor::Assign(const TSymbolColor& Source) {
  // When both colours differ OnChange runs twice, first with the old text colour still in place.
  SetBackColor(Source.BackColor());
  SetTextColor(Source.TextColor());
}

void TSymbolColor::Changed() {
  if (OnChange)
    OnChange(this);
}
