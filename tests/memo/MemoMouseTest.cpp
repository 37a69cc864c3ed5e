// The mouse: clicks, Shift+clicks, drags past the edges, double clicks, and the context menu.
#include "MemoInputSupport.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

using Lines = std::vector<std::string>;

// Sends presses, moves and releases at chosen pixels to the memo's viewport and checks the caret,
// the selection and the selecting state, then does the same for the context menu. A click picks
// the nearest gap between characters, Shift keeps the anchor, and a drag past an edge moves the
// caret one step for each move event. Drags need the focus, so those tests skip themselves where
// the platform gives none. The menu is mostly tested by building it directly; one test lets it
// really pop up and closes it from a timer.
class MouseTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    memo.SetText("abcdef\r\ngh\r\nijklmn");
  }
  // A point a given number of pixels into the character after gap Col, where Gap gives the
  // boundary itself. At(0, 3, 4) has x = 2 + 16 + 4 = 22, the middle of 'c'.
  QPoint At(int Row, int Col, int IntoCell) const {
    return QPoint(2 + (Col - 1) * CellW + IntoCell, 2 + Row * CellH + 5);
  }
};

TEST_F(MouseTest, AClickPutsTheCaretOnTheNearerSideOfACharacter) {
  struct Case {
    int Into, Col;
  };
  // A cell is 8 pixels wide, so 4 is exactly half and still counts as left, while 5 goes to the
  // gap after the character.
  for (const Case& c : {Case{0, 3}, Case{4, 3}, Case{5, 4}, Case{7, 4}}) {
    Click(At(0, 3, c.Into));
    EXPECT_EQ(Caret(), RowCol(0, c.Col)) << c.Into << " pixels into 'c'";
    EXPECT_EQ(memo.CaretPixel().X, 2 + (c.Col - 1) * CellW);
  }
  Click(QPoint(150, Gap(1, 1).y()));
  EXPECT_EQ(Caret(), RowCol(1, 3)) << "right of the row's end";
  // y = 190 is far below the three rows, so the last row is taken. The x still counts: 20 is 2
  // pixels into the third character, hence gap 3.
  Click(QPoint(20, 190));
  EXPECT_EQ(Caret(), RowCol(2, 3)) << "below the last row";
}

TEST_F(MouseTest, ClicksOnTheBorderPixelsKeepTheCaretButDropTheSelection) {
  const int w = memo.viewport()->width(), h = memo.viewport()->height();
  // The text area starts at pixel 2, so 0 and 1 are border at the left and the top, as is the last
  // pixel at the right and the bottom.
  for (const QPoint p : {QPoint(0, 10), QPoint(1, 10), QPoint(20, 0), QPoint(20, 1),
                         QPoint(w - 1, 10), QPoint(20, h - 1)}) {
    SCOPED_TRACE(testing::PrintToString(std::make_pair(p.x(), p.y())));
    memo.ClickGap(0, 2, false);
    memo.ClickGap(0, 4, true);
    // Only the press is sent here, so that the state can be read before the release ends the
    // selecting.
    Mouse(QEvent::MouseButtonPress, p);
    EXPECT_EQ(Caret(), RowCol(0, 4));
    EXPECT_FALSE(memo.HasSelection());
    EXPECT_TRUE(memo.State() & msMouseSelecting) << "a mouse selection starts all the same";
    Mouse(QEvent::MouseButtonRelease, p);
    EXPECT_FALSE(memo.State() & msMouseSelecting);
  }
  Click(QPoint(2, Gap(0, 1).y()));
  EXPECT_EQ(Caret(), RowCol(0, 1)) << "the first pixel inside counts";
}

