// The memo as assistive technology reads it: the text, the caret and the selection as offsets
// into the text as shown, and editing through the same paths as typing.
#include "ColorMemAccessible.h"

#include "ColorMem.h"
#include "Finally.h"

#include "CodePages.h"

#include <array>

namespace {

// Lines per block of the offsets: a change costs about a block of line lengths plus a walk
// over the blocks, both small at any text size.
constexpr int BlockLines = 256;

int SizeOf(const std::string& S) {
  return static_cast<int>(S.size());
}

// The byte the memo's font shows as Ch, for text given as it is shown.
unsigned char ShownCharToOem(QChar Ch) {
  // Built once, on the first call, so a lookup costs a walk over 256 entries and no further calls
  // for glyphs.
  static const auto glyphs = [] {
    std::array<std::pair<char16_t, unsigned char>, 256> table{};
    for (int i = 0; i < 256; ++i)
      table[static_cast<size_t>(i)] = {OemCharToGlyph(static_cast<unsigned char>(i)),
                                       static_cast<unsigned char>(i)};
    return table;
  }();
  // Where several codes share a glyph the lowest one wins. Code 0 is passed over, so a character
  // matching that entry alone goes on to the plain conversion below, as does one the table does
  // not have.
  for (const auto& [glyph, code] : glyphs)
    if (glyph == Ch.unicode() && code != 0)
      return code;
  return UnicodeToOemChar(Ch.unicode());
}

bool IsWordChar(QChar Ch) {
  return Ch.isLetterOrNumber() || Ch == QLatin1Char('_');
}

// Null means that the built-in bridge is used. The pointer is not owned here, so whoever sets it
// must keep the object alive until another one, or null, is set.
TAccessibleBridge* Bridge = nullptr;

} // namespace

TAccessibleBridge& AccessibleBridge() {
  // Made on the first call, whether or not another bridge is set at that time.
  static TAccessibleBridge toolkit;
  return Bridge != nullptr ? *Bridge : toolkit;
}

void SetAccessibleBridge(TAccessibleBridge* ABridge) {
  Bridge = ABridge;
}

// ---- Line offsets --------------------------------------------------------------------------

std::vector<TLineOffsets::TBlock> TLineOffsets::MakeBlocks(int First, int Last,
                                                           const TStrings& Lines) {
  // The blocks cover First up to but not including Last. 300 lines give one block of 256 and one
  // of 44.
  std::vector<TBlock> blocks;
  for (int i = First; i < Last; i += BlockLines) {
    TBlock block{std::min(BlockLines, Last - i), 0};
    // A line counts with its line break, the last line of the text too, so that blocks add up
    // without regard to their place. Length takes the one break too many off again.
    for (int j = i; j < i + block.Lines; ++j)
      block.Chars += SizeOf(Lines.Get(j)) + 1;
    blocks.push_back(block);
  }
  return blocks;
}

void TLineOffsets::Build(const TStrings& Lines) {
  FBlocks = MakeBlocks(0, Lines.Count(), Lines);
}

// Lines already holds the new text, while the blocks still describe the old one of OldCount lines.
// Head and Tail are the numbers of unchanged lines at the start and the end. Blocks wholly inside
// these are kept as they are; the rest are counted anew from Lines.
void TLineOffsets::Replace(int Head, int Tail, int OldCount, const TStrings& Lines) {
  const int size = static_cast<int>(FBlocks.size());
  if (size == 0) {
    Build(Lines);
    return;
  }
  // The blocks first .. last hold the changed lines, or the line before a change at the end.
  int first = 0;
  int firstLine = 0;
  // With blocks of 256 lines and Head 256 the first block is passed over and firstLine becomes
  // 256. The last block is not passed over, so a change after the last line still finds a block to
  // grow.
  while (first + 1 < size && firstLine + FBlocks[static_cast<size_t>(first)].Lines <= Head)
    firstLine += FBlocks[static_cast<size_t>(first++)].Lines;
  int last = first;
  int endLine = firstLine + FBlocks[static_cast<size_t>(first)].Lines;
  // OldCount - Tail is the first old line after the change, so the loop takes in blocks until that
  // line is reached.
  while (last + 1 < size && endLine < OldCount - Tail)
    endLine += FBlocks[static_cast<size_t>(++last)].Lines;
  // A short block left at the end of the redone ones takes the next block in, so that blocks
  // do not crumble under many edits.
  int newEnd = endLine + Lines.Count() - OldCount;
  // If 100 lines are left over and a block of 256 follows, both are redone together as blocks of
  // 256 and 100.
  if (last + 1 < size && (newEnd - firstLine) % BlockLines < BlockLines / 2) {
    newEnd += FBlocks[static_cast<size_t>(++last)].Lines;
  }
  // The first blocks and the last size - last - 1 blocks stay. They hold counts and no positions,
  // so they remain right when the lines before them grow or shrink.
  ReplaceMiddle(FBlocks, first, size - last - 1, MakeBlocks(firstLine, newEnd, Lines));
}

