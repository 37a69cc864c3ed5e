#pragma once
// Input for the memo tests: real Qt key and mouse events sent to a shown memo, with the clipboard
// and the beep replaced by recording stand-ins.
#include "MemoTestSupport.h"

#include "Clipboard.h"
#include "ScriptedModalUI.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

// Characters of the fixed-pitch test canvas are 8 pixels wide and 16 high, from x = 2, y = 2.
constexpr int CellW = 8;
constexpr int CellH = 16;
inline QPoint Gap(int Row, int Col) {
  return QPoint(2 + (Col - 1) * CellW, 2 + Row * CellH + CellH / 2);
}

class InputTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetClipboard(&clipboard);
    SetModalUI(&ui);
    memo.SetClient(200, 200);
    memo.ShowAndPaint();
  }
  void TearDown() override {
    SetClipboard(nullptr);
    SetModalUI(nullptr);
  }

  // Focus, so that the caret exists and mouse moves count; false where the platform gives none.
  bool Focus() {
    memo.activateWindow();
    memo.setFocus();
    QApplication::processEvents();
    return memo.hasFocus();
  }

  void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier) { memo.PressKey(K, M); }
  void Type(const QString& Text, Qt::KeyboardModifiers M = Qt::NoModifier) {
    memo.TypeText(Text, M);
  }

  void Mouse(QEvent::Type T, QPoint P, Qt::MouseButton B = Qt::LeftButton,
             Qt::KeyboardModifiers M = Qt::NoModifier) {
    const Qt::MouseButtons held =
        T == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(B);
    QMouseEvent e(T, QPointF(P), QPointF(memo.viewport()->mapToGlobal(P)),
                  T == QEvent::MouseMove ? Qt::NoButton : B, held, M);
    QApplication::sendEvent(memo.viewport(), &e);
  }
  void Click(QPoint P, Qt::KeyboardModifiers M = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, P, Qt::LeftButton, M);
    Mouse(QEvent::MouseButtonRelease, P, Qt::LeftButton, M);
  }
  void DoubleClick(QPoint P) {
    Click(P);
    Mouse(QEvent::MouseButtonDblClick, P);
    Mouse(QEvent::MouseButtonRelease, P);
  }

  std::vector<std::string> LineList() const {
    std::vector<std::string> lines;
    for (int i = 0; i < memo.Lines()->Count(); ++i)
      lines.push_back((*memo.Lines())[i]);
    return lines;
  }
  TPoint Caret() const { return memo.GetCaretPos(); }
  int Beeps() const { return ui.CountOf("beep"); }

  TMemoryClipboard clipboard;
  TScriptedModalUI ui;
  TTestMemo memo;
};

// Row and column, as GetCaretPos gives them the other way round.
inline TPoint RowCol(int Row, int Col) {
  return TPoint{Col, Row};
}
