#pragma once
// Helpers shared by the memo tests: a memo on a fixed-pitch canvas of 8 x 16 pixels per
// character, with the internal steps of the later editing operations reachable.
#include "ColorMem.h"
#include "Errors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checks the invariants of a formatted row list against its lines.
inline ::testing::AssertionResult FormatterIsSound(const TFormatter& F, const TStrings& Lines) {
  int row = 0;
  for (int line = 0; line < Lines.Count(); ++line) {
    const std::string& s = Lines[line];
    if (row >= F.Count())
      return ::testing::AssertionFailure() << "line " << line << " has no row";
    if (s.empty()) {
      const TFormatLine& r = F.GetLine(row++);
      if (r.LineIndex != line || r.StartPos != 0 || r.EndPos != 0 || !r.Text.empty())
        return ::testing::AssertionFailure() << "bad row of empty line " << line;
      continue;
    }
    int next = 1;
    while (next <= static_cast<int>(s.size())) {
      if (row >= F.Count())
        return ::testing::AssertionFailure() << "line " << line << " not covered past " << next;
      const TFormatLine& r = F.GetLine(row++);
      if (r.LineIndex != line || r.StartPos != next || r.EndPos < r.StartPos)
        return ::testing::AssertionFailure()
               << "row " << row - 1 << " of line " << line << " starts at " << r.StartPos
               << ", expected " << next;
      if (r.Text != s.substr(static_cast<size_t>(r.StartPos - 1),
                             static_cast<size_t>(r.EndPos - r.StartPos + 1)))
        return ::testing::AssertionFailure() << "row " << row - 1 << " text differs";
      next = r.EndPos + 1;
    }
    if (next != static_cast<int>(s.size()) + 1)
      return ::testing::AssertionFailure() << "line " << line << " overrun";
  }
  if (row != F.Count())
    return ::testing::AssertionFailure() << "extra rows: " << F.Count() - row;
  return ::testing::AssertionSuccess();
}

inline std::vector<std::string> RowTexts(const TFormatter& F) {
  std::vector<std::string> rows;
  for (int i = 0; i < F.Count(); ++i)
    rows.push_back(F.GetLine(i).Text);
  return rows;
}

// The memo on the test canvas, with real key and mouse input, and its inner state in reach.
class TTestMemo : public TColorMemo {
public:
  // The inner operations and state the tests look at.
  using TColorMemo::BuildContextMenu;
  using TColorMemo::Caret;
  using TColorMemo::CaretPixel;
  using TColorMemo::ChangedRowsKnown;
  using TColorMemo::ClearUndo;
  using TColorMemo::DeleteChar;
  using TColorMemo::FCaretCol;
  using TColorMemo::FCaretRow;
  using TColorMemo::FirstChangedRow;
  using TColorMemo::FormatLines;
  using TColorMemo::Formatter;
  using TColorMemo::FSelEndCol;
  using TColorMemo::FSelEndRow;
  using TColorMemo::FSelStartCol;
  using TColorMemo::FSelStartRow;
  using TColorMemo::GetRowText;
  using TColorMemo::HasSelection;
  using TColorMemo::HorzPageChars;
  using TColorMemo::HorzRange;
  using TColorMemo::HorzStep;
  using TColorMemo::HScrollTo;
  using TColorMemo::InsertChar;
  using TColorMemo::IsAllSelected;
  using TColorMemo::IsCaretRowVisible;
  using TColorMemo::IsCaretXVisible;
  using TColorMemo::IsModified;
  using TColorMemo::IsSelected;
  using TColorMemo::LastChangedRow;
  using TColorMemo::LineHeight;
  using TColorMemo::Loaded;
  using TColorMemo::PaintFirstRow;
  using TColorMemo::PaintFromTop;
  using TColorMemo::PaintLastRow;
  using TColorMemo::PaintRect;
  using TColorMemo::PaintToBottom;
  using TColorMemo::PaintTop;
  using TColorMemo::RowEndCol;
  using TColorMemo::SaveUndo;
  using TColorMemo::ScrollCaretIntoView;
  using TColorMemo::ScrollToLeft;
  using TColorMemo::ScrollToRowEnd;
  using TColorMemo::SelectWord;
  using TColorMemo::SelEndCol;
  using TColorMemo::SelEndRow;
  using TColorMemo::SelStartCol;
  using TColorMemo::SelStartRow;
  using TColorMemo::SetFastPaths;
  using TColorMemo::ShiftState;
  using TColorMemo::ShownImage;
  using TColorMemo::State;
  using TColorMemo::TextWidth;
  using TColorMemo::TopRow;
  using TColorMemo::UndoRecord;
  using TColorMemo::UpdateScrollRanges;
  using TColorMemo::VisibleRows;
  using TColorMemo::WMHScroll;
  using TColorMemo::WMVScroll;