// Lines "ab" and "c" count 3 + 2 = 5 characters in the blocks and give a length of 4. No lines at
// all and one empty line both give 0.
int TLineOffsets::Length() const {
  int chars = 0;
  for (const TBlock& block : FBlocks)
    chars += block.Chars;
  // No line break after the last line.
  return chars > 0 ? chars - 1 : 0;
}

// Adds up whole blocks as far as they end at or before Line, then single lines inside the block
// that holds it. The blocks before Line and the lines read from Lines must describe the same text.
int TLineOffsets::LineStart(int Line, const TStrings& Lines) const {
  int offset = 0;
  int line = 0;
  size_t b = 0;
  while (b < FBlocks.size() && line + FBlocks[b].Lines <= Line) {
    offset += FBlocks[b].Chars;
    line += FBlocks[b++].Lines;
  }
  for (; line < Line; ++line)
    offset += SizeOf(Lines.Get(line)) + 1;
  return offset;
}

void TLineOffsets::Locate(int Offset, const TStrings& Lines, int& Line, int& Start) const {
  Line = 0;
  Start = 0;
  if (Lines.Count() == 0)
    return;
  size_t b = 0;
  while (b + 1 < FBlocks.size() && Start + FBlocks[b].Chars <= Offset) {
    Start += FBlocks[b].Chars;
    Line += FBlocks[b++].Lines;
  }
  while (Line + 1 < Lines.Count() && Start + SizeOf(Lines.Get(Line)) + 1 <= Offset)
    Start += SizeOf(Lines.Get(Line++)) + 1;
}

// ---- The memo's text for readers -----------------------------------------------------------

TMemoAccessibleText& TMemoAccessibleText::Of(TColorMemo& Memo) {
  // Made on first use and owned by the memo, so whoever asks shares one record of what the reader
  // has been told.
  if (!Memo.FAccessibleText)
    Memo.FAccessibleText = std::make_unique<TMemoAccessibleText>(Memo);
  return *Memo.FAccessibleText;
}

void TColorMemo::TellReaders() {
  // A memo that nobody has asked for its accessible text has nothing to keep up to date.
  if (FAccessibleText)
    FAccessibleText->Changed();
}

// Without a listener nothing is kept; what the reader is told starts again when one listens.
void TMemoAccessibleText::Changed() {
  if (!AccessibleBridge().Listening()) {
    // Giving up the copy of the lines also means that the next change with a listener starts from
    // Resync.
    if (FSynced) {
      FSynced = false;
      FShown = TLineRope();
    }
    return;
  }
  // There is no earlier state to compare with, so the present one is taken down and no event is
  // sent.
  if (!FSynced) {
    Resync();
    return;
  }
  Sync();
}

// The offsets have to be built before the caret and the selection are taken, because both are
// worked out through them.
void TMemoAccessibleText::Resync() {
  const TStrings& lines = *FMemo.Lines();
  FShown = FMemo.CurrentLines();
  FChangeCount = lines.ChangeCount();
  FOffsets.Build(lines);
  FSynced = true;
  FCaret = CaretOffset();
  CurrentSelection(FSelStart, FSelEnd);
}

// Compares the memo with what was last told and sends events for the differences. The text comes
// first: the caret and selection offsets that follow are counted in the new text and need the
// renewed line offsets.
void TMemoAccessibleText::Sync() {
  if (!FSynced) {
    Resync();
    return;
  }
  const TStrings& lines = *FMemo.Lines();
  if (FChangeCount != lines.ChangeCount())
    TellTextChange(FShown.Count());
  const int caret = CaretOffset();
  int start = -1;
  int end = -1;
  CurrentSelection(start, end);
  if (caret != FCaret) {
    // Noted before the event goes out, so that a reader calling back in from its handler, which
    // leads to Sync again, is not told the same movement twice. The selection below keeps the same
    // order.
    FCaret = caret;
    QAccessibleTextCursorEvent event(&FMemo, caret);
    Send(event);
  }
  if (start != FSelStart || end != FSelEnd) {
    FSelStart = start;
    FSelEnd = end;
    // When the selection has gone, start and end are both -1 here.
    QAccessibleTextSelectionEvent event(&FMemo, start, end);
    event.setCursorPosition(caret);
    Send(event);
  }
}