TEST_F(MouseTest, PlainClickDropsTheSelectionAndShiftClickExtendsIt) {
  memo.ClickGap(0, 3, false);
  memo.ClickGap(0, 5, true); // "cd", anchor first
  // The anchor at gap 3 stays while the caret jumps to the other side of it, from "cd" to "ab".
  // The start column is then 2, the character just left of the anchor.
  Click(At(0, 1, 1), Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "ab");
  EXPECT_EQ(memo.SelStartCol(), 2);
  Click(At(2, 3, 1), Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "cdef\r\ngh\r\nij");
  Click(At(1, 2, 1));
  EXPECT_FALSE(memo.HasSelection());
  EXPECT_EQ(Caret(), RowCol(1, 2));
}

TEST_F(MouseTest, DraggingSelectsAndPastEachEdgeStepsTheCaret) {
  if (!Focus())
    GTEST_SKIP() << "the platform gives no focus";
  memo.SetClient(2 + 10 * CellW + 2, 4 + 3 * CellH); // ten characters, three rows
  memo.SetScrollBars(ssNone);
  memo.SetWordWrap(false);
  memo.SetText("0123456789\r\nabcdefghij\r\nABCDEFGHIJ\r\nklmnopqrst\r\nKLMNOPQRST");
  // The anchor is row 1, gap 3, and it holds for all the moves below.
  Mouse(QEvent::MouseButtonPress, At(1, 3, 1));
  Mouse(QEvent::MouseMove, At(1, 6, 1));
  EXPECT_EQ(memo.GetSelText(), "cde");
  const int w = memo.viewport()->width(), h = memo.viewport()->height();
  // The distance past the edge doesn't matter: 20 pixels outside still move the caret by a single
  // character, from 6 to 5.
  Mouse(QEvent::MouseMove, QPoint(-20, 20));
  EXPECT_EQ(Caret(), RowCol(1, 5)) << "one character left per move";
  Mouse(QEvent::MouseMove, QPoint(-20, 20));
  EXPECT_EQ(Caret(), RowCol(1, 4));
  Mouse(QEvent::MouseMove, QPoint(w + 5, 20));
  EXPECT_EQ(Caret(), RowCol(1, 5)) << "right";
  Mouse(QEvent::MouseMove, QPoint(30, -5));
  EXPECT_EQ(Caret(), RowCol(0, 5)) << "up";
  Mouse(QEvent::MouseMove, QPoint(30, h + 5));
  EXPECT_EQ(Caret(), RowCol(1, 5)) << "down";
  Mouse(QEvent::MouseMove, QPoint(30, h + 5));
  Mouse(QEvent::MouseMove, QPoint(30, h + 5));
  EXPECT_EQ(Caret(), RowCol(3, 5)) << "the view scrolls";
  // The first three rows are in view, so the step to row 2 needs no scrolling and the step to row
  // 3 scrolls by one. VertPos counts from 1, so it becomes 2.
  EXPECT_EQ(memo.Scroll().VertPos, 2);
  EXPECT_EQ(memo.GetSelText(), "cdefghij\r\nABCDEFGHIJ\r\nklmn");
  // This point is outside both at the left and at the top; only the column changes, from 5 to 4.
  Mouse(QEvent::MouseMove, QPoint(-5, -5));
  EXPECT_EQ(Caret(), RowCol(3, 4)) << "past a corner sideways first";
  Mouse(QEvent::MouseButtonRelease, QPoint(-5, -5));
  Mouse(QEvent::MouseMove, QPoint(-5, -5));
  EXPECT_EQ(Caret(), RowCol(3, 4)) << "after the release moves do nothing";
}

TEST_F(MouseTest, DraggingPastTheLeftEdgeScrollsHorizontally) {
  if (!Focus())
    GTEST_SKIP() << "the platform gives no focus";
  memo.SetScrollBars(ssBoth);
  memo.SetClient(2 + 10 * CellW + 2, 100);
  memo.SetText(std::string(40, 'x'));
  Key(Qt::Key_End);
  ASSERT_GT(memo.Scroll().HorzPos, 1);
  Mouse(QEvent::MouseButtonPress, QPoint(40, 10));
  // Which gap the press hits depends on how far End has scrolled the view, so it is read here, not
  // worked out.
  const int start = memo.GetCaretPos().X;
  for (int i = 0; i < 30; ++i)
    Mouse(QEvent::MouseMove, QPoint(-3, 10));
  EXPECT_EQ(Caret(), RowCol(0, start - 30));
  EXPECT_TRUE(memo.IsCaretXVisible());
  EXPECT_EQ(memo.GetSelLength(), 30);
}

