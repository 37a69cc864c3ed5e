#include "Canvas.h"
#include "Color.h"
#include "Font.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ColorTest, RgbValuesHaveRedInTheLowestByte) {
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(ToQColor(clBlue), QColor(0, 0, 255));
  EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(FromQColor(QColor(0x56, 0x34, 0x12)), 0x123456);
  EXPECT_EQ(clWindowText, -2147483640);
  EXPECT_TRUE(IsSystemColor(clWindowText));
  EXPECT_FALSE(IsSystemColor(clWhite));
}

// System colours follow the palette at the moment they are drawn.
TEST(ColorTest, SystemColoursResolveThroughTheCurrentPalette) {
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Text, QColor(1, 2, 3));
  palette.setColor(QPalette::Base, QColor(4, 5, 6));
  palette.setColor(QPalette::Highlight, QColor(7, 8, 9));
  palette.setColor(QPalette::Button, QColor(10, 11, 12));
  QApplication::setPalette(palette);
  EXPECT_EQ(ToQColor(clWindowText), QColor(1, 2, 3));
  EXPECT_EQ(ToQColor(clWindow), QColor(4, 5, 6));
  EXPECT_EQ(ToQColor(clHighlight), QColor(7, 8, 9));
  EXPECT_EQ(ToQColor(clBtnFace), QColor(10, 11, 12));
  palette.setColor(QPalette::Text, QColor(200, 100, 50));
  QApplication::setPalette(palette);
  EXPECT_EQ(ColorToRGB(clWindowText), 0x3264C8);
  QApplication::setPalette(saved);
}

TEST(FontTest, MissingFacesFallBackToAFixedPitchFace) {
  TFont font;
  ASSERT_EQ(font.Name(), "Terminal");
  const QFont terminal = font.ToQFont();
  EXPECT_TRUE(QFontInfo(terminal).fixedPitch()) << QFontInfo(terminal).family().toStdString();
  EXPECT_EQ(QFontInfo(terminal).pixelSize(), 19);
  font.SetName("No Such Face At All");
  EXPECT_TRUE(QFontInfo(font.ToQFont()).fixedPitch());

  // An installed face is used as it is, even a proportional one.
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isFixedPitch(family) || QFontDatabase::isPrivateFamily(family))
      continue;
    font.SetName(family.toStdString());
    EXPECT_EQ(QFontInfo(font.ToQFont()).family().toStdString(), family.toStdString());
    EXPECT_FALSE(QFontInfo(font.ToQFont()).fixedPitch());
    break;
  }
}

TEST(FontTest, ChangesNotifyOnce) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TObject*) { ++changes; };
  font.SetHeight(19);
  font.SetName("Terminal");
  EXPECT_EQ(changes, 0);
  font.SetSize(12);
  EXPECT_EQ(font.Height(), 16);
  EXPECT_EQ(font.Size(), 12);
  EXPECT_EQ(changes, 1);
  TFont other;
  other.SetName("Courier");
  other.SetStyle(fsBold | fsItalic);
  other.SetColor(clRed);
  font.Assign(other);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(font.SameAs(other));
  font.Assign(other);
  EXPECT_EQ(changes, 2);
  const QFont qfont = font.ToQFont();
  EXPECT_TRUE(qfont.bold());
  EXPECT_TRUE(qfont.italic());
  EXPECT_FALSE(qfont.underline());
}

} // namespace

// Rows are drawn top to bottom as opaque cells: a glyph reaching below its cell is painted away
// by the row beneath, so the cell must hold every glyph of the face, the low underscore included.
TEST(CanvasTest, AnUnderscoreStaysVisibleAboveTheRowBeneath) {
  for (int pixelHeight = 10; pixelHeight <= 32; ++pixelHeight) {
    TQtCanvas canvas;
    canvas.Font().SetHeight(pixelHeight);
    const int w = canvas.CharWidth('|');
    const int h = canvas.TextHeight("W");
    QImage image(3 * w, 2 * h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    canvas.BindPainter(&painter);
    const TRect all{0, 0, image.width(), image.height()};
    const std::string rows[] = {"|_|", "|W|"};
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col)
        canvas.DrawChar(col * w, row * h, static_cast<unsigned char>(rows[row][col]), all, clBlack,
                        clWhite);
    canvas.BindPainter(nullptr);
    painter.end();
    int inked = 0;
    for (int y = 0; y < h; ++y)
      for (int x = w; x < 2 * w; ++x)
        inked += qGray(image.pixel(x, y)) < 160;
    EXPECT_GT(inked, 0) << "the underscore of a " << pixelHeight << "-pixel font is hidden";
  }
}