// The changed lines, old and new, each line with its line break; what both share at the ends
// is left out, so the reader hears only what changed.
void TMemoAccessibleText::TellTextChange(int OldCount) {
  const TStrings& lines = *FMemo.Lines();
  const int count = lines.Count();
  int head = 0;
  int tail = 0;
  // UnchangedSince gives the numbers of lines left alone at both ends. Where it cannot tell, the
  // comparison below starts from nothing and may walk the whole text.
  if (!lines.UnchangedSince(FChangeCount, head, tail))
    head = tail = 0;
  const int common = std::min(OldCount, count);
  // The two ends must not overlap in the shorter of the texts, or the ranges of changed lines
  // would come out negative.
  head = std::min(head, common);
  tail = std::min(tail, common - head);
  while (head < common - tail && FShown.Get(head) == lines.Get(head))
    ++head;
  while (tail < common - head && FShown.Get(OldCount - 1 - tail) == lines.Get(count - 1 - tail))
    ++tail;
  // Lines added or taken away at the end: the line before them carries the line break between.
  if (head > 0 && (head == OldCount - tail || head == count - tail))
    --head;
  // The old text has to be read before FShown is replaced below.
  const QString before = LinesText(head, OldCount - tail, FShown);
  const QString after = LinesText(head, count - tail, lines);
  // The blocks are still the old ones here, which does no harm: the lines before head are the same
  // in both texts, so the offset is too.
  const int start = FOffsets.LineStart(head, lines);

  FOffsets.Replace(head, tail, OldCount, lines);
  // The record is brought up to date before any event is sent, since a reader may ask for text
  // from inside its handler.
  FShown = FMemo.CurrentLines();
  FChangeCount = lines.ChangeCount();

  // The common end is taken off first and the common start may use only what is left, so the two
  // cannot overlap. When "aa" becomes "aaa", the whole old text counts as the end and the new "a"
  // is told at the start of the line.
  int suffix = 0;
  const int shorter = static_cast<int>(std::min(before.size(), after.size()));
  while (suffix < shorter && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
    ++suffix;
  int prefix = 0;
  while (prefix < shorter - suffix && before[prefix] == after[prefix])
    ++prefix;
  QString removed = before.mid(prefix, before.size() - prefix - suffix);
  QString inserted = after.mid(prefix, after.size() - prefix - suffix);
  // A text of no lines has no last line break to count.
  if (count == 0 && OldCount > 0)
    removed.chop(1);
  // A first line "ab" is told as "ab", in keeping with a length of 2. A first line that is empty
  // leaves nothing to tell.
  if (OldCount == 0 && count > 0)
    inserted.chop(1);
  // A replacement is told as a removal and then an insertion at the same offset: "cat" turned into
  // "cut" is "a" removed and "u" inserted, both at offset 1.
  if (!removed.isEmpty()) {
    QAccessibleTextRemoveEvent event(&FMemo, start + prefix, removed);
    Send(event);
  }
  if (!inserted.isEmpty()) {
    QAccessibleTextInsertEvent event(&FMemo, start + prefix, inserted);
    Send(event);
  }
}

QString TMemoAccessibleText::LinesText(int First, int Last, const TLineRope& Lines) const {
  QString text;
  for (int i = First; i < Last; ++i)
    text += OemToDisplayQString(std::string(Lines.Get(i))) + QLatin1Char('\n');
  return text;
}

QString TMemoAccessibleText::LinesText(int First, int Last, const TStrings& Lines) const {
  QString text;
  for (int i = First; i < Last; ++i)
    text += OemToDisplayQString(Lines.Get(i)) + QLatin1Char('\n');
  return text;
}

// Answers for one character at a time, so End is at most Start + 1. The owner's handler is called
// without a test, so it must be set before this is called.
QString TMemoAccessibleText::Attributes(int Offset, int& Start, int& End) {
  const int length = CharacterCount();
  Start = std::clamp(Offset, 0, length);
  End = std::min(Start + 1, length);
  int line = 0;
  int pos = 1;
  Locate(Start, line, pos);
  // The end of the text and the line breaks have no symbol to ask the owner about.
  if (Start == End || pos > SizeOf(FMemo.Lines()->Get(line)))
    return QString();
  return FMemo.OnGetSymbolAttributes(&FMemo, line, pos);
}

void TMemoAccessibleText::Send(QAccessibleEvent& Event) {
  AccessibleBridge().Send(Event);
}

// Syncs first, so methods that begin by asking for the count go on with offsets that fit the
// present text.
int TMemoAccessibleText::CharacterCount() {
  Sync();
  return FOffsets.Length();
}

// Pos is 1-based in the line; its length + 1 is the line break after it.
void TMemoAccessibleText::Locate(int Offset, int& Line, int& Pos) {
  Sync();
  Offset = std::clamp(Offset, 0, FOffsets.Length());
  int start = 0;
  FOffsets.Locate(Offset, *FMemo.Lines(), Line, start);
  Pos = Offset - start + 1;
  if (FMemo.Lines()->Count() > 0)
    Pos = std::clamp(Pos, 1, SizeOf(FMemo.Lines()->Get(Line)) + 1);
}

// The way back from Locate. Line and Pos are brought into range, so a position beyond the line's
// end gives its line break. It must not call Sync, which itself comes here for the caret and the
// selection.
int TMemoAccessibleText::OffsetOf(int Line, int Pos) {
  const TStrings& lines = *FMemo.Lines();
  if (lines.Count() == 0)
    return 0;
  Line = std::clamp(Line, 0, lines.Count() - 1);
  Pos = std::clamp(Pos, 1, SizeOf(lines.Get(Line)) + 1);
  return FOffsets.LineStart(Line, lines) + Pos - 1;
}

QString TMemoAccessibleText::Text(int Start, int End) {
  const int length = CharacterCount();
  Start = std::clamp(Start, 0, length);
  // An End before Start gives an empty range; the two are not swapped.
  End = std::clamp(End, Start, length);
  if (Start == End)
    return QString();
  int line = 0;
  int pos = 1;
  Locate(Start, line, pos);
  const TStrings& lines = *FMemo.Lines();
  QString text;
  text.reserve(End - Start);
  int left = End - Start;
  // With lines "ab" and "c", offsets 1 to 4 take "b" from the first line, then the line break,
  // then "c". If Start is on a line break, the first take is 0 characters and the break follows at
  // once.
  while (left > 0) {
    const std::string& s = lines.Get(line);
    const int take = std::min(left, SizeOf(s) - pos + 1);
    text += OemToDisplayQString(s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(take)));
    left -= take;
    if (left > 0) {
      text += QLatin1Char('\n');
      --left;
      ++line;
      pos = 1;
    }
  }
  return text;
}

