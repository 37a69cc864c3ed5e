/*
 * Draws a pad that changes colour with its down flag, and a strip of cells showing each sign's
 * character over bars for its marks. SetSigns stores the signs and the unit, then LayOut turns
 * them into FCells and FWidth, which painting and sizeHint read. Cell widths and bars share one
 * time scale, so a change to either must be made to both.
 */
#include "SendingWidgets.h"

#include "CodePages.h"

#include <QPainter>

#include <algorithm>

namespace {

// Pixels a unit of the trainee's own timing takes in the strip.
constexpr double PixelsPerUnit = 12;
constexpr int CellGap = 8;
constexpr int TextHeight = 22;
constexpr int BarHeight = 18;
constexpr int Margin = 4;

} // namespace

TKeyPad::TKeyPad(QWidget* Parent) : QWidget(Parent) {
  setMinimumSize(120, 40);
  // The right button keys too: it must not open a menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

void TKeyPad::SetDown(bool Down) {
  // A repeated state costs no repaint.
  if (Down == FDown)
    return;
  FDown = Down;
  update();
}

void TKeyPad::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect().adjusted(1, 1, -2, -2);
  painter.setPen(palette().color(QPalette::Mid));
  painter.setBrush(FDown ? QColor(250, 190, 60) : palette().color(QPalette::Base));
  painter.drawRoundedRect(area, 6, 6);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(area, Qt::AlignCenter, accessibleName());
}

TKeyingStrip::TKeyingStrip(QWidget* Parent) : QWidget(Parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TKeyingStrip::SetSigns(std::vector<TStripSign> Signs, double UnitUs) {
  FSigns = std::move(Signs);
  // LayOut and paintEvent divide by the unit, so zero or less becomes 1.
  FUnitUs = UnitUs > 0 ? UnitUs : 1;
  LayOut();
  // sizeHint reads FWidth, so this has to follow LayOut.
  resize(sizeHint());
  updateGeometry();
  update();
}

// A cell is as wide as the sign lasted, at the pixels of a unit; a word gap leaves room before.
void TKeyingStrip::LayOut() {
  FCells.clear();
  int x = Margin;
  const int charWidth = fontMetrics().horizontalAdvance(QChar('W'));
  for (size_t k = 0; k < FSigns.size(); ++k) {
    const TStripSign& sign = FSigns[k];
    // Columns 4 and 6 have a space between them: 16 pixels join the usual 8.
    if (k > 0 && sign.Col > FSigns[k - 1].Col + 1)
      x += CellGap * 2;
    const double units = static_cast<double>(sign.EndUs - sign.StartUs) / FUnitUs;
    // At a unit of 60000 us, a sign lasting 180000 us gets 36 pixels; the minimum keeps a short
    // sign's character from being cut.
    const int width = std::max(charWidth, static_cast<int>(units * PixelsPerUnit + 0.5));
    FCells.emplace_back(x, Margin, width, TextHeight + BarHeight + 4);
    x += width + CellGap;
  }
  FWidth = x + Margin;
}

QSize TKeyingStrip::sizeHint() const {
  // The height must match the cells LayOut makes, plus both margins.
  return {std::max(FWidth, 100), Margin * 2 + TextHeight + BarHeight + 4};
}

void TKeyingStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  for (size_t k = 0; k < FSigns.size() && k < FCells.size(); ++k) {
    const TStripSign& sign = FSigns[k];
    const QRect& cell = FCells[k];
    const QColor ink = sign.Wrong ? QColor(210, 40, 40) : palette().color(QPalette::Text);
    painter.setPen(ink);
    painter.drawText(QRect(cell.left(), cell.top(), cell.width(), TextHeight), Qt::AlignCenter,
                     OemToDisplayQString(sign.Oem));
    const int top = cell.top() + TextHeight + 2;
    for (const auto& [start, end] : sign.Marks) {
      const int x0 =
          cell.left() + static_cast<int>((start - sign.StartUs) / FUnitUs * PixelsPerUnit);
      const int x1 = cell.left() + static_cast<int>((end - sign.StartUs) / FUnitUs * PixelsPerUnit);
      // Even a mark that rounds to no width shows as one pixel.
      painter.fillRect(QRect(x0, top, std::max(1, x1 - x0), BarHeight), ink);
    }
  }
}
