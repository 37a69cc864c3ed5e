#pragma once
// A font description in the platform layer's terms (name, height, character set, colour, style),
// mapped to QFont when drawn.
#include "Color.h"
#include "Types.h"

#include <string>

class QFont;

enum TFontStyle : unsigned {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int RUSSIAN_CHARSET = 204;
constexpr int OEM_CHARSET = 255;

// Screen resolution the point size is converted with.
constexpr int PixelsPerInch = 96;

class TFont : public TObject {
public:
  TFont() = default;
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  // Character height in pixels; Size is the same in points.
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Size() const;
  void SetSize(int Points);
  int Charset() const { return FCharset; }
  void SetCharset(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);

  // Copies every attribute and notifies once.
  void Assign(const TFont& Source);
  bool SameAs(const TFont& Other) const;

  // The face to draw with: a face that is not installed falls back to a fixed-pitch face.
  QFont ToQFont() const;

  TNotifyEvent OnChange;

private:
  void Changed();

  std::string FName = "Terminal";
  int FHeight = 19;
  int FCharset = DEFAULT_CHARSET;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
};