int TMemoAccessibleText::CaretOffset() {
  // Without a formatter there are no rows to translate the caret from.
  if (FMemo.Lines()->Count() == 0 || !FMemo.FFormatter)
    return 0;
  int line = 0;
  int pos = 1;
  FMemo.RowColToLineChar(FMemo.FCaretRow, FMemo.FCaretCol, line, pos);
  return OffsetOf(line, pos);
}

// The painted selection: an index 0 stands before the first character of its row.
void TMemoAccessibleText::CurrentSelection(int& Start, int& End) {
  Start = End = -1;
  if (!FMemo.HasSelection() || FMemo.Lines()->Count() == 0)
    return;
  int firstRow, lastRow, firstCol, lastCol;
  FMemo.GetOrderedSel(firstRow, lastRow, firstCol, lastCol);
  // A selection reaching past the last row cannot be translated and is reported as none.
  if (lastRow >= FMemo.RowCount())
    return;
  int firstLine = 0, firstPos = 1, lastLine = 0, lastPos = 0;
  FMemo.RowColToLineChar(firstRow, std::max(firstCol, 1), firstLine, firstPos);
  FMemo.RowColToLineChar(lastRow, lastCol, lastLine, lastPos);
  const TStrings& lines = *FMemo.Lines();
  Start = OffsetOf(firstLine, firstPos);
  // The last selected character is counted from 1 and included, and the same number serves as an
  // end that is not included: character 3 of a line starting at offset 10 is offset 12, and End is
  // 13. A lastPos of 0 leaves the end at the start of the line.
  End = FOffsets.LineStart(lastLine, lines) + std::clamp(lastPos, 0, SizeOf(lines.Get(lastLine)));
  if (End <= Start)
    Start = End = -1;
}

bool TMemoAccessibleText::Selection(int& Start, int& End) {
  Sync();
  CurrentSelection(Start, End);
  return Start >= 0;
}

void TMemoAccessibleText::GapToRowCol(int Offset, int& Row, int& Col) {
  int line = 0;
  int pos = 1;
  Locate(Offset, line, pos);
  FMemo.LineCharToRowCol(line, pos, Row, Col);
}

// As a caret movement without Shift: the selection goes, the caret comes into view.
void TMemoAccessibleText::MoveCaret(int Offset) {
  // Rows and columns are worked out next, so any formatting still outstanding has to be done
  // first.
  FMemo.FormatIfPending();
  FMemo.ResetSelection();
  GapToRowCol(Offset, FMemo.FCaretRow, FMemo.FCaretCol);
  FMemo.ScrollCaretIntoView();
  FMemo.UpdateCaretY();
  FMemo.UpdateCaretX();
}