TEST_F(MouseTest, DoubleClickSelectsAWordWithTheBlanksAfterIt) {
  // The words start at columns 1, 6 and 10, with blanks at 4 and 5 and the tab at 9. Six pixels
  // into column 7 is nearest to gap 8, still within "two", and the selection runs on over the tab
  // to gap 10.
  memo.SetText("one  two\tthree\r\n\r\nx");
  struct Case {
    QPoint P;
    const char* Selected;
  };
  for (const Case& c : {Case{At(0, 2, 1), "one  "}, Case{At(0, 7, 6), "two\t"},
                        Case{At(0, 6, 2), "one  "}, // the left half of 't': the word before
                        Case{At(0, 12, 1), "three"}, Case{At(0, 1, 1), "one  "}}) {
    DoubleClick(c.P);
    EXPECT_EQ(memo.GetSelText(), c.Selected);
    EXPECT_FALSE(memo.State() & msMouseSelecting);
  }
  DoubleClick(At(0, 7, 6));
  EXPECT_EQ(Caret(), RowCol(0, 10)) << "after the blanks";
  DoubleClick(At(1, 1, 1));
  EXPECT_FALSE(memo.HasSelection()) << "an empty row";
}

// Separators are left out, so the eight entries of the menu give six states, in menu order.
std::vector<bool> EnabledStates(QMenu& Menu) {
  std::vector<bool> states;
  for (QAction* a : Menu.actions())
    if (!a->isSeparator())
      states.push_back(a->isEnabled());
  return states;
}

TEST_F(MouseTest, ContextMenuItemsAndTheirEnabledStates) {
  {
    const std::unique_ptr<QMenu> menu = memo.BuildContextMenu();
    QStringList captions;
    for (QAction* a : menu->actions())
      captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(captions, (QStringList{"&Отменить", "-", "&Вырезать", "&Копировать", "Вст&авить",
                                     "&Удалить", "-", "Выделить в&се"}));
    EXPECT_EQ(EnabledStates(*menu), (std::vector<bool>{false, false, false, false, false, true}))
        << "no undo, no selection, nothing on the clipboard";
  }
  struct Case {
    const char* Name;
    // All is applied after Select and widens the selection to the whole text.
    bool ReadOnly, Select, ClipText, All;
    std::vector<bool> Enabled; // Undo, Cut, Copy, Paste, Delete, Select all
  };
  // The read-only case has both a selection and text on the clipboard, so read-only alone explains
  // why Cut, Paste and Delete are off. Undo and Copy stay on. Select all is off only when
  // everything is selected already.
  const Case cases[] = {
      {"a selection", false, true, false, false, {true, true, true, false, true, true}},
      {"read-only", true, true, true, false, {true, false, true, false, false, true}},
      {"text on the clipboard", false, false, true, false, {true, false, false, true, false, true}},
      {"all selected", false, true, true, true, {true, true, true, true, true, false}},
  };
  // Typed once before the loop, so Undo is on in all four cases, read-only too.
  Type("x"); // an undo snapshot
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    memo.SetReadOnly(c.ReadOnly);
    memo.ClickGap(0, 1, false);
    if (c.Select)
      memo.ClickGap(0, 3, true);
    if (c.All)
      memo.SelectAll();
    if (c.ClipText)
      clipboard.SetAsText("");
    else
      clipboard.SetNonText();
    const std::unique_ptr<QMenu> menu = memo.BuildContextMenu();
    EXPECT_EQ(EnabledStates(*menu), c.Enabled);
  }
}

