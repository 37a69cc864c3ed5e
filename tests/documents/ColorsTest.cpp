/*
 * Checks the colour arithmetic and the choice of colours for a radiogram's text against tables of
 * expected values. Brightness decides whether a colour counts as light, and that decides which way
 * its contrast shade moves, so a shade case carries all three results. The symbol cases send one
 * character at a time through the colour choice with a palette of six different numbers. The last
 * test pins the pixel place of the dividing line, including products too large for an int.
 */
#include "Colors.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One colour with its three expected results. A light colour's shade is 120 lower in each
// component and a dark one's 120 higher, clamped to 0..255: grey 177 gives 57 (0x39), while grey
// 176 would give 296 and so becomes white.
struct TShadeCase {
  const char* What;
  TColor Color;
  int Brightness;
  bool Light;
  TColor Shade;
};

// The threshold cases need every step in extended precision: 15858440 sums to 177 exactly in
// decimal, yet comes out just below it.
const TShadeCase ShadeCases[] = {
    {"black text", clBlack, 0, false, 7895160},
    {"blue command line", clBlue, 28, false, 16742520},
    {"white", clWhite, 255, true, 8882055},
    {"grey 176", 0xB0B0B0, 176, false, clWhite},
    {"grey 177", 11645361, 177, true, 0x393939},
    {"red 8, green 251, blue 241", 15858440, 176, false, 0xFFFF80},
    {"window-text system colour", clWindowText, -3601, false, 30848},
};

TEST(Colors, BrightnessLightnessAndShadeOfEachCase) {
  for (const auto& c : ShadeCases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(Brightness(c.Color), c.Brightness);
    EXPECT_EQ(IsLight(c.Color), c.Light);
    EXPECT_EQ(ContrastShade(c.Color), c.Shade);
  }
}

TEST(Colors, BuiltInColoursCarryTheirShades) {
  const TRadiogramColors colors;
  EXPECT_EQ(colors.ColorOfLatinText, ContrastShade(colors.ColorOfSimpleText));
  EXPECT_EQ(colors.ColorOfCommandWord, ContrastShade(colors.ColorOfCommandLine));
}

TEST(Colors, ComponentsOfRgbAndSystemColours) {
  EXPECT_EQ(RedOf(0x123456), 0x56);
  EXPECT_EQ(GreenOf(0x123456), 0x34);
  EXPECT_EQ(BlueOf(0x123456), 0x12);
  EXPECT_EQ(RedOf(clWindowText), 8);
  EXPECT_EQ(GreenOf(clWindowText), 0);
  // Blue keeps its sign instead of being masked to a byte: clWindowText is 0x80000008, or
  // -2147483640 as an int, and dividing by 65536 gives -32767.99, cut toward zero. Rounding down
  // would give -32768.
  EXPECT_EQ(BlueOf(clWindowText), -32767);
}

TEST(Colors, ShiftClampsEachComponent) {
  EXPECT_EQ(ClampComponent(-1), 0);
  EXPECT_EQ(ClampComponent(256), 255);
  EXPECT_EQ(ClampComponent(17), 17);
  EXPECT_EQ(ComposeColor(300, -5, 128), 128 * 65536 + 255);
  EXPECT_EQ(ShiftColor(0x10F080, 20), ComposeColor(0x80 + 20, 0xF0 + 20, 0x10 + 20));
  // Blue is 0x10, so 16 - 20 clamps to 0 while red and green still move by the full 20.
  EXPECT_EQ(ShiftColor(0x10F080, -20), ComposeColor(0x80 - 20, 0xF0 - 20, 0));
}

// Distinct colours so that every outcome names its source.
TRadiogramColors TestColors() {
  TRadiogramColors c;
  c.ColorOfWorkSpace = 1;
  c.ColorOfSimpleText = 2;
  c.ColorOfLatinText = 3;
  c.ColorOfCaptionText = 4;
  c.ColorOfCommandLine = 5;
  c.ColorOfCommandWord = 6;
  return c;
}

