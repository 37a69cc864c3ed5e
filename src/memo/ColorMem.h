#pragma once
// The colour memo: a multi-line 8-bit text editor drawn character by character, which asks its
// owner for the colours of every character it paints.
//
// Where its members are written:
//   ColorMem.cpp             creation, properties, the update bracket and the painted state,
//                            the line-list, font and colour hooks, focus, the caret's place
//   ColorMemLayout.cpp       FormatLines and its row comparison, MeasureLines, line widths and
//                            the widest line, PaintWidth, HorzOffset, TopRow, the scroll ranges
//   ColorMemCaret.cpp        position mapping, UpdateCaretX/Y, RowEndCol, CaretFromPoint,
//                            Reformat, KeepInLayout, WordWrap
//   ColorMemScroll.cpp       the scroll messages and bars, VScrollTo/HScrollTo, bringing the
//                            caret into view, ScrollBars, the window's move and resize, the wheel
//   ColorMemSelection.cpp    the selection model, its text, length and deletion
//   ColorMemEdit.cpp         typing, InsertText, line breaks, deleting, MaxLength
//   ColorMemClipboard.cpp    select-all, copy, cut and paste
//   ColorMemUndo.cpp         the undo snapshot and Undo
//   ColorMemMove.cpp         the ten caret movements
//   ColorMemKeys.cpp         the key events and the key tables
//   ColorMemMouse.cpp        the mouse events and the word selection
//   ColorMemContextMenu.cpp  the built-in context menu
//   ColorMemPaint.cpp        Paint, the paint band and the drawn rows
//   ColorMemAccessible.cpp   what a screen reader reads and is told of every change
#include "Canvas.h"
#include "Caret.h"
#include "Finally.h"
#include "Format.h"
#include "LineRope.h"
#include "SymColor.h"

#include "Color.h"
#include "Font.h"
#include "Strings.h"
#include "Types.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QScrollBar;
class TMemoAccessibleText;

enum TMemoStateFlag : unsigned {
  msFormatPending = 1u << 0,
  msScrollRangePending = 1u << 1,
  msScrollResetPending = 1u << 2,
  msMouseSelecting = 1u << 3,
  msInternalChange = 1u << 4,
  msCaretHidden = 1u << 5,
  msPartialPaint = 1u << 6,
  msFullRepaint = 1u << 7,
};
using TMemoState = unsigned;

enum TScrollStyle { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };
enum TBorderStyle { bsNone = 0, bsSingle = 1 };

// Scroll codes of the scroll messages; the horizontal ones share the values.
enum TScrollCode {
  SB_LINEUP = 0,
  SB_LINEDOWN = 1,
  SB_PAGEUP = 2,
  SB_PAGEDOWN = 3,
  SB_THUMBPOSITION = 4,
  SB_THUMBTRACK = 5,
  SB_TOP = 6,
  SB_BOTTOM = 7,
  SB_ENDSCROLL = 8,
  SB_LINELEFT = SB_LINEUP,
  SB_LINERIGHT = SB_LINEDOWN,
  SB_PAGELEFT = SB_PAGEUP,
  SB_PAGERIGHT = SB_PAGEDOWN,
};

// Kinds of change that take an undo snapshot.
constexpr int ukDelete = 24;
constexpr int ukUndo = 26;
constexpr int ukInsert = 1001;

struct TMemoScroll {
  int VertMin = 1;
  int VertMax = 1;
  int VertPos = 1;
  int HorzMin = 1;
  int HorzMax = 1;
  int HorzPos = 1;
  friend bool operator==(const TMemoScroll& a, const TMemoScroll& b) {
    return a.VertMin == b.VertMin && a.VertMax == b.VertMax && a.VertPos == b.VertPos &&
           a.HorzMin == b.HorzMin && a.HorzMax == b.HorzMax && a.HorzPos == b.HorzPos;
  }
  friend bool operator!=(const TMemoScroll& a, const TMemoScroll& b) { return !(a == b); }
};

