/*
 * Holds a font's attributes and reports changes to them. A setter ignores a value equal to the
 * current one; otherwise it stores the value and calls Changed, which fires OnChange if one is
 * set. Height is kept in pixels, and points are converted on the way in and out. ToQFont builds a
 * new QFont on each call, without the character set or colour.
 */
#include "Font.h"

#include "CodePages.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <cmath>

void TFont::SetName(const std::string& Value) {
  if (Value == FName)
    return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  if (Value == FHeight)
    return;
  FHeight = Value;
  Changed();
}

int TFont::Size() const {
  return static_cast<int>(std::lround(FHeight * 72.0 / PixelsPerInch));
}

void TFont::SetSize(int Points) {
  // Rounds to whole pixels: 14 points make 18.67, stored as 19, which Size turns into 14.25 and so
  // 14 again.
  SetHeight(static_cast<int>(std::lround(Points * static_cast<double>(PixelsPerInch) / 72.0)));
}

void TFont::SetCharset(int Value) {
  if (Value == FCharset)
    return;
  FCharset = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (Value == FColor)
    return;
  FColor = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle)
    return;
  FStyle = Value;
  Changed();
}

void TFont::Assign(const TFont& Source) {
  if (&Source == this || SameAs(Source))
    return;
  // Set directly, not through the setters, so that OnChange sees the whole new font and not a
  // half-copied one.
  FName = Source.FName;
  FHeight = Source.FHeight;
  FCharset = Source.FCharset;
  FColor = Source.FColor;
  FStyle = Source.FStyle;
  Changed();
}

bool TFont::SameAs(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FCharset == Other.FCharset &&
         FColor == Other.FColor && FStyle == Other.FStyle;
}

QFont TFont::ToQFont() const {
  const QString family = AnsiToQString(FName);
  QFont font(family);
  if (!QFontDatabase::hasFamily(family)) {
    // Faces such as "Terminal" that are not installed here: substitute a
    // fixed-pitch face so radiogram columns still line up.
    font.setFamilies(QStringList{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  // QFont refuses a pixel size of zero or less, hence the floor of 1.
  font.setPixelSize(FHeight > 0 ? FHeight : 1);
  font.setBold(FStyle & fsBold);
  font.setItalic(FStyle & fsItalic);
  font.setUnderline(FStyle & fsUnderline);
  font.setStrikeOut(FStyle & fsStrikeOut);
  return font;
}

void TFont::Changed() {
  if (OnChange)
    OnChange(this);
}
