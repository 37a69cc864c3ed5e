#include "Colors.h"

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

TColor ContrastShade(TColor v) {
  return ShiftColor(v, IsLight(v) ? -120 : 120);
}

namespace {

char UpperLatin(char Ch) {
  return Ch >= 'a' && Ch <= 'z' ? static_cast<char>(Ch - 'a' + 'A') : Ch;
}

bool IsLatinLetter(char Ch) {
  return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z');
}

bool InCommandWord(const std::string& Line, int Col) {
  static const std::string Speed = "SPEED";
  static const std::string FullControl = "FULLCONTROL";
  for (const std::string* word : {&Speed, &FullControl})
    if (Col >= 3 && Col <= 2 + static_cast<int>(word->size()) && CommandWordAtStart(Line, *word))
      return true;
  return false;
}

} // namespace

bool CommandWordAtStart(const std::string& Line, const std::string& Word) {
  if (Line.size() < 2 + Word.size())
    return false;
  for (size_t i = 0; i < Word.size(); ++i)
    if (UpperLatin(Line[2 + i]) != Word[i])
      return false;
  return true;
}

bool IsCommandLine(const std::string& Line) {
  return Line.size() >= 2 && Line[0] == '/' && Line[1] == '/';
}

void RadiogramSymbolColor(const TRadiogramColors& Colors, const std::string& Line, char Ch, int Row,
                          int Col, bool Selected, TColor& TextColor, TColor& BkColor) {
  BkColor = Colors.ColorOfWorkSpace;
  TextColor = Colors.ColorOfSimpleText;
  if (Row == 0)
    TextColor = Colors.ColorOfCaptionText;
  else if (IsCommandLine(Line))
    TextColor = InCommandWord(Line, Col) ? Colors.ColorOfCommandWord : Colors.ColorOfCommandLine;
  else if (IsLatinLetter(Ch))
    TextColor = Colors.ColorOfLatinText;
  if (Selected)
    std::swap(TextColor, BkColor);
}

int DevideLineX(int SpaceWidth, int DevideLineLeft, int HorzOffset) {
  const int64_t x = static_cast<int64_t>(SpaceWidth) * DevideLineLeft - HorzOffset;
  return static_cast<int>(
      std::clamp<int64_t>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