  // Without a border, on the fixed-pitch canvas; or as a new memo is, where AsCreated.
  explicit TTestMemo(bool AsCreated = false) {
    if (AsCreated)
      return;
    SetBorderStyle(bsNone);
    SetCanvas(std::make_unique<TFixedPitchCanvas>(8, 16));
  }

  // Client area of exactly Width x Height while no bar is shown.
  void SetClient(int Width, int Height) {
    resize(Width, Height);
    QApplication::processEvents();
  }

  // Shown without the focus; the tests that need it take it.
  void ShowAndPaint() {
    show();
    QApplication::processEvents();
    clearFocus();
    QApplication::processEvents();
    viewport()->repaint();
  }

  // A left click on the gap before column Col of visual row Row, with Shift held for a
  // Shift+click: the caret moves as the mouse moves it. The gap must be in view.
  void ClickGap(int Row, int Col, bool Shift) {
    const std::string text = GetRowText(Row);
    const int h = LineHeight();
    const QPoint p(2 + Canvas()->TextWidth(text.substr(0, static_cast<size_t>(Col - 1))) -
                       HorzOffset(),
                   2 + (Row - TopRow()) * h + h / 2);
    if (!viewport()->rect().adjusted(2, 2, -2, -2).contains(p))
      ADD_FAILURE() << "gap " << Row << "," << Col << " is out of view";
    else
      ClickAt(p, Shift);
  }
  // A left click at a point of the client area.
  void ClickAt(QPoint P, bool Shift) {
    const Qt::KeyboardModifiers mods = Shift ? Qt::ShiftModifier : Qt::NoModifier;
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(type, QPointF(P), QPointF(viewport()->mapToGlobal(P)), Qt::LeftButton,
                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
      QApplication::sendEvent(viewport(), &e);
    }
  }

  // A key as Qt delivers it, with the text it types.
  void PressKey(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) {
    QTest::keyClick(this, K, M);
  }
  // Characters typed as Qt delivers them: Unicode text with its key.
  void TypeText(const QString& Text, Qt::KeyboardModifiers M = Qt::NoModifier) {
    for (const QChar c : Text) {
      const int key = c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
      QKeyEvent press(QEvent::KeyPress, key, M, QString(c));
      QApplication::sendEvent(this, &press);
      QKeyEvent release(QEvent::KeyRelease, key, M, QString(c));
      QApplication::sendEvent(this, &release);
    }
  }

  // A selection put in place as a fixture, for the operations that read it.
  void SetSelection(int StartRow, int StartCol, int EndRow, int EndCol) {
    BeginUpdate();
    FSelStartRow = StartRow;
    FSelStartCol = StartCol;
    FSelEndRow = EndRow;
    FSelEndCol = EndCol;
    EndUpdate();
  }

  using TColorMemo::Exclude;
  using TColorMemo::Include;
  using TColorMemo::KeepInLayout;
};

// Records every colour callback of the paints it watches.
struct TColorCall {
  unsigned char Ch;
  int Row;
  int Col;
  bool Selected;
  TColor Text;
  TColor Back;
};

inline void RecordColors(TColorMemo& Memo, std::vector<TColorCall>& Calls) {
  Memo.OnGetSymbolColor = [&Calls](TObject*, unsigned char Ch, int Row, int Col, bool Selected,
                                   TColor& Text, TColor& Back) {
    Calls.push_back(TColorCall{Ch, Row, Col, Selected, Text, Back});
  };
}
