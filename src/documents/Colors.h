#pragma once
// The colour functions of the radiogram display and the colouring rules of radiogram text, kept
// free of widgets so that the document window only binds them to its memo.
#include "Color.h"

#include <limits>
#include <string>

// The light/dark threshold is decided in 80-bit extended precision; any other format puts some
// colours on the other side of it, so refuse to build rather than colour differently.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Brightness needs long double in the 80-bit extended format (64-bit mantissa)");

int RedOf(TColor v);
int GreenOf(TColor v);
// Signed: a system colour gives a negative number.
int BlueOf(TColor v);
int Brightness(TColor v);
bool IsLight(TColor v);
int ClampComponent(int x);
TColor ComposeColor(int r, int g, int b);
TColor ShiftColor(TColor v, int d);
// The shade that stands out from a colour: a light colour darkened by 120 on each component, a
// dark one lightened by 120 (the Latin letters' and the command words' colours).
TColor ContrastShade(TColor v);

// The colours a radiogram's characters are painted with; the built-in ones to begin with.
struct TRadiogramColors {
  TColor ColorOfWorkSpace = clWhite;
  TColor ColorOfSimpleText = clBlack;
  TColor ColorOfLatinText = 0x787878; // the contrast shade of black
  TColor ColorOfCaptionText = clRed;
  TColor ColorOfCommandLine = clBlue;
  TColor ColorOfCommandWord = 0xFF7878; // the contrast shade of blue
};

// The colours of one character: Line is the text line Row (counted from 0) that holds it, Col
// its position in that line (counted from 1). TextColor and BkColor are replaced.
void RadiogramSymbolColor(const TRadiogramColors& Colors, const std::string& Line, char Ch, int Row,
                          int Col, bool Selected, TColor& TextColor, TColor& BkColor);

// The x of the divide line in the memo's client coordinates: after DevideLineLeft cells of
// SpaceWidth pixels, moved by the horizontal scroll offset. Huge columns give the largest x.
int DevideLineX(int SpaceWidth, int DevideLineLeft, int HorzOffset);