TEST_F(MouseTest, ContextMenuItemsRunTheirCommands) {
  memo.SetText("abcdef");
  memo.ClickGap(0, 2, false);
  memo.ClickGap(0, 4, true);
  // The index counts separators: 1 and 6 are the lines between the groups. A new menu is built for
  // each command and lives until trigger returns.
  auto trigger = [&](int Index) { memo.BuildContextMenu()->actions()[Index]->trigger(); };
  trigger(3); // copy
  EXPECT_EQ(clipboard.GetAsText(), "bc");
  trigger(2); // cut
  EXPECT_EQ(memo.Text(), "adef");
  trigger(4); // paste
  EXPECT_EQ(memo.Text(), "abcdef");
  trigger(5); // delete the pasted, still selected text
  EXPECT_EQ(memo.Text(), "adef");
  trigger(0); // undo
  EXPECT_EQ(memo.Text(), "abcdef");
  trigger(7); // select all
  EXPECT_TRUE(memo.IsAllSelected());
}

// Closes any menu that pops up, noting its items.
QStringList CloseNextPopup() {
  QStringList shown;
  // Looks up to 50 times, 10 ms apart, and stops once a menu has been noted. The list stays empty
  // if none appears. Separators add an empty text, so they count as entries too.
  for (int i = 0; i < 50 && shown.isEmpty(); ++i) {
    QTest::qWait(10);
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      for (QAction* a : menu->actions())
        shown << a->text();
      menu->close();
    }
  }
  return shown;
}

TEST_F(MouseTest, RightClickShowsTheBuiltInMenuOnlyWithoutAnOwnersMenu) {
  QStringList shown;
  // The timer is set before the click, because a menu may run its own event loop and keep the
  // click from returning. The timer then fires inside that loop and closes the menu.
  QTimer::singleShot(0, [&] { shown = CloseNextPopup(); });
  Mouse(QEvent::MouseButtonPress, QPoint(20, 10), Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 10), Qt::RightButton);
  QTest::qWait(20);
  // Six commands and two separators.
  ASSERT_EQ(shown.size(), 8);
  EXPECT_EQ(shown.last(), "Выделить в&се");

  QMenu owners;
  // The owner's menu has no items, so any text noted from now on could only come from the built-in
  // one.
  memo.PopupMenu = &owners;
  shown.clear();
  // An empty list can't tell "not looked yet" from "nothing found", so a flag marks the end of the
  // search. The loop below waits for it, which also keeps these locals alive while the timer's
  // code uses them.
  bool looked = false;
  QTimer::singleShot(0, [&] {
    shown = CloseNextPopup();
    looked = true;
  });
  Mouse(QEvent::MouseButtonPress, QPoint(20, 10), Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, QPoint(20, 10), Qt::RightButton);
  while (!looked)
    QTest::qWait(10);
  EXPECT_TRUE(shown.isEmpty());
}

TEST_F(MouseTest, AFontChangeKeepsTheCaretBeforeItsCharacterAndInView) {
  memo.SetClient(200, 4 + 3 * CellH);
  memo.SetScrollBars(ssBoth);
  std::string text;
  for (int i = 0; i < 10; ++i)
    text += "line" + std::to_string(i) + "\r\n";
  memo.SetText(text);
  memo.ClickGap(2, 3, false);
  // With rows 40 pixels high instead of 16, the client area of 52 pixels holds one full row, so
  // the view has to scroll to keep row 2 visible. The caret's x goes from 18 to 26, still before
  // the third character.
  memo.SetCanvas(std::make_unique<TFixedPitchCanvas>(12, 40));
  EXPECT_EQ(Caret(), RowCol(2, 3));
  EXPECT_TRUE(memo.IsCaretRowVisible());
  EXPECT_EQ(memo.CaretPixel().X, 2 + 2 * 12);
}

} // namespace
