#include "Canvas.h"

#include <algorithm>
#include <cstring>

#include "CodePages.h"

#include <QPainter>
#include <QTextLayout>

TCanvas::TCanvas() {
  FFont.OnChange = [this](TObject*) {
    ++FFontChangeCount;
    FontChanged();
    FGlyphs = {};
    FCellImages.clear();
    FLastCells = nullptr;
    if (FPainter != nullptr)
      FPainter->setFont(DrawFont());
  };
}

TCanvas::~TCanvas() = default;

void TCanvas::BindPainter(QPainter* Painter) {
  FPainter = Painter;
  if (FPainter != nullptr)
    FPainter->setFont(DrawFont());
}

void TCanvas::FillRect(const TRect& R, TColor Color) {
  if (FPainter != nullptr && !R.IsEmpty())
    FPainter->fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), ToQColor(Color));
}

void TCanvas::DrawChar(int X, int Y, unsigned char Ch, const TRect& Clip, TColor TextColor,
                       TColor BackColor) {
  if (FPainter == nullptr)
    return;
  const QRect cell(X, Y, CharWidth(Ch), TextHeight("W"));
  const QRect clip = cell.intersected(QRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height()));
  if (clip.isEmpty())
    return;
  const bool partial = clip != cell;
  if (partial) {
    FPainter->save();
    FPainter->setClipRect(clip, Qt::IntersectClip);
  }
  PaintCell(*FPainter, X, Y, Ch, TextColor, BackColor);
  if (partial)
    FPainter->restore();
}

void TCanvas::PaintCell(QPainter& Painter, int X, int Y, unsigned char Ch, TColor TextColor,
                        TColor BackColor) {
  Painter.fillRect(QRect(X, Y, CharWidth(Ch), TextHeight("W")), ToQColor(BackColor));
  if (Ch != ' ') {
    Painter.setPen(ToQColor(TextColor));
    const TGlyphs& glyphs = GlyphsOf(Ch);
    const QPointF origin(X, Y + Ascent() - glyphs.Ascent);
    for (const QGlyphRun& run : glyphs.Runs)
      Painter.drawGlyphRun(origin, run);
  }
}

// Drawing a glyph costs far more than copying its pixels. Every cell paints its whole
// background, so a glyph's ink over the cells after it is painted away: a copied cell needs only
// what the glyph drew inside it. Ink beyond the row's end stays, so the cells whose ink reaches
// there are drawn glyph by glyph after the copy.
void TCanvas::DrawCells(int X, int Y, const std::vector<TCell>& Cells, const TRect& Clip) {
  if (FPainter == nullptr || Cells.empty())
    return;
  // Cells wholly beside the clip draw nothing, glyph by glyph either; a long line has many.
  size_t first = 0;
  int firstX = X;
  while (first < Cells.size() && firstX + CharWidth(Cells[first].Ch) <= Clip.Left)
    firstX += CharWidth(Cells[first++].Ch);
  size_t end = first;
  int endX = firstX;
  while (end < Cells.size() && endX < Clip.Right)
    endX += CharWidth(Cells[end++].Ch);
  int rowEnd = endX;
  for (size_t i = end; i < Cells.size(); ++i)
    rowEnd += CharWidth(Cells[i].Ch);

  size_t copied = first;
  int x = firstX;
  for (; copied < end && Copyable(Cells[copied].Ch, x, rowEnd); ++copied)
    x += CharWidth(Cells[copied].Ch);
  const int height = TextHeight("W");
  const QRect shown = QRect(firstX, Y, x - firstX, height)
                          .intersected(QRect(Clip.Left, Clip.Top, Clip.Width(), Clip.Height()));
  if (!shown.isEmpty()) {
    ComposeRow(Cells, first, copied, height);
    FPainter->drawImage(shown.topLeft(), FRowImage, shown.translated(-firstX, -Y));
  }
  for (size_t i = copied; i < end; ++i) {
    DrawChar(x, Y, Cells[i].Ch, Clip, Cells[i].TextColor, Cells[i].BackColor);
    x += CharWidth(Cells[i].Ch);
  }
}

// Whether the glyph of a cell at X inks only its cell and those after it, up to the row's end.
bool TCanvas::Copyable(unsigned char Ch, int X, int RowEnd) {
  const TGlyphs& ink = InkOf(Ch);
  return ink.InkFromCellOn && X + CharWidth(Ch) + ink.InkPastRight <= RowEnd;
}

void TCanvas::ComposeRow(const std::vector<TCell>& Cells, size_t First, size_t End, int Height) {
  int width = 0;
  for (size_t i = First; i < End; ++i)
    width += CharWidth(Cells[i].Ch);
  if (FRowImage.width() < width || FRowImage.height() != Height)
    FRowImage = QImage(std::max(width, FRowImage.width()), Height, QImage::Format_RGB32);
  uchar* const bits = FRowImage.bits();
  const qsizetype stride = FRowImage.bytesPerLine();
  size_t offset = 0;
  for (size_t i = First; i < End; ++i) {
    const QImage& image = CellImage(Cells[i]);
    const size_t bytes = static_cast<size_t>(image.width()) * 4;
    for (int y = 0; y < Height; ++y)
      std::memcpy(bits + y * stride + offset, image.constScanLine(y), bytes);
    offset += bytes;
  }
}

