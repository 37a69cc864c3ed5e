#pragma once
// The drawing and measuring surface of the memo and the document window. Text bytes are OEM
// radiogram bytes, shown as an OEM screen font shows them.
#include "Color.h"
#include "Font.h"
#include "Types.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;

class TCanvas : public TObject {
public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The font everything is measured and drawn in; a change re-measures.
  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  // Counts the font's changes, so that widths measured before can be known as stale.
  uint64_t FontChangeCount() const { return FFontChangeCount; }

  // Width of a string and of a one-character string.
  virtual int TextWidth(const std::string& S) = 0;
  virtual int CharWidth(unsigned char Ch) = 0;
  virtual int TextHeight(const std::string& S) = 0;

  // Drawing goes to the painter the canvas is bound to; without one nothing is drawn.
  void BindPainter(QPainter* Painter);
  QPainter* Painter() const { return FPainter; }
  void FillRect(const TRect& R, TColor Color);
  // One character as an opaque cell of its advance width and the font's height, clipped to Clip.
  void DrawChar(int X, int Y, unsigned char Ch, const TRect& Clip, TColor TextColor,
                TColor BackColor);
  struct TCell {
    unsigned char Ch;
    TColor TextColor;
    TColor BackColor;
  };
  // Cells side by side from X, within Clip pixel for pixel as DrawChar draws them one after
  // another, but mostly copied from cells drawn before.
  void DrawCells(int X, int Y, const std::vector<TCell>& Cells, const TRect& Clip);
  TColor PenColor() const { return FPenColor; }
  void SetPenColor(TColor Color) { FPenColor = Color; }
  int PenWidth() const { return FPenWidth; }
  void SetPenWidth(int Width) { FPenWidth = Width; }
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  // The painter's clip rectangle; empty when the canvas is not bound.
  TRect ClipRect() const;

protected:
  // Subclasses re-measure here; a bound painter takes the new font.
  virtual void FontChanged() = 0;
  // The font glyphs are drawn with.
  virtual QFont DrawFont() const = 0;
  virtual int Ascent() const = 0;

private:
  // The glyphs of a character in the draw font, shaped once per font: shaping a single character
  // costs more than drawing it.
  struct TGlyphs {
    bool Made = false;
    QList<QGlyphRun> Runs;
    qreal Ascent = 0;
    // Known once asked for: whether the glyph inks only its cell and the cells after it, and
    // how many pixels past its cell's right edge.
    bool InkKnown = false;
    bool InkFromCellOn = false;
    int InkPastRight = 0;
  };
  const TGlyphs& GlyphsOf(unsigned char Ch);
  void PaintCell(QPainter& Painter, int X, int Y, unsigned char Ch, TColor TextColor,
                 TColor BackColor);
  const TGlyphs& InkOf(unsigned char Ch);
  bool Copyable(unsigned char Ch, int X, int RowEnd);
  const QImage& CellImage(const TCell& Cell);
  void ComposeRow(const std::vector<TCell>& Cells, size_t First, size_t End, int Height);

  // Cells drawn before, by text and back colour; a row has few colours, so the last pair looked
  // up is kept at hand.
  using TColorPair = std::pair<TColor, TColor>;
  using TCellImages = std::array<QImage, 256>;
  std::map<TColorPair, TCellImages> FCellImages;
  TColorPair FLastPair{};
  TCellImages* FLastCells = nullptr;
  QImage FRowImage;

  TFont FFont;
  uint64_t FFontChangeCount = 0;
  std::array<TGlyphs, 256> FGlyphs;
  QPainter* FPainter = nullptr;
  TColor FPenColor = clBlack;
  int FPenWidth = 1;
  TPoint FPenPos;
};

// Measures with the font as Qt draws it. Advances of single characters are cached per font, since
// the memo measures every character of every row on each relayout.
class TQtCanvas : public TCanvas {
public:
  TQtCanvas();
  int TextWidth(const std::string& S) override;
  int CharWidth(unsigned char Ch) override;
  int TextHeight(const std::string& S) override;

protected:
  void FontChanged() override;
  QFont DrawFont() const override { return FQFont; }
  int Ascent() const override { return FMetrics.ascent(); }

private:
  void MeasureCellHeight();

  QFont FQFont;
  QFontMetrics FMetrics;
  int FCellHeight = 0;
  std::array<int, 256> FAdvance{};
};

// Every character is CellWidth x CellHeight pixels whatever the font: pixel positions are exact.
class TFixedPitchCanvas : public TCanvas {
public:
  explicit TFixedPitchCanvas(int CellWidth = 8, int CellHeight = 16);
  int TextWidth(const std::string& S) override;
  int CharWidth(unsigned char Ch) override;
  int TextHeight(const std::string& S) override;

protected:
  void FontChanged() override {}
  QFont DrawFont() const override;
  int Ascent() const override;

private:
  int FCellWidth;
  int FCellHeight;
};
