#pragma once
// A pair of a text colour and a background colour with a use-default flag.
#include "Color.h"
#include "Types.h"

class TSymbolColor : public TObject {
public:
  TSymbolColor(TColor ADefaultTextColor, TColor ADefaultBackColor);
  TSymbolColor(const TSymbolColor&) = delete;
  TSymbolColor& operator=(const TSymbolColor&) = delete;

  TColor BackColor() const { return FBackColor; }
  void SetBackColor(TColor Value);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);
  bool UseDefault() const { return FUseDefault; }
  void SetUseDefault(bool Value);
  TColor DefaultTextColor() const { return FDefaultTextColor; }
  TColor DefaultBackColor() const { return FDefaultBackColor; }

  // Copies both colours through their writers; the use-default flag is not copied.
  void Assign(const TSymbolColor& Source);

  TNotifyEvent OnChange;

protected:
  virtual void Changed();

private:
  TColor FBackColor;
  TColor FTextColor;
  bool FUseDefault = true;
  const TColor FDefaultTextColor;
  const TColor FDefaultBackColor;
};
