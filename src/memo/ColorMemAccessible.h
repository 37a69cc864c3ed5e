#pragma once
// What assistive technology reads of the memo: its text as the screen shows it, the caret, the
// selection and where a character stands, and editing that acts as typing does. Offsets count
// the characters as shown, one per byte, with one line break between lines.
#include "LineRope.h"
#include "Strings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class TColorMemo;

// Where the memo's events go: the toolkit's bridge to assistive technology, which listens only
// while a reader is active. Tests put a recorder in its place.
class TAccessibleBridge {
public:
  virtual ~TAccessibleBridge() = default;
  virtual bool Listening() const { return QAccessible::isActive(); }
  virtual void Send(QAccessibleEvent& Event) { QAccessible::updateAccessibility(&Event); }
};
TAccessibleBridge& AccessibleBridge();
// None puts the toolkit's back.
void SetAccessibleBridge(TAccessibleBridge* Bridge);

// The offset of every line, kept as blocks of lines with their lengths summed: a change of a
// few lines redoes only the blocks that hold them.
class TLineOffsets {
public:
  void Build(const TStrings& Lines);
  // Lines Head .. OldCount - Tail - 1 have become lines Head .. Lines.Count() - Tail - 1.
  void Replace(int Head, int Tail, int OldCount, const TStrings& Lines);
  // Characters of the whole text.
  int Length() const;
  int LineStart(int Line, const TStrings& Lines) const;
  // The line that holds Offset (its line break included) and where that line starts.
  void Locate(int Offset, const TStrings& Lines, int& Line, int& Start) const;

private:
  struct TBlock {
    int Lines;
    // Every line counted with a line break after it.
    int Chars;
  };
  // Blocks for lines First .. Last - 1.
  static std::vector<TBlock> MakeBlocks(int First, int Last, const TStrings& Lines);
  std::vector<TBlock> FBlocks;
};

// The memo's side of its accessible interface: offsets mapped to lines through the offsets
// above, made when a reader first asks, and the changes told as they happen while one listens.
class TMemoAccessibleText {
public:
  // The memo's own, made at the first call.
  static TMemoAccessibleText& Of(TColorMemo& Memo);
  explicit TMemoAccessibleText(TColorMemo& Memo) : FMemo(Memo) {}

  // After every change of the memo: tells a listening reader what changed, and nothing else.
  void Changed();

  int CharacterCount();
  QString Text(int Start, int End);
  int CaretOffset();
  void SetCaretOffset(int Offset);
  // False without a selection.
  bool Selection(int& Start, int& End);
  // The caret goes to End; Start = End removes the selection.
  void SetSelection(int Start, int End);
  // In screen coordinates.
  QRect CharacterRect(int Offset);
  int OffsetAtPoint(const QPoint& Global);
  void Segment(int Offset, QAccessible::TextBoundaryType Type, int& Start, int& End);
  // The owner's attributes of one character, which is their run.
  QString Attributes(int Offset, int& Start, int& End);
  void ScrollTo(int Offset);
  void Insert(int Offset, const QString& S);
  void Delete(int Start, int End);
  void Replace(int Start, int End, const QString& S);
  bool ReadOnly() const;

private:
  // The lines and offsets brought up to the memo's lines, telling a reader what changed.
  void Sync();
  void Resync();
  void TellTextChange(int OldCount);
  QString LinesText(int First, int Last, const TLineRope& Lines) const;
  QString LinesText(int First, int Last, const TStrings& Lines) const;
  void Locate(int Offset, int& Line, int& Pos);
  int OffsetOf(int Line, int Pos);
  void GapToRowCol(int Offset, int& Row, int& Col);
  void MoveCaret(int Offset);
  void Select(int Start, int End);
  void Type(const QString& S);
  void CurrentSelection(int& Start, int& End);
  void Send(QAccessibleEvent& Event);

  TColorMemo& FMemo;
  bool FSynced = false;
  // The lines as the reader was last told them, and the lines' change count then.
  TLineRope FShown;
  uint64_t FChangeCount = 0;
  TLineOffsets FOffsets;
  int FCaret = 0;
  int FSelStart = -1;
  int FSelEnd = -1;
};

// The memo as an editable text control, for every TColorMemo.
class TColorMemoAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
  explicit TColorMemoAccessible(TColorMemo* Memo);
  void* interface_cast(QAccessible::InterfaceType Type) override;
  QAccessible::State state() const override;
  QString text(QAccessible::Text Type) const override;

  void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override;
  int selectionCount() const override;
  void addSelection(int StartOffset, int EndOffset) override;
  void removeSelection(int SelectionIndex) override;
  void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int Position) override;
  QString text(int StartOffset, int EndOffset) const override;
  QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* StartOffset,
                           int* EndOffset) const override;
  QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* StartOffset,
                          int* EndOffset) const override;
  QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* StartOffset,
                       int* EndOffset) const override;
  int characterCount() const override;
  QRect characterRect(int Offset) const override;
  int offsetAtPoint(const QPoint& Point) const override;
  void scrollToSubstring(int StartIndex, int EndIndex) override;
  QString attributes(int Offset, int* StartOffset, int* EndOffset) const override;

  void deleteText(int StartOffset, int EndOffset) override;
  void insertText(int Offset, const QString& Text) override;
  void replaceText(int StartOffset, int EndOffset, const QString& Text) override;

private:
  // None once the memo is gone.
  TMemoAccessibleText* Reader() const;
};

// Makes the memo's interface known to the toolkit; runs once, however often it is called.
void InstallColorMemoAccessibility();