void TMemoAccessibleText::Select(int Start, int End) {
  // Comes first because it drops the old selection and would drop the new one too. The caret ends
  // up at End, also when End lies before Start.
  MoveCaret(End);
  if (Start == End)
    return;
  int row = 0;
  int col = 1;
  GapToRowCol(Start, row, col);
  // Offsets are gaps between characters, while the memo's selection names the characters at its
  // ends. Selecting 2 to 5 runs from the character after gap 2 to the one before gap 5. Backwards,
  // the fixed end is the character before gap 5 and the moving end the one after gap 2, so the
  // same characters are covered.
  if (Start < End) {
    FMemo.After(row, col, FMemo.FSelStartRow, FMemo.FSelStartCol);
    FMemo.Before(FMemo.FCaretRow, FMemo.FCaretCol, FMemo.FSelEndRow, FMemo.FSelEndCol);
  } else {
    FMemo.Before(row, col, FMemo.FSelStartRow, FMemo.FSelStartCol);
    FMemo.After(FMemo.FCaretRow, FMemo.FCaretCol, FMemo.FSelEndRow, FMemo.FSelEndCol);
  }
}

void TMemoAccessibleText::SetCaretOffset(int Offset) {
  if (FMemo.Lines()->Count() == 0)
    return;
  FMemo.BeginUpdate();
  // EndUpdate stands in the finally part so that it still matches BeginUpdate when the movement
  // throws.
  TryFinally([&] { MoveCaret(Offset); }, [&] { FMemo.EndUpdate(); });
}

void TMemoAccessibleText::SetSelection(int Start, int End) {
  if (FMemo.Lines()->Count() == 0)
    return;
  FMemo.BeginUpdate();
  TryFinally([&] { Select(Start, End); }, [&] { FMemo.EndUpdate(); });
}