const QImage& TCanvas::CellImage(const TCell& Cell) {
  const TColorPair pair{Cell.TextColor, Cell.BackColor};
  if (FLastCells == nullptr || pair != FLastPair) {
    // A memo of many colours must not gather cells without end.
    if (FCellImages.size() >= 64 && FCellImages.count(pair) == 0)
      FCellImages.clear();
    FLastCells = &FCellImages[pair];
    FLastPair = pair;
  }
  QImage& image = (*FLastCells)[Cell.Ch];
  if (image.isNull()) {
    image = QImage(CharWidth(Cell.Ch), TextHeight("W"), QImage::Format_RGB32);
    QPainter painter(&image);
    PaintCell(painter, 0, 0, Cell.Ch, Cell.TextColor, Cell.BackColor);
  }
  return image;
}

// Drawn black on white with margins all round, any ink outside the cell shows.
const TCanvas::TGlyphs& TCanvas::InkOf(unsigned char Ch) {
  TGlyphs& glyphs = FGlyphs[Ch];
  if (glyphs.InkKnown)
    return glyphs;
  const int w = CharWidth(Ch);
  const int h = TextHeight("W");
  const int margin = 2 * std::max({w, h, 8});
  QImage probe(w + 2 * margin, h + 2 * margin, QImage::Format_RGB32);
  probe.fill(Qt::white);
  {
    QPainter painter(&probe);
    PaintCell(painter, margin, margin, Ch, clBlack, clWhite);
  }
  bool fromCellOn = w > 0 && h > 0;
  int pastRight = 0;
  for (int y = 0; y < probe.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
    for (int x = 0; x < probe.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
        continue;
      if (y < margin || y >= margin + h || x < margin)
        fromCellOn = false;
      else
        pastRight = std::max(pastRight, x + 1 - (margin + w));
    }
  }
  // Ink reaching the probe's edge may go further than it shows.
  glyphs.InkFromCellOn = fromCellOn && pastRight < margin;
  glyphs.InkPastRight = pastRight;
  glyphs.InkKnown = true;
  return glyphs;
}

// The glyphs as drawing the one-character text would lay them out, its baseline at the line's
// ascent.
const TCanvas::TGlyphs& TCanvas::GlyphsOf(unsigned char Ch) {
  TGlyphs& glyphs = FGlyphs[Ch];
  if (!glyphs.Made) {
    QTextLayout layout(QString(QChar(OemCharToGlyph(Ch))), DrawFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    glyphs.Runs = layout.glyphRuns();
    glyphs.Ascent = line.ascent();
    glyphs.Made = true;
  }
  return glyphs;
}

void TCanvas::MoveTo(int X, int Y) {
  FPenPos = TPoint{X, Y};
}

void TCanvas::LineTo(int X, int Y) {
  if (FPainter != nullptr) {
    FPainter->setPen(QPen(ToQColor(FPenColor), FPenWidth));
    FPainter->drawLine(FPenPos.X, FPenPos.Y, X, Y);
  }
  FPenPos = TPoint{X, Y};
}

TRect TCanvas::ClipRect() const {
  if (FPainter == nullptr)
    return TRect{};
  const QRect r = FPainter->hasClipping()
                      ? FPainter->clipBoundingRect().toAlignedRect()
                      : QRect(0, 0, FPainter->device()->width(), FPainter->device()->height());
  return Rect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

TQtCanvas::TQtCanvas() : FQFont(Font().ToQFont()), FMetrics(FQFont) {
  FAdvance.fill(-1);
  MeasureCellHeight();
}

void TQtCanvas::FontChanged() {
  FQFont = Font().ToQFont();
  FMetrics = QFontMetrics(FQFont);
  FAdvance.fill(-1);
  MeasureCellHeight();
}

// Some fixed-pitch faces put the underscore below their descent at some sizes; a cell that
// ends above it lets the row beneath paint it away, and "|_|" of a generated text reads "| |".
void TQtCanvas::MeasureCellHeight() {
  const int underscoreBottom =
      FMetrics.ascent() + FMetrics.tightBoundingRect(QStringLiteral("_")).bottom() + 1;
  FCellHeight = std::max(FMetrics.height(), underscoreBottom);
}

// Text is drawn one character cell at a time with the cached advances, so a string is exactly
// as wide as their sum; shaping the whole string again would cost a text layout per line.
int TQtCanvas::TextWidth(const std::string& S) {
  int width = 0;
  for (const char ch : S)
    width += CharWidth(static_cast<unsigned char>(ch));
  return width;
}

int TQtCanvas::CharWidth(unsigned char Ch) {
  int& w = FAdvance[Ch];
  if (w < 0)
    w = FMetrics.horizontalAdvance(QChar(OemCharToGlyph(Ch)));
  return w;
}

int TQtCanvas::TextHeight(const std::string&) {
  return FCellHeight;
}

TFixedPitchCanvas::TFixedPitchCanvas(int CellWidth, int CellHeight)
    : FCellWidth(CellWidth), FCellHeight(CellHeight) {}

int TFixedPitchCanvas::TextWidth(const std::string& S) {
  return static_cast<int>(S.size()) * FCellWidth;
}

int TFixedPitchCanvas::CharWidth(unsigned char) {
  return FCellWidth;
}

int TFixedPitchCanvas::TextHeight(const std::string&) {
  return FCellHeight;
}

QFont TFixedPitchCanvas::DrawFont() const {
  QFont f(QStringLiteral("Monospace"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(FCellHeight - 4);
  return f;
}

int TFixedPitchCanvas::Ascent() const {
  return FCellHeight - 4;
}
