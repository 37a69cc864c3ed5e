#pragma once
// Turns logical lines into visual rows for one client width.
#include "Canvas.h"
#include "Strings.h"
#include "Types.h"

#include <cstdint>
#include <memory>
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
  // The first row of logical line LineIndex or of a later line; Count when there is none. Rows
  // are in the order of their lines.
  int FirstRowOf(int LineIndex) const;
  void Clear();
  void AddLine(int LineIndex, int StartPos, int EndPos);
  // Copies the settings and the rows of Source; the texts are read again from the lines.
  void Assign(const TFormatter* Source);
  int FitChars(int X, const std::string& S) const;
  void FormatNoWrap(const std::string& S, int LineIndex);
  void FormatCharWrap(const std::string& S, int LineIndex);
  void FormatWordWrap(const std::string& S, int LineIndex);
  void Format(TFormatMode Mode);
  // The same rows as Format(Mode) gives, made from Prev, a layout of the same lines, width and
  // font, where only the lines between the first Head and the last Tail lines of Prev's time
  // have changed: the rows of the other lines are taken over instead of formatted again.
  void FormatChanged(const TFormatter& Prev, int Head, int Tail, TFormatMode Mode);
  // Whether row Row has the text of row OtherRow of Other; a row taken over is that very row.
  bool SameText(int Row, const TFormatter& Other, int OtherRow) const;
  // Whether row Row comes from the same line and position as row OtherRow of Other.
  bool SamePlace(int Row, const TFormatter& Other, int OtherRow) const;

  TFormatMode Mode() const { return FMode; }
  const TRect& ClientRect() const { return FRect; }

private:
  int FitRange(int X, const char* First, const char* Last) const;
  // A row too narrow for even one character still takes one, so wrapping always progresses.
  int FitAtLeastOne(int X, const char* First, const char* Last) const;

  void FormatLine(const std::string& S, int LineIndex, TFormatMode Mode);

  // Rows are never changed once added, so layouts share the rows of unchanged lines.
  std::vector<std::shared_ptr<const TFormatLine>> FRows;
  // The number of lines the rows were made from.
  int FLineCount = 0;
  TStrings* FLines;
  TCanvas* FCanvas;
  TRect FRect;
  int FLeftMargin;
  int FRightMargin;
  TFormatMode FMode = fmNone;
};