QRect TMemoAccessibleText::CharacterRect(int Offset) {
  // The end of the text is a place for the caret but has no character, so it gets an empty
  // rectangle.
  if (Offset < 0 || Offset >= CharacterCount())
    return QRect();
  int row = 0;
  int col = 1;
  GapToRowCol(Offset, row, col);
  const std::string text = FMemo.GetRowText(row);
  TCanvas& canvas = *FMemo.Canvas();
  // The margin of 2 pixels, the scroll offset and the widths added up one by one must match
  // OffsetAtPoint, or a point inside a character's rectangle would lead to another character.
  int x = 2 - FMemo.HorzOffset();
  for (int i = 0; i < std::min(col - 1, SizeOf(text)); ++i)
    x += canvas.CharWidth(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
  // A line break is as wide as a space.
  const unsigned char ch =
      col <= SizeOf(text) ? static_cast<unsigned char>(text[static_cast<size_t>(col - 1)]) : ' ';
  const int h = FMemo.LineHeight();
  // With row 5, top row 3 and a line height of 16 the top is 2 + 2 * 16 = 34. Rows above the view
  // get a negative offset and so a place outside it.
  const QPoint topLeft(x, 2 + (row - FMemo.TopRow()) * h);
  return QRect(FMemo.viewport()->mapToGlobal(topLeft), QSize(canvas.CharWidth(ch), h));
}

int TMemoAccessibleText::OffsetAtPoint(const QPoint& Global) {
  Sync();
  if (FMemo.Lines()->Count() == 0 || !FMemo.FFormatter)
    return -1;
  const QPoint p = FMemo.viewport()->mapFromGlobal(Global);
  // Needed because integer division rounds towards zero: a point just above the first row would
  // otherwise count as in it.
  if (p.y() < 2)
    return -1;
  const int row = FMemo.TopRow() + (p.y() - 2) / FMemo.LineHeight();
  if (row >= FMemo.RowCount())
    return -1;
  const std::string text = FMemo.GetRowText(row);
  int left = 2 - FMemo.HorzOffset();
  for (int i = 0; i < SizeOf(text); ++i) {
    const int right =
        left + FMemo.Canvas()->CharWidth(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
    // The right edge belongs to the next character, so a point falls on one character at most.
    // Points beside the text of the row give -1.
    if (p.x() >= left && p.x() < right) {
      int line = 0;
      int pos = 1;
      FMemo.RowColToLineChar(row, i + 1, line, pos);
      return OffsetOf(line, pos);
    }
    left = right;
  }
  return -1;
}

// Lines are the rows as shown, paragraphs the logical lines; a radiogram has no sentences of
// its own, so a sentence is its line too. Words are runs of letters and digits, and so are the
// runs between them.
void TMemoAccessibleText::Segment(int Offset, QAccessible::TextBoundaryType Type, int& Start,
                                  int& End) {
  const int length = CharacterCount();
  Offset = std::clamp(Offset, 0, length);
  // An empty segment at Offset is the answer wherever nothing better is found, as in a memo
  // without lines.
  Start = End = Offset;
  if (Type == QAccessible::NoBoundary) {
    Start = 0;
    End = length;
    return;
  }
  if (Type == QAccessible::CharBoundary) {
    End = std::min(Offset + 1, length);
    return;
  }
  int line = 0;
  int pos = 1;
  Locate(Offset, line, pos);
  const TStrings& lines = *FMemo.Lines();
  if (lines.Count() == 0)
    return;
  const std::string& s = lines.Get(line);
  const int lineStart = FOffsets.LineStart(line, lines);
  const int lineBreak = line + 1 < lines.Count() ? 1 : 0;
  if (Type == QAccessible::WordBoundary) {
    // A line break is a word segment by itself; at the end of the last line, which has none, the
    // segment is empty.
    if (pos > SizeOf(s)) {
      End = Offset + lineBreak;
      return;
    }
    // Positions in the stored line are used as indexes into the shown string, which relies on one
    // shown character for one byte.
    const QString shown = OemToDisplayQString(s);
    const bool word = IsWordChar(shown[pos - 1]);
    int first = pos - 1;
    int last = pos - 1;
    // In "QTH de" offset 4 gives 4 to 6, the word "de", and offset 3 gives 3 to 4, the space
    // between.
    while (first > 0 && IsWordChar(shown[first - 1]) == word)
      --first;
    while (last + 1 < shown.size() && IsWordChar(shown[last + 1]) == word)
      ++last;
    Start = lineStart + first;
    End = lineStart + last + 1;
    return;
  }
  if (Type == QAccessible::LineBoundary) {
    int row = 0;
    int col = 1;
    FMemo.LineCharToRowCol(line, pos, row, col);
    int rowLine = line;
    int rowPos = 1;
    FMemo.RowColToLineChar(row, 1, rowLine, rowPos);
    const int rowLength = SizeOf(FMemo.GetRowText(row));
    int nextLine = line + 1;
    int nextPos = 1;
    FMemo.RowColToLineChar(row + 1, 1, nextLine, nextPos);
    // The line break goes with the last row of its line. A line of 10 characters at offset 0,
    // shown as rows of 6 and 4, gives 0 to 6 and then 6 to 10, or 6 to 11 if another line follows.
    const bool lastRowOfLine = row + 1 >= FMemo.RowCount() || nextLine != line;
    Start = lineStart + rowPos - 1;
    End = Start + rowLength + (lastRowOfLine ? lineBreak : 0);
    return;
  }
  // The break is included, so the end of one segment is the start of the next. The methods for the
  // text before and after an offset build on this.
  Start = lineStart;
  End = lineStart + SizeOf(s) + lineBreak;
}

void TMemoAccessibleText::ScrollTo(int Offset) {
  if (FMemo.Lines()->Count() == 0)
    return;
  int row = 0;
  int col = 1;
  GapToRowCol(Offset, row, col);
  if (FMemo.IsRowVisible(row))
    return;
  FMemo.BeginUpdate();
  // Rows count from 0 while the scroll position counts from VertMin. The caret and the selection
  // stay where they are.
  TryFinally([&] { FMemo.VScrollTo(FMemo.Scroll().VertMin + row); }, [&] { FMemo.EndUpdate(); });
}

bool TMemoAccessibleText::ReadOnly() const {
  return FMemo.ReadOnly();
}

// Characters as typed, line breaks as Enter.
void TMemoAccessibleText::Type(const QString& S) {
  for (int i = 0; i < S.size(); ++i) {
    // Of a pair of carriage return and line feed the first is skipped and the second makes the new
    // line, so "a\r\nb" gives one Enter. Either of them alone gives one as well.
    if (S[i] == QLatin1Char('\r') && i + 1 < S.size() && S[i + 1] == QLatin1Char('\n'))
      continue;
    if (S[i] == QLatin1Char('\r') || S[i] == QLatin1Char('\n'))
      FMemo.NewLine();
    else
      FMemo.InsertChar(static_cast<char>(ShownCharToOem(S[i])));
  }
}

void TMemoAccessibleText::Insert(int Offset, const QString& S) {
  if (ReadOnly())
    return;
  FMemo.BeginUpdate();
  TryFinally(
      [&] {
        // A memo without lines has no row to put the caret in, so typing simply begins.
        if (FMemo.Lines()->Count() > 0)
          MoveCaret(Offset);
        Type(S);
      },
      [&] { FMemo.EndUpdate(); });
}

void TMemoAccessibleText::Delete(int Start, int End) {
  if (ReadOnly() || Start == End || FMemo.Lines()->Count() == 0)
    return;
  FMemo.BeginUpdate();
  TryFinally(
      [&] {
        // A range given backwards works too, since Select covers the same characters either way.
        Select(Start, End);
        FMemo.ClearSelection();
      },
      [&] { FMemo.EndUpdate(); });
}

// Typing over a selection: the replacement is undone in one step with what it replaced.
void TMemoAccessibleText::Replace(int Start, int End, const QString& S) {
  if (ReadOnly())
    return;
  // Typing nothing would leave the old text standing and merely selected, so this case has to
  // delete.
  if (S.isEmpty()) {
    Delete(Start, End);
    return;
  }
  FMemo.BeginUpdate();
  TryFinally(
      [&] {
        // When Start equals End this only places the caret, and the replacement becomes a plain
        // insertion.
        if (FMemo.Lines()->Count() > 0)
          Select(Start, End);
        Type(S);
      },
      [&] { FMemo.EndUpdate(); });
}

// ---- The accessible interface --------------------------------------------------------------

TColorMemoAccessible::TColorMemoAccessible(TColorMemo* Memo)
    : QAccessibleWidget(Memo, QAccessible::EditableText) {
  // Creates the text record right away; until it exists, TellReaders passes changes by.
  TMemoAccessibleText::Of(*Memo);
}

TMemoAccessibleText* TColorMemoAccessible::Reader() const {
  // The cast gives null when the object is gone or is no memo, so callers test the result before
  // using it.
  auto* memo = qobject_cast<TColorMemo*>(object());
  return memo ? &TMemoAccessibleText::Of(*memo) : nullptr;
}

void* TColorMemoAccessible::interface_cast(QAccessible::InterfaceType Type) {
  // The class has several bases, and the caller gets an untyped pointer. The cast picks the part
  // of the object that belongs to the interface asked for; returning this alone could point to the
  // wrong one.
  if (Type == QAccessible::TextInterface)
    return static_cast<QAccessibleTextInterface*>(this);
  if (Type == QAccessible::EditableTextInterface)
    return static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(Type);
}

QAccessible::State TColorMemoAccessible::state() const {
  QAccessible::State s = QAccessibleWidget::state();
  const bool readOnly = Reader() && Reader()->ReadOnly();
  s.editable = !readOnly;
  s.readOnly = readOnly;
  s.multiLine = true;
  s.selectableText = true;
  return s;
}

// Without a name of its own the editor is named after the window it sits in, the radiogram's.
QString TColorMemoAccessible::text(QAccessible::Text Type) const {
  QString text = QAccessibleWidget::text(Type);
  if (Type != QAccessible::Name || !text.isEmpty())
    return text;
  // The nearest parent with a title wins.
  for (const QWidget* w = widget() ? widget()->parentWidget() : nullptr; w != nullptr;
       w = w->parentWidget())
    if (!w->windowTitle().isEmpty())
      return w->windowTitle();
  return text;
}

void TColorMemoAccessible::selection(int SelectionIndex, int* StartOffset, int* EndOffset) const {
  *StartOffset = *EndOffset = 0;
  // Selection sets -1 when there is none. Going through locals leaves the caller with 0 and 0 in
  // that case.
  int start = 0;
  int end = 0;
  if (SelectionIndex == 0 && Reader() && Reader()->Selection(start, end)) {
    *StartOffset = start;
    *EndOffset = end;
  }
}

int TColorMemoAccessible::selectionCount() const {
  int start = 0;
  int end = 0;
  return Reader() && Reader()->Selection(start, end) ? 1 : 0;
}

// The memo has one selection: a new one takes the place of the old.
void TColorMemoAccessible::addSelection(int StartOffset, int EndOffset) {
  if (Reader())
    Reader()->SetSelection(StartOffset, EndOffset);
}

void TColorMemoAccessible::removeSelection(int SelectionIndex) {
  // Putting the caret where it already stands drops the selection, because MoveCaret resets it
  // first.
  if (SelectionIndex == 0 && Reader())
    Reader()->SetCaretOffset(Reader()->CaretOffset());
}

void TColorMemoAccessible::setSelection(int SelectionIndex, int StartOffset, int EndOffset) {
  if (SelectionIndex == 0 && Reader())
    Reader()->SetSelection(StartOffset, EndOffset);
}

int TColorMemoAccessible::cursorPosition() const {
  return Reader() ? Reader()->CaretOffset() : 0;
}

void TColorMemoAccessible::setCursorPosition(int Position) {
  if (Reader())
    Reader()->SetCaretOffset(Position);
}

QString TColorMemoAccessible::text(int StartOffset, int EndOffset) const {
  return Reader() ? Reader()->Text(StartOffset, EndOffset) : QString();
}

// Finds the segment at Offset and then the one holding the character just before it. In "QTH de"
// with offset 5 and words, the first is 4 to 6 and the answer is the space, 3 to 4. If the first
// segment starts at 0 nothing comes before it, and the offsets stay -1.
QString TColorMemoAccessible::textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type,
                                               int* StartOffset, int* EndOffset) const {
  *StartOffset = *EndOffset = -1;
  if (!Reader())
    return QString();
  int start = 0;
  int end = 0;
  Reader()->Segment(Offset, Type, start, end);
  if (start == 0)
    return QString();
  Reader()->Segment(start - 1, Type, start, end);
  *StartOffset = start;
  *EndOffset = end;
  return Reader()->Text(start, end);
}

QString TColorMemoAccessible::textAfterOffset(int Offset, QAccessible::TextBoundaryType Type,
                                              int* StartOffset, int* EndOffset) const {
  *StartOffset = *EndOffset = -1;
  if (!Reader())
    return QString();
  int start = 0;
  int end = 0;
  Reader()->Segment(Offset, Type, start, end);
  // The segment at Offset reaches the end of the text, so none follows. Otherwise its end is the
  // first offset of the next one.
  if (end >= Reader()->CharacterCount())
    return QString();
  Reader()->Segment(end, Type, start, end);
  *StartOffset = start;
  *EndOffset = end;
  return Reader()->Text(start, end);
}

QString TColorMemoAccessible::textAtOffset(int Offset, QAccessible::TextBoundaryType Type,
                                           int* StartOffset, int* EndOffset) const {
  *StartOffset = *EndOffset = -1;
  if (!Reader())
    return QString();
  Reader()->Segment(Offset, Type, *StartOffset, *EndOffset);
  return Reader()->Text(*StartOffset, *EndOffset);
}

int TColorMemoAccessible::characterCount() const {
  return Reader() ? Reader()->CharacterCount() : 0;
}

QRect TColorMemoAccessible::characterRect(int Offset) const {
  return Reader() ? Reader()->CharacterRect(Offset) : QRect();
}

int TColorMemoAccessible::offsetAtPoint(const QPoint& Point) const {
  return Reader() ? Reader()->OffsetAtPoint(Point) : -1;
}

// The second index is not used: the row where the substring starts is what comes into view.
void TColorMemoAccessible::scrollToSubstring(int StartIndex, int) {
  if (Reader())
    Reader()->ScrollTo(StartIndex);
}

// The colours say nothing a reader needs; what the owner marks in the text, it tells itself.
QString TColorMemoAccessible::attributes(int Offset, int* StartOffset, int* EndOffset) const {
  auto* memo = qobject_cast<TColorMemo*>(object());
  // Reader makes the same cast on the same object, so it is not null here. Without a handler the
  // whole text is one run without attributes, and its end is not set before Offset.
  if (memo && memo->OnGetSymbolAttributes)
    return Reader()->Attributes(Offset, *StartOffset, *EndOffset);
  *StartOffset = 0;
  *EndOffset = std::max(characterCount(), Offset);
  return QString();
}

void TColorMemoAccessible::deleteText(int StartOffset, int EndOffset) {
  if (Reader())
    Reader()->Delete(StartOffset, EndOffset);
}

void TColorMemoAccessible::insertText(int Offset, const QString& Text) {
  if (Reader())
    Reader()->Insert(Offset, Text);
}

void TColorMemoAccessible::replaceText(int StartOffset, int EndOffset, const QString& Text) {
  if (Reader())
    Reader()->Replace(StartOffset, EndOffset, Text);
}

namespace {

// Qt offers the class names of an object from its own up through its bases, so classes derived
// from the memo get here too. Null leaves the object to other factories; a returned interface
// passes to Qt.
QAccessibleInterface* ColorMemoAccessibleFactory(const QString& Key, QObject* Object) {
  if (Key == QLatin1String(TColorMemo::staticMetaObject.className()))
    if (auto* memo = qobject_cast<TColorMemo*>(Object))
      return new TColorMemoAccessible(memo);
  return nullptr;
}

} // namespace

void InstallColorMemoAccessibility() {
  // The static makes the installation happen once, however often this is called.
  static const bool installed = [] {
    QAccessible::installFactory(ColorMemoAccessibleFactory);
    return true;
  }();
  (void)installed;
}

void TColorMemo::SymbolAttributesChanged() {
  // Without a listener the event is not even made.
  if (!AccessibleBridge().Listening())
    return;
  QAccessibleEvent event(this, QAccessible::TextAttributeChanged);
  AccessibleBridge().Send(event);
}
