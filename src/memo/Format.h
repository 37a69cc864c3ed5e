#pragma once
// Turns logical lines into visual rows for one client width.
#include "Canvas.h"
#include "LineRope.h"
#include "SharedBlock.h"
#include "Strings.h"
#include "Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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

  int Count() const { return FRowStarts.back(); }
  // Raises EListError outside the list.
  TFormatLine GetLine(int Index) const;
  // The parts of row Index, which must be inside the list, without copying its text. The text is
  // read from the lines, or from the copy of them the layout keeps, and stays valid until they
  // change.
  int RowLine(int Index) const;
  int RowStart(int Index) const { return Piece(Index).StartPos; }
  int RowEnd(int Index) const { return Piece(Index).EndPos; }
  std::string_view RowText(int Index) const;
  // The first row of logical line LineIndex or of a later line; Count when there is none. Rows
  // are in the order of their lines.
  int FirstRowOf(int LineIndex) const;
  void Clear();
  void AddLine(int LineIndex, int StartPos, int EndPos);
  // Copies the settings and the rows of Source; the texts are read again from the lines.
  void Assign(const TFormatter* Source);
  // The rows' texts read from Text, a copy of the lines, from now on: a layout kept while the
  // lines change keeps the texts it was made from. Until then, and again after Clear, they are
  // read from the lines.
  void KeepText(const TLineRope& Text);
  const TLineRope* KeptText() const { return FText ? &*FText : nullptr; }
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
  // The rows that differ from those of Old at the same index: First is the number of leading
  // rows with the same text, Last the last row with another text or none in Old (-1 if none);
  // FirstMoved and LastMoved the same for rows that show differently, of another text, line or
  // position, with the rows Old has beyond the end counted as well. Rows both share are not
  // compared.
  void CompareWith(const TFormatter& Old, int& First, int& Last, int& FirstMoved,
                   int& LastMoved) const;

  TFormatMode Mode() const { return FMode; }
  const TRect& ClientRect() const { return FRect; }

private:
  // A row as a block holds it: its line counted from the block's first line. Its text is the
  // line's own, not a copy of it.
  struct TRowPiece {
    int Line;
    int StartPos;
    int EndPos;
  };
  // The rows of whole lines; layouts share the blocks of unchanged lines, since a block is never
  // changed once another layout holds it. While every row so far shows a whole line, as without
  // wrapping, the rows are only counted: a row of its own per line would hold as much as the
  // lines' short texts.
  struct TRowBlock {
    std::vector<TRowPiece> Rows;
    int WholeLines = 0;
  };

  int FitRange(int X, const char* First, const char* Last) const;
  // A row too narrow for even one character still takes one, so wrapping always progresses.
  int FitAtLeastOne(int X, const char* First, const char* Last) const;
  void FormatLine(const std::string& S, int LineIndex, TFormatMode Mode);
  int BlockOfRow(int Index) const;
  TRowPiece Piece(int Index) const;
  // Whether the row is all of line LineIndex.
  bool WholeLine(int LineIndex, int StartPos, int EndPos) const;
  int LineLength(int LineIndex) const;
  int LastLineOfBlock() const;
  // The rows of a block counted as whole lines, made rows of their own.
  void ListRows(TRowBlock& Block, int Base) const;
  // A new block of its own for the rows from line LineIndex on.
  void StartBlock(int LineIndex);
  void TakeOver(const TFormatter& Prev, int First, int Last, int Shift);
  // The next row starts a block of its own.
  void Seal() { FSealed = true; }
  std::string_view LineText(int LineIndex) const;
  int LineCount() const;

  std::vector<TSharedBlock<TRowBlock>> FBlocks;
  // The line each block counts its rows' lines from.
  std::vector<int> FBlockBase;
  // The first row of every block, then the number of rows.
  std::vector<int> FRowStarts{0};
  bool FSealed = false;
  // The block the last lookup found, since rows are mostly read in order.
  mutable int FLastBlock = 0;
  // The number of lines the rows were made from.
  int FLineCount = 0;
  TStrings* FLines;
  // Where the row texts are read from instead of FLines, once the rows are kept apart from them.
  std::optional<TLineRope> FText;
  TCanvas* FCanvas;
  TRect FRect;
  int FLeftMargin;
  int FRightMargin;
  TFormatMode FMode = fmNone;
};