struct TSymbolCase {
  const char* What;
  int Row;
  std::string Line;
  int Col; // counted from 1
  bool Selected;
  TColor Text;
  TColor Bk;
};

// Row 0 takes the caption colour even when it begins with //. Further down, // makes a command
// line, where a command word counts only from column 3: SPEED covers columns 3 to 7, and the y of
// speedy falls outside. Selection swaps text and background.
const TSymbolCase SymbolCases[] = {
    {"header Latin letter", 0, "abc", 1, false, 4, 1},
    {"header beginning with //", 0, "//SPEED", 4, false, 4, 1},
    {"ordinary Latin capital", 1, "xAy", 2, false, 3, 1},
    {"ordinary Latin small", 1, "xAy", 3, false, 3, 1},
    {"ordinary Cyrillic", 1, "x\x80y", 2, false, 2, 1},
    {"ordinary digit", 1, "x1y", 2, false, 2, 1},
    {"ordinary letter next to Z", 1, "[", 1, false, 2, 1},
    {"selected Latin letter", 1, "A", 1, true, 1, 3},
    {"selected Cyrillic", 1, "\x80", 1, true, 1, 2},
    {"selected header", 0, "A", 1, true, 1, 4},
    {"command line slashes", 2, "//SPEED 20", 1, false, 5, 1},
    {"SPEED first letter", 2, "//SPEED 20", 3, false, 6, 1},
    {"SPEED last letter", 2, "//SPEED 20", 7, false, 6, 1},
    {"after SPEED", 2, "//SPEED 20", 8, false, 5, 1},
    {"speedy in small letters", 2, "//speedy", 7, false, 6, 1},
    {"the y of speedy", 2, "//speedy", 8, false, 5, 1},
    {"SPEED not at column 3", 2, "// SPEED", 5, false, 5, 1},
    {"SPEED cut short", 2, "//SPEE", 4, false, 5, 1},
    {"FULLCONTROL first letter", 3, "//FULLCONTROL 1", 3, false, 6, 1},
    {"FULLCONTROL last letter", 3, "//FULLCONTROL 1", 13, false, 6, 1},
    {"FULLCONTROL's space", 3, "//FULLCONTROL 1", 14, false, 5, 1},
    {"FULLCONTROL's digit", 3, "//FULLCONTROL 1", 15, false, 5, 1},
    {"word later in the line", 3, "//X SPEED", 6, false, 5, 1},
    {"Latin letter of a command line", 3, "//abc", 3, false, 5, 1},
    {"selected command word", 3, "//SPEED", 3, true, 1, 6},
    {"single slash", 4, "/A", 2, false, 3, 1},
    {"slash then other", 4, "/xA", 1, false, 2, 1},
    {"line of one slash", 4, "/", 1, false, 2, 1},
};

TEST(Colors, SymbolColourOfEachCase) {
  const TRadiogramColors colors = TestColors();
  for (const auto& c : SymbolCases) {
    SCOPED_TRACE(c.What);
    // No palette entry is -1, so an output left unwritten fails the comparison.
    TColor text = -1;
    TColor bk = -1;
    RadiogramSymbolColor(colors, c.Line, c.Line[c.Col - 1], c.Row, c.Col, c.Selected, text, bk);
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(bk, c.Bk);
  }
}

TEST(Colors, DivideLineFollowsColumnAndScroll) {
  EXPECT_EQ(DevideLineX(8, 50, 0), 400);
  EXPECT_EQ(DevideLineX(8, 50, 35), 365);
  EXPECT_EQ(DevideLineX(8, 0, 0), 0);
  EXPECT_EQ(DevideLineX(8, -3, 0), -24);
  // 8 * INT_MAX doesn't fit an int, so the result must stop at the limit instead of wrapping
  // round.
  EXPECT_EQ(DevideLineX(8, INT_MAX, 0), INT_MAX);
  EXPECT_EQ(DevideLineX(8, INT_MIN, 0), INT_MIN);
}

} // namespace
