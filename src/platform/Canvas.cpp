#include "Canvas.h"

#include <algorithm>

#include "CodePages.h"

#include <QPainter>
#include <QTextLayout>

TCanvas::TCanvas() {
  FFont.OnChange = [this](TObject*) {
    ++FFontChangeCount;
    FontChanged();
    FGlyphs = {};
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
  FPainter->fillRect(cell, ToQColor(BackColor));
  if (Ch != ' ') {
    FPainter->setPen(ToQColor(TextColor));
    const TGlyphs& glyphs = GlyphsOf(Ch);
    const QPointF origin(X, Y + Ascent() - glyphs.Ascent);
    for (const QGlyphRun& run : glyphs.Runs)
      FPainter->drawGlyphRun(origin, run);
  }
  if (partial)
    FPainter->restore();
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
