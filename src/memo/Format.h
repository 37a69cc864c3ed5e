#pragma once
// Turns logical lines into visual rows for one client width.
#include "Canvas.h"
#include "Strings.h"
#include "Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct TFormatLine {
  int LineIndex = 0;
  // 1-based positions in the logical line, inclusive; both 0 for the row of an empty line.
  int StartPos = 0;
  int EndPos = 0;
  std::string Text;
};

enum TFormatMode : uint8_t { fmNone = 0, fmNoWrap = 1, fmCharWrap = 2, fmWordWrap = 3 };

class TFormatter {
public:
  TFormatter(TStrings* ALines, TCanvas* ACanvas, const TRect& ARect, int ALeftMargin,
             int ARightMargin);

  int Count() const { return static_cast<int>(FRows.size()); }
  // Raises EListError outside the list.
  const TFormatLine& GetLine(int Index) const;
  void Clear();
  void AddLine(int LineIndex, int StartPos, int EndPos);
  // Copies the settings and the rows of Source; the texts are read again from the lines.
  void Assign(const TFormatter* Source);
  int FitChars(int X, const std::string& S) const;
  void FormatNoWrap(const std::string& S, int LineIndex);
  void FormatCharWrap(const std::string& S, int LineIndex);
  void FormatWordWrap(const std::string& S, int LineIndex);
  void Format(TFormatMode Mode);

  TFormatMode Mode() const { return FMode; }
  const TRect& ClientRect() const { return FRect; }

private:
  int FitRange(int X, const char* First, const char* Last) const;
  // A row too narrow for even one character still takes one, so wrapping always progresses.
  int FitAtLeastOne(int X, const char* First, const char* Last) const;

  std::vector<TFormatLine> FRows;
  TStrings* FLines;
  TCanvas* FCanvas;
  TRect FRect;
  int FLeftMargin;
  int FRightMargin;
  TFormatMode FMode = fmNone;
};