// Where the caret stands, what is selected and how far the view is scrolled: what an undo
// snapshot keeps and puts back, and what the last paint showed. Copied whole.
struct TMemoPlace {
  int CaretRow = 0;
  int CaretCol = 1;
  int CaretX = 2;
  int CaretY = 2;
  int SelStartRow = -1;
  int SelStartCol = -1;
  int SelEndRow = -1;
  int SelEndCol = -1;
  TMemoScroll Scroll;
  bool SameSelection(const TMemoPlace& Other) const {
    return SelStartRow == Other.SelStartRow && SelStartCol == Other.SelStartCol &&
           SelEndRow == Other.SelEndRow && SelEndCol == Other.SelEndCol;
  }
};

// The memo as it was last painted; its caret plays no part. The layout is shared with the memo
// while the memo's own is that very layout, since a layout is never changed once built.
struct TModifyState : TMemoPlace {
  std::shared_ptr<const TFormatter> Formatter;
  // The text line by line, and the change count of the lines when it was taken: a paint that
  // follows no change of the lines compares nothing.
  TLineRope Text;
  uint64_t TextChangeCount = 0;
};

// The undo snapshot as the owner may read it.
struct TUndoRecord : TMemoPlace {
  bool Valid = false;
  int Kind = 0;
  std::string Text;
};

// The undo snapshot: its text is held as lines that it shares with the other copies of the text,
// with the change count of the lines when they were these.
struct TUndoSnapshot : TMemoPlace {
  bool Valid = false;
  int Kind = 0;
  TLineRope Lines;
  uint64_t ChangeCount = 0;
};

// Puts Middle in place of the elements of V between its first Head and last Tail elements,
// moving as few of the others as it can.
template <class T>
void ReplaceMiddle(std::vector<T>& V, int Head, int Tail, std::vector<T>&& Middle) {
  const auto first = V.begin() + Head;
  const size_t oldSize = V.size() - static_cast<size_t>(Head + Tail);
  const size_t common = std::min(oldSize, Middle.size());
  std::move(Middle.begin(), Middle.begin() + static_cast<std::ptrdiff_t>(common), first);
  const auto rest = first + static_cast<std::ptrdiff_t>(common);
  if (oldSize > common)
    V.erase(rest, rest + static_cast<std::ptrdiff_t>(oldSize - common));
  else
    V.insert(rest, std::make_move_iterator(Middle.begin() + static_cast<std::ptrdiff_t>(common)),
             std::make_move_iterator(Middle.end()));
}

// The owner's key events, which run before the memo's own handling; a key set to 0 does nothing.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// Row is the 0-based logical line, Col the 1-based position in it.
using TMemoColorEvent = std::function<void(TObject* Sender, unsigned char Ch, int Row, int Col,
                                           bool Selected, TColor& TextColor, TColor& BkColor)>;

// What a reader is told of the character at Row, Col besides the character itself, as
// "name:value;" pairs; empty for nothing. Row and Col as for the colours.
using TMemoAttributesEvent = std::function<QString(TObject* Sender, int Row, int Col)>;

class TColorMemo : public QAbstractScrollArea, public TObject {
  Q_OBJECT

public:
  explicit TColorMemo(QWidget* AOwner = nullptr);
  ~TColorMemo() override;