// ---- A row of cells looks as its characters drawn one by one ---------------------------------

namespace {

struct TRowFont {
  const char* Name;
  int Height;
  TFontStyles Style;
};

// Rows ending in every character, where ink past a glyph's cell stays visible, and one of all
// characters; colours change from cell to cell.
std::vector<std::vector<TCanvas::TCell>> RowsOfEveryEnding(int ColourPairs) {
  const TColor text[] = {clBlack, clRed, clWhite};
  const TColor back[] = {clWhite, clYellow, clNavy};
  std::vector<std::vector<TCanvas::TCell>> rows;
  std::vector<TCanvas::TCell> all;
  for (int ch = 0; ch < 256; ++ch) {
    const int pair = ch % ColourPairs;
    const TColor t = ColourPairs <= 9 ? text[pair % 3] : 0x010101 * pair;
    const TColor b = ColourPairs <= 9 ? back[pair / 3] : 0xFFFFFF - 0x010000 * pair;
    const TCanvas::TCell cell{static_cast<unsigned char>(ch), t, b};
    rows.push_back({{'W', clBlack, clWhite}, {static_cast<unsigned char>(ch), t, clWhite}, cell});
    all.push_back(cell);
  }
  rows.push_back(all);
  return rows;
}

QImage DrawnRows(TCanvas& Canvas, const std::vector<std::vector<TCanvas::TCell>>& Rows,
                 const TRect& Clip, bool AsCells) {
  const int h = Canvas.TextHeight("W");
  QImage image(Canvas.TextWidth(std::string(260, 'W')) + 40, h * static_cast<int>(Rows.size()) + 10,
               QImage::Format_RGB32);
  image.fill(Qt::gray);
  QPainter painter(&image);
  Canvas.BindPainter(&painter);
  int y = 2;
  for (const auto& row : Rows) {
    if (AsCells) {
      Canvas.DrawCells(3, y, row, Clip);
    } else {
      int x = 3;
      for (const TCanvas::TCell& cell : row) {
        Canvas.DrawChar(x, y, cell.Ch, Clip, cell.TextColor, cell.BackColor);
        x += Canvas.CharWidth(cell.Ch);
      }
    }
    y += h;
  }
  Canvas.BindPainter(nullptr);
  return image;
}

} // namespace

// The glyphs of these faces ink past their cells to the right (a 19-pixel DejaVu Sans Mono),
// to the left (box drawing, italics), or over several cells; the clips cut cells at both ends.
TEST(Canvas, ARowOfCellsLooksAsItsCharactersDrawnOneByOne) {
  const TRowFont fonts[] = {{"Terminal", 19, 0},
                            {"Terminal", 12, 0},
                            {"Courier New", 17, fsItalic},
                            {"Terminal", 16, fsBold}};
  for (const TRowFont& f : fonts) {
    TQtCanvas canvas;
    canvas.Font().SetName(f.Name);
    canvas.Font().SetCharset(OEM_CHARSET);
    canvas.Font().SetHeight(f.Height);
    canvas.Font().SetStyle(f.Style);
    const int w = canvas.CharWidth('W');
    const TRect clips[] = {Rect(0, 0, 100000, 100000), Rect(3 + w / 2, 0, 3 + 40 * w + w / 3, 5000),
                           Rect(3 + 70 * w + 1, 0, 3 + 90 * w + w / 2, 5000),
                           Rect(0, canvas.TextHeight("W") / 2, 100000, 100000)};
    for (const int pairs : {9, 100})
      for (const TRect& clip : clips) {
        const auto rows = RowsOfEveryEnding(pairs);
        // Twice, the second time from the cells kept.
        for (int round = 0; round < 2; ++round)
          EXPECT_TRUE(DrawnRows(canvas, rows, clip, true) == DrawnRows(canvas, rows, clip, false))
              << f.Name << " " << f.Height << " style " << f.Style << ", " << pairs
              << " colour pairs, clip from " << clip.Left << "," << clip.Top << ", round " << round;
      }
  }
}
