/*
 * Splits and composes colours held as blue * 65536 + green * 256 + red, and chooses text and
 * background for one radiogram character. ContrastShade rests on the brightness threshold, and
 * RadiogramSymbolColor rests on the line rules of Radiogram.h. The functions keep no changing
 * state, so they can be called in any order.
 */
#include "Colors.h"

#include "Radiogram.h"

#include <algorithm>
#include <cstdint>

int RedOf(TColor v) {
  return v & 255;
}

int GreenOf(TColor v) {
  return (v & 65535) / 256;
}

int BlueOf(TColor v) {
  return v / 65536;
}

int Brightness(TColor v) {
  const long double b = BlueOf(v);
  const long double g = GreenOf(v);
  const long double r = RedOf(v);
  // Each product and sum is rounded to extended precision in exactly this order: a colour whose
  // exact weighted sum is 177 may come out just below it and count as dark.
  const long double sum = (b * 0.11L + g * 0.59L) + r * 0.30L;
  return static_cast<int>(sum);
}

bool IsLight(TColor v) {
  return Brightness(v) > 176;
}

int ClampComponent(int x) {
  return x < 0 ? 0 : (x > 255 ? 255 : x);
}

TColor ComposeColor(int r, int g, int b) {
  return ClampComponent(b) * 65536 + ClampComponent(g) * 256 + ClampComponent(r);
}

TColor ShiftColor(TColor v, int d) {
  return ComposeColor(RedOf(v) + d, GreenOf(v) + d, BlueOf(v) + d);
}

// For 0xFF0000 the brightness is 28, so 120 is added to each component: blue is cut to 255, and
// green and red become 120, giving 0xFF7878.
TColor ContrastShade(TColor v) {
  return ShiftColor(v, IsLight(v) ? -120 : 120);
}

namespace {

bool IsLatinLetter(char Ch) {
  return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z');
}

// In "//SPEED 5" the columns 3 to 7 belong to the word; the slashes and the 5 do not.
bool InCommandWord(const std::string& Line, int Col) {
  static const std::string Speed = "SPEED";
  static const std::string FullControl = "FULLCONTROL";
  for (const std::string* word : {&Speed, &FullControl})
    if (Col >= CommandWordColumn && Col < CommandWordColumn + static_cast<int>(word->size()) &&
        CommandWordAtStart(Line, *word))
      return true;
  return false;
}

} // namespace

void RadiogramSymbolColor(const TRadiogramColors& Colors, const std::string& Line, char Ch, int Row,
                          int Col, bool Selected, TColor& TextColor, TColor& BkColor) {
  BkColor = Colors.ColorOfWorkSpace;
  TextColor = Colors.ColorOfSimpleText;
  if (IsHeaderLine(Row))
    TextColor = Colors.ColorOfCaptionText;
  else if (IsCommandLine(Line))
    TextColor = InCommandWord(Line, Col) ? Colors.ColorOfCommandWord : Colors.ColorOfCommandLine;
  else if (IsLatinLetter(Ch))
    TextColor = Colors.ColorOfLatinText;
  if (Selected)
    std::swap(TextColor, BkColor);
}

int DevideLineX(int SpaceWidth, int DevideLineLeft, int HorzOffset) {
  // The product is formed in 64 bits, as it may not fit an int. 8 pixels * 70 cells - 100 scrolled
  // gives 460.
  const int64_t x = static_cast<int64_t>(SpaceWidth) * DevideLineLeft - HorzOffset;
  return static_cast<int>(
      std::clamp<int64_t>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