  // Properties.
  TCanvas* Canvas() const { return FCanvas.get(); }
  // Replaces the drawing and measuring surface; the new canvas takes the memo's font.
  void SetCanvas(std::unique_ptr<TCanvas> ACanvas);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // The memo's own list; it may be replaced by a new list object, so read it afresh.
  TStrings* Lines() const { return FLines.get(); }
  void SetLines(const TStrings& Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  int MaxLength() const { return FMaxLength; }
  // A shorter limit than the text cuts the text; negative values are refused.
  void SetMaxLength(int Value);
  TSymbolColor* TextColor() const { return FTextColor.get(); }
  void SetTextColor(const TSymbolColor& Value) { FTextColor->Assign(Value); }
  TSymbolColor* SelectColor() const { return FSelectColor.get(); }
  void SetSelectColor(const TSymbolColor& Value) { FSelectColor->Assign(Value); }
  TSymbolColor* DisableColor() const { return FDisableColor.get(); }
  void SetDisableColor(const TSymbolColor& Value) { FDisableColor->Assign(Value); }
  std::string Text() const;
  void SetText(const std::string& Value);
  std::string Version() const { return FVersion; }
  void SetVersion(const std::string&) {}
  // The background of the text area.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // The memo's font; its changes relay the text out.
  TFont& Font() { return FFont; }

  // Events.
  TMemoColorEvent OnGetSymbolColor;
  TMemoAttributesEvent OnGetSymbolAttributes;
  TNotifyEvent OnChange;
  TNotifyEvent OnStartPaint;
  TNotifyEvent OnEndPaint;
  TNotifyEvent AfterEnter;
  TNotifyEvent AfterExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  // The owner's context menu; without one the memo shows its own.
  QMenu* PopupMenu = nullptr;

  // Public operations.
  // The owner's attributes have changed: a listening reader is told so.
  void SymbolAttributesChanged();
  void Undo();
  bool CanUndo() const { return FUndo.Valid; }
  int GetSelLength() const;
  std::string GetSelText() const;
  void ClearSelection();
  void InsertText(const std::string& S);
  void SelectAll();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  TPoint GetCaretPos() const { return TPoint{FCaretCol, FCaretRow}; }
  int HorzOffset();

  // What the other windows call besides: the document window repaints after its colours
  // change; the frame maps the selection to the text for keying; the benchmarks and the
  // development tools place the caret and scroll as a user would.
  void RepaintNow();
  void RowColToLineChar(int Row, int Col, int& Line, int& Pos) const;
  void LineCharToRowCol(int Line, int Pos, int& Row, int& Col) const;
  void GetOrderedSel(int& FirstRow, int& LastRow, int& FirstCol, int& LastCol) const;
  void BeginUpdate();
  void EndUpdate();
  void TextHome();
  void LineHome();
  void CaretRight();
  void CaretDown();
  void CaretFromPoint(int X, int Y);
  void ExtendSelection(int OldRow, int OldCol);
  void VScrollTo(int Pos);
  // The shift state of the last key or button press, recorded by the input handlers.
  void SetShiftState(TShiftState Value) { FShiftState = Value; }
  const TMemoScroll& Scroll() const { return FScroll; }
  int CaretRow() const { return FCaretRow; }
  int CaretCol() const { return FCaretCol; }
  int PageRows() const { return FPageRows; }

protected:
  // Runs after the memo has been read from a stored form.
  void Loaded();

  // Editing.
  void InsertChar(char Ch);
  void NewLine();
  void DeleteChar(int Direction);
  void DoCopy();
  void DoCut();
  void DoPaste();

  // Caret movements.
  void TextEnd();
  void LineEnd();
  void CaretLeft();
  void CaretUp();
  void PageUp();
  void PageDown();
  // Scrolls to VertPos keeping the caret's place in the window, extending a selection.
  void MovePage(int VertPos);

  // The double-click word selection.
  void SelectWord();
  // The built-in context menu as a right click shows it; the caller owns it.
  std::unique_ptr<QMenu> BuildContextMenu();

  // Scrolling.
  void HScrollTo(int Pos);
  void ScrollCaretIntoView();
  void ScrollToLeft();
  void ScrollToRowEnd();
  // The scroll messages, with full 32-bit positions.
  void WMVScroll(int Code, int Pos);
  void WMHScroll(int Code, int Pos);
  void WMWindowPosChanged();
  void WMSetFont();

  // The update bracket and the painted state.
  void UpdateChanges();
  bool IsModified() const;

  // Caret and position mapping.
  std::string GetRowText(int Row) const;
  void UpdateCaretX();
  void UpdateCaretY();
  bool IsRowVisible(int Row) const;
  bool IsCaretRowVisible() const;
  bool IsCaretXVisible() const;
  int LineHeight() const;
  int RowEndCol(int Row, int& X);
  void Reformat(bool ResetScroll);

  // Layout and view metrics.
  int TopRow() const;
  void FormatLines();
  void MeasureLines();
  int PaintWidth() const;
  void UpdateScrollRanges();
  void ApplyScrollPos();
  void ResetScrollPos();

  // Selection.
  bool HasSelection() const;
  void ResetSelection();
  bool IsSelecting() const;
  void CheckSelecting();
  bool IsSelected(int Row, int Col) const;
  bool IsAllSelected() const;

  // Undo.
  void SaveUndo(int Kind);
  void SetUndoKind(int Kind) { FUndo.Kind = Kind; }
  void ClearUndo();
  TUndoRecord UndoRecord() const;

  // Read access to the inner state.
  TMemoState State() const { return FState; }
  const TFormatter* Formatter() const { return FFormatter.get(); }
  TPoint CaretPixel() const { return TPoint{FCaretX, FCaretY}; }
  const TCaret* Caret() const { return FCaret.get(); }
  TShiftState ShiftState() const { return FShiftState; }
  int SelStartRow() const { return FSelStartRow; }
  int SelStartCol() const { return FSelStartCol; }
  int SelEndRow() const { return FSelEndRow; }
  int SelEndCol() const { return FSelEndCol; }
  int VisibleRows() const { return FVisibleRows; }
  int TextWidth() const { return FTextWidth; }
  double HorzStep() const { return FHorzStep; }
  int HorzRange() const { return FHorzRange; }
  int HorzPageChars() const { return FHorzPageChars; }
  bool ChangedRowsKnown() const { return FChangedRowsKnown; }
  int FirstChangedRow() const { return FFirstChangedRow; }
  int LastChangedRow() const { return FLastChangedRow; }
  int PaintFirstRow() const { return FPaintFirstRow; }
  int PaintLastRow() const { return FPaintLastRow; }
  int PaintTop() const { return FPaintTop; }
  TRect PaintRect() const { return FPaintRect; }
  bool PaintFromTop() const { return FPaintFromTop; }
  bool PaintToBottom() const { return FPaintToBottom; }
  // What the window shows, the caret left out.
  const QImage& ShownImage() const { return FBackBuffer; }
  // Off: every relayout, comparison and undo works on the whole text, the way the memo is
  // specified; on (the default): only on what changed, with the same results.
  void SetFastPaths(bool Value) { FFastPaths = Value; }

  virtual void Change();
  // The context menu's items.
  virtual void UndoClick();
  virtual void CutClick();
  virtual void CopyClick();
  virtual void PasteClick();
  virtual void DeleteClick();
  virtual void SelectAllClick();

  void JoinLines(int A, int B);
  void EnsureLine();
  void PutLine(int Index, const std::string& S);
  // Makes the lines those of a text that Lines.Text gave.
  void RestoreLines(const std::string& Text);
  // A layout left stale by the owner's change of the lines is built before an edit reads it.
  void FormatIfPending();
  // The common frame of the caret movements: selection handling around Body, in one update.
  template <class TBody> void Movement(TBody Body);
  void ReplaceSelection();
  template <class TBody> void Insertion(TBody Body);
  // Body in one update whose end repaints every visible row.
  template <class TBody> void FullRepaintUpdate(TBody Body);
  // The key messages: key down, system key down (Alt without Ctrl) and character.
  void WMKeyDown(int Key);
  void WMSysKeyDown(int Key);
  void WMChar(char Ch);

  void Paint();
  void CalcPaintRange();

  bool event(QEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void scrollContentsBy(int, int) override {}

  // State flags.
  bool Has(TMemoStateFlag Flag) const { return (FState & Flag) != 0; }
  void Include(TMemoStateFlag Flag) { FState |= Flag; }
  void Exclude(TMemoStateFlag Flag) { FState &= ~static_cast<unsigned>(Flag); }

  void SaveModifyState();
  bool TextChanged() const;
  // The caret, selection and scroll fields as one place, and back.
  TMemoPlace Place() const;
  void SetPlace(const TMemoPlace& Value);
  void LinesChanged(TObject* Sender);
  void ResetState();
  void InvalidateLayout();
  void ResetCaret();
  void ResetScroll();
  void FontChanged(TObject* Sender);
  void TextColorChanged(TObject* Sender);
  void SelectColorChanged(TObject* Sender);
  void DisableColorChanged(TObject* Sender);
  std::unique_ptr<TFormatter> NewFormatter();
  TRect ClientRect() const;
  int ClientWidth() const;
  int ClientHeight() const;
  int RowCount() const { return FFormatter ? FFormatter->Count() : 0; }
  bool HasFocus() const;

  // The gap-to-character rules of the selection.
  void After(int Row, int Col, int& SelRow, int& SelCol) const;
  void Before(int Row, int Col, int& SelRow, int& SelCol) const;
  // After a relayout: a caret or selection end left outside the new rows is brought back.
  void KeepInLayout();
  void SetMovingEnd(int Row, int Col) {
    FSelEndRow = Row;
    FSelEndCol = Col;
  }

  std::shared_ptr<TFormatter> FFormatter;
  std::unique_ptr<TCaret> FCaret;
  TMemoState FState = 0;
  int FCaretRow = 0;
  int FCaretCol = 1;
  int FCaretX = 2;
  int FCaretY = 2;
  TMemoScroll FScroll;
  int FSelStartRow = -1;
  int FSelStartCol = -1;
  int FSelEndRow = -1;
  int FSelEndCol = -1;
  TShiftState FShiftState = 0;
  int FTextWidth = 0;
  double FHorzStep = 0;
  int FHorzRange = 0;
  int FVisibleRows = 0;
  int FPageRows = 0;
  int FHorzPageChars = 0;
  int FUpdateCount = 0;
  TModifyState FModifyState;
  bool FChangedRowsKnown = false;
  int FFirstChangedRow = 0;
  int FLastChangedRow = 0;
  // The rows that show differently from the painted layout: changed, from another line or
  // position, or gone.
  bool FMovedRowsKnown = false;
  int FFirstMovedRow = 0;
  int FLastMovedRow = 0;
  int FPaintFirstRow = 0;
  int FPaintLastRow = 0;
  int FPaintTop = 0;
  TRect FPaintRect;
  bool FPaintFromTop = false;
  bool FPaintToBottom = false;
  TUndoSnapshot FUndo;
  std::unique_ptr<TStrings> FLines;
  TBorderStyle FBorderStyle = bsSingle;
  TScrollStyle FScrollBars = ssNone;
  bool FReadOnly = false;
  bool FWordWrap = true;
  bool FHideSelection = true;
  bool FWantReturns = true;
  int FMaxLength = 0;
  std::unique_ptr<TSymbolColor> FTextColor;
  std::unique_ptr<TSymbolColor> FSelectColor;
  std::unique_ptr<TSymbolColor> FDisableColor;
  TNotifyEvent FOldFontChange;
  std::string FVersion;

private:
  friend class TMemoAccessibleText;
  // Tells a screen reader what the last change did; nothing until one has asked for the memo.
  void TellReaders();
  std::unique_ptr<TMemoAccessibleText> FAccessibleText;

  void ApplyBorderStyle();
  void ConnectScrollBar(QScrollBar* Bar, Qt::Orientation Orientation);
  void ScrollBarAction(Qt::Orientation Orientation, int Action);
  void ScrollBarReleased(Qt::Orientation Orientation);
  QScrollBar* Bar(Qt::Orientation Orientation) const;
  // Which lines differ from a copy taken when the lines' change count was Since and that has
  // OldCount lines: the first Head and the last Tail lines are the same in both.
  void UnchangedLines(uint64_t Since, int OldCount, int& Head, int& Tail) const;
  // Widths of the logical lines, brought up to date for the lines changed since last time.
  const std::vector<int>& LineWidths();
  void FollowWidestLine(bool Incremental, int Head, int Tail, int OldCount);
  void FollowWidestLineInChanges(int Head, int Tail, int OldCount);
  // The changed and moved rows against an older layout, row by row.
  void CompareEveryRow(const TFormatter& Old, int& First, int& Last, int& FirstMoved,
                       int& LastMoved) const;
  bool NewUndoLinesShared(TLineRope& Lines) const;
  bool NewUndoLinesCopied(TLineRope& Lines) const;
  void CountWidth(int Width, int Change);
  // The lines as they are now, sharing what they can with the painted text.
  TLineRope CurrentLines() const;
  // Makes the lines those of Saved, which were the lines at change count Since, changing only the
  // lines that differ.
  void RestoreChangedLines(const TLineRope& Saved, uint64_t Since);
  // Range and page set at once; an empty range hides the bar.
  void SetBarRangePage(Qt::Orientation Orientation, int Min, int Max, int Page);
  void SetBarRange(Qt::Orientation Orientation, int Min, int Max);
  void SetBarPos(Qt::Orientation Orientation, int Pos);
  void FollowClientSize();
  // Relays the text out keeping the caret before its character, the view put back to the start
  // if ResetScroll.
  void RelayoutKeepingCaret(bool ResetScroll);
  void ApplyVertical();
  void ApplyHorizontal();
  void DrawRows(const TRect& Clip);
  // The shift of the text that Paint applies.
  int PaintOffset();
  // Whether the view itself moved since the last paint, so that every row shows elsewhere.
  bool ViewMoved();
  void WidenToSelection(int First, int Last);
  void FitBackBuffer();

  TFont FFont;
  std::unique_ptr<TCanvas> FCanvas;
  // What FFormatter was built from: the lines' change count and number, the font's change count;
  // false after a new canvas.
  uint64_t FLayoutChangeCount = 0;
  int FLayoutLineCount = 0;
  uint64_t FLayoutFontChangeCount = 0;
  bool FLayoutReusable = false;
  std::vector<int> FLineWidths;
  uint64_t FLineWidthsChangeCount = 0;
  uint64_t FLineWidthsFontChangeCount = 0;
  bool FLineWidthsValid = false;
  // The first of the widest lines wider than 4 pixels, or -1.
  int FWidestLine = -1;
  // How many lines are of each width in pixels.
  std::map<int, int> FWidthCounts;
  bool FFastPaths = true;
  // The cells of the row being painted, kept to spare an allocation per row.
  std::vector<TCanvas::TCell> FRowCells;
  TColor FColor = clWindow;
  bool FCtl3D = true;
  bool FDestroying = false;
  bool FInPaint = false;
  bool FFollowingClientSize = false;
  // Wheel movement not yet worth a notch (high-resolution wheels send fractions).
  int FWheelDelta = 0;
  TDrawnCaret FSystemCaret;
  // What the window shows, so that the caret can be drawn and taken away without a repaint.
  QImage FBackBuffer;
  // The view of the last paint.
  struct TPaintedView {
    int TopRow = 0;
    int Offset = 0;
    int Width = 0;
    TRect Client;
  } FPaintedView;
};

template <class TBody> void TColorMemo::FullRepaintUpdate(TBody Body) {
  BeginUpdate();
  TryFinally(Body, [&] {
    Include(msFullRepaint);
    EndUpdate();
  });
}
