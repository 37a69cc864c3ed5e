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
