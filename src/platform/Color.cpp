/*
 * Converts between packed colour values and QColor. Drawing colours go through ColorToRGB, which
 * passes plain RGB on and looks system colours up in the palette, so the result is always plain
 * RGB.
 */
#include "Color.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace {

QColor PaletteColor(int Index) {
  // Read afresh on each call, so a changed palette shows at the next conversion.
  const QPalette palette = QApplication::palette();
  switch (Index) {
  case 0: return palette.color(QPalette::Button);
  case 1: return palette.color(QPalette::Dark);
  case 2: return palette.color(QPalette::Highlight);
  case 3: return palette.color(QPalette::Mid);
  case 4: return palette.color(QPalette::Window);
  case 5: return palette.color(QPalette::Base);
  case 6: return palette.color(QPalette::Shadow);
  case 7: return palette.color(QPalette::WindowText);
  case 8: return palette.color(QPalette::Text);
  case 9: return palette.color(QPalette::HighlightedText);
  case 10: return palette.color(QPalette::Button);
  case 11: return palette.color(QPalette::Button);
  case 12: return palette.color(QPalette::Dark);
  case 13: return palette.color(QPalette::Highlight);
  case 14: return palette.color(QPalette::HighlightedText);
  case 15: return palette.color(QPalette::Button);
  case 16: return palette.color(QPalette::Dark);
  case 17: return palette.color(QPalette::Disabled, QPalette::Text);
  case 18: return palette.color(QPalette::ButtonText);
  case 19: return palette.color(QPalette::Disabled, QPalette::WindowText);
  case 20: return palette.color(QPalette::Light);
  case 21: return palette.color(QPalette::Shadow);
  case 22: return palette.color(QPalette::Midlight);
  case 23: return palette.color(QPalette::ToolTipText);
  case 24: return palette.color(QPalette::ToolTipBase);
  // Indexes above 24 have no role here and come out black.
  default: return QColor(Qt::black);
  }
}

} // namespace

TColor FromQColor(const QColor& Color) {
  // Red 255, green 128, blue 0 pack to 0x0080FF; alpha is lost.
  return static_cast<TColor>(Color.red() | (Color.green() << 8) | (Color.blue() << 16));
}

TColor ColorToRGB(TColor Color) {
  // A plain value keeps its low 24 bits only.
  if (!IsSystemColor(Color))
    return Color & 0xFFFFFF;
  // The low byte is the index: clWindow, 0x80000005, gives 5 and so the Base role.
  return FromQColor(PaletteColor(Color & 0xFF));
}

QColor ToQColor(TColor Color) {
  const TColor rgb = ColorToRGB(Color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}
