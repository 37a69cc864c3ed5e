// The key tables and the caret movements they run, driven by Qt key events.
#include "MemoInputSupport.h"

#include "CodePages.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Lines = std::vector<std::string>;

// Sends one key at a time to a shown memo and checks the caret, the selection, the text or the
// clipboard after it. Tests on this fixture begin with three rows of 6, 2 and 6 characters, unless
// they set their own text, and place the caret with ClickGap before the keys go in. Rows count
// from 0 and columns from 1, a column being the gap before a character, so a row of 6 characters
// has gaps 1 to 7. The two tests of Enter and the focus build their own windows instead, because
// there the key has to pass between widgets.
class KeysTest : public InputTest {
protected:
  void SetUp() override {
    // The base part comes first: it installs the recording clipboard and beep, and sizes and shows
    // the memo that then gets the text.
    InputTest::SetUp();
    memo.SetText("abcdef\r\ngh\r\nijklmn");
  }
};

struct MoveCase {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Mods;
  int Row, Col;     // the caret before
  int ToRow, ToCol; // and after
  // The selected text after the key, with a row break as "\r\n"; an empty string means that
  // nothing is selected.
  const char* Selected;
};

TEST_F(KeysTest, MovementKeysWithAndWithoutShiftCtrlAndAlt) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                              ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
  // The cases are built around the short middle row "gh", whose last gap is 3. Up from row 2, gap
  // 6 therefore lands on gap 3. Shift+Up from row 1, gap 2 selects from gap 2 of row 0 up to the
  // start point, which is "bcdef", the row break and "g".
  const MoveCase cases[] = {
      {"Left", Qt::Key_Left, none, 1, 2, 1, 1, ""},
      {"Shift+Left", Qt::Key_Left, shift, 1, 2, 1, 1, "g"},
      {"Ctrl+Left", Qt::Key_Left, ctrl, 1, 2, 1, 1, ""},
      {"Alt+Left is a system key", Qt::Key_Left, alt, 1, 2, 1, 2, ""},
      {"Ctrl+Alt+Left", Qt::Key_Left, ctrl | alt, 1, 2, 1, 1, ""},
      {"Left at a row start", Qt::Key_Left, none, 1, 1, 0, 7, ""},
      {"Shift+Left at a row start", Qt::Key_Left, shift, 1, 1, 0, 7, "\r\n"},
      {"Right", Qt::Key_Right, none, 1, 2, 1, 3, ""},
      {"Shift+Right", Qt::Key_Right, shift, 1, 2, 1, 3, "h"},
      {"Right at a row end", Qt::Key_Right, none, 0, 7, 1, 1, ""},
      {"Up", Qt::Key_Up, none, 1, 2, 0, 2, ""},
      {"Shift+Up", Qt::Key_Up, shift, 1, 2, 0, 2, "bcdef\r\ng"},
      {"Up onto a shorter row", Qt::Key_Up, none, 2, 6, 1, 3, ""},
      {"Down", Qt::Key_Down, none, 1, 2, 2, 2, ""},
      {"Shift+Down", Qt::Key_Down, shift, 1, 2, 2, 2, "h\r\ni"},
      {"Home", Qt::Key_Home, none, 2, 4, 2, 1, ""},
      {"Shift+Home", Qt::Key_Home, shift, 2, 4, 2, 1, "ijk"},
      {"End", Qt::Key_End, none, 2, 4, 2, 7, ""},
      {"Shift+End", Qt::Key_End, shift, 2, 4, 2, 7, "lmn"},
      {"Ctrl+Home", Qt::Key_Home, ctrl, 1, 2, 0, 1, ""},
      {"Ctrl+Shift+Home", Qt::Key_Home, ctrl | shift, 1, 2, 0, 1, "abcdef\r\ng"},
      {"Ctrl+End", Qt::Key_End, ctrl, 1, 2, 2, 7, ""},
      {"Ctrl+Shift+End", Qt::Key_End, ctrl | shift, 1, 2, 2, 7, "h\r\nijklmn"},
      {"Page Up with the view at the top", Qt::Key_PageUp, none, 1, 2, 1, 2, ""},
      {"Page Down with the view at the bottom", Qt::Key_PageDown, none, 1, 2, 1, 2, ""},
      {"Left at the start of the text", Qt::Key_Left, none, 0, 1, 0, 1, ""},
      {"Right at the end of the text", Qt::Key_Right, none, 2, 7, 2, 7, ""},
      {"Up on the top row", Qt::Key_Up, none, 0, 3, 0, 3, ""},
      {"Down on the last row", Qt::Key_Down, none, 2, 3, 2, 3, ""},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // With false as its last argument ClickGap also drops the selection. The cases depend on this:
    // Page Up at the top leaves a selection alone, and the case before it has just made one.
    memo.ClickGap(c.Row, c.Col, false);
    Key(c.Key, c.Mods);
    EXPECT_EQ(Caret(), RowCol(c.ToRow, c.ToCol));
    EXPECT_EQ(memo.GetSelText(), c.Selected);
    // None of these keys may change the text, and the next case relies on finding it whole.
    EXPECT_EQ(memo.Text(), "abcdef\r\ngh\r\nijklmn");
  }
}

// The anchor is gap 3. Two steps right reach gap 5 and select "cd", two steps left come back to
// gap 3 with nothing selected, and a third reaches gap 2 and selects "b" on the other side. The
// anchor has to survive the moment when the selection is empty.
TEST_F(KeysTest, ShiftLeftAcrossTheAnchor) {
  memo.ClickGap(0, 3, false);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "cd");
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_FALSE(memo.HasSelection()) << "back at the anchor";
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "b");
  // The start column belongs to the anchor's side: for a selection running left from gap 3 it is
  // 2, the column of the character just left of the anchor.
  EXPECT_EQ(memo.SelStartCol(), 2);
}

// The anchor is row 0, gap 2, and the caret goes to (1,2), (1,3), (2,3), back to (1,3) and then
// (0,3). The last stop is one gap to the right of the anchor on the anchor's own row, so just "b"
// is left. Rows must be compared before columns to tell which end comes first.
TEST_F(KeysTest, ASelectionOverSeveralRowsKeepsItsAnchor) {
  memo.ClickGap(0, 2, false);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  Key(Qt::Key_Right, Qt::ShiftModifier); // the moving end now has the anchor's column
  EXPECT_EQ(memo.GetSelText(), "bcdef\r\ngh");
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "bcdef\r\ngh\r\nij");
  Key(Qt::Key_Up, Qt::ShiftModifier);
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "b") << "above the anchor gap";
}

TEST_F(KeysTest, MovementsAtTheEndsKeepOrDropTheSelection) {
  memo.ClickGap(0, 3, false);
  // The anchor is gap 3 and the caret stands at the very start of the text, so neither Left nor Up
  // has anywhere to go.
  memo.ClickGap(0, 1, true);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "ab") << "with Shift nothing moves, and the selection stays";
  Key(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(memo.GetSelText(), "ab");
  Key(Qt::Key_Left);
  EXPECT_FALSE(memo.HasSelection()) << "without Shift it goes";
  EXPECT_EQ(Caret(), RowCol(0, 1));
}

TEST_F(KeysTest, EditingAndClipboardKeys) {
  memo.ClickGap(0, 2, false);
  memo.ClickGap(0, 4, true); // "bc"
  // A known value on the clipboard makes a copy by the plain Insert key visible.
  clipboard.SetAsText("old");
  Key(Qt::Key_Insert);
  EXPECT_EQ(clipboard.GetAsText(), "old") << "Insert alone does nothing";
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(clipboard.GetAsText(), "bc");
  Key(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ((*memo.Lines())[0], "adef") << "Shift+Delete deletes";
  // A new value, so that the paste below can't pass with the "bc" left by the copy.
  clipboard.SetAsText("Q");
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ((*memo.Lines())[0], "aQdef");
  Key(Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(clipboard.GetAsText(), "Q") << "Ctrl+Shift+Insert copies";
}

TEST_F(KeysTest, CtrlCharactersAreCommandsAndNeverText) {
  memo.ClickGap(0, 2, false);
  memo.ClickGap(0, 4, true);
  Type("c", Qt::ControlModifier);
  EXPECT_EQ(clipboard.GetAsText(), "bc");
  Type("x", Qt::ControlModifier);
  EXPECT_EQ((*memo.Lines())[0], "adef");
  // The paste goes in at the gap left by the cut and leaves the pasted text selected. Ctrl+Z then
  // takes the whole paste back in one step.
  Type("v", Qt::ControlModifier);
  EXPECT_EQ((*memo.Lines())[0], "abcdef");
  EXPECT_EQ(memo.GetSelText(), "bc");
  Type("z", Qt::ControlModifier);
  EXPECT_EQ((*memo.Lines())[0], "adef");
  // Right without Shift drops any selection the undo may have left, so the check after Ctrl+A
  // starts from none.
  Key(Qt::Key_Right);
  Type("a", Qt::ControlModifier);
  EXPECT_FALSE(memo.HasSelection()) << "Ctrl+A selects nothing";
  // The event is built by hand because it needs a key, both modifiers and a text at once. Windows
  // reports AltGr as Ctrl+Alt, so this is how a character made with AltGr looks. The memo neither
  // inserts it nor beeps.
  QKeyEvent altGr(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@");
  QApplication::sendEvent(&memo, &altGr);
  EXPECT_EQ((*memo.Lines())[0], "adef") << "a character made with Ctrl+Alt";
  EXPECT_EQ(Beeps(), 0);
}

TEST_F(KeysTest, AltBackspaceUndoes) {
  memo.ClickGap(0, 1, false);
  Type("x");
  Key(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ((*memo.Lines())[0], "abcdef");
  // An undo can itself be undone, so two in a row bring back the text as it was before the first,
  // with the "x" in it.
  Key(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ((*memo.Lines())[0], "xabcdef") << "the second undo undoes the first";
}

TEST_F(KeysTest, BackspaceAndDeleteRemoveTheSelection) {
  for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete}) {
    // The text is set anew for each key, since the key before has removed "bc" from it.
    memo.SetText("abcdef");
    memo.ClickGap(0, 2, false);
    memo.ClickGap(0, 4, true);
    Key(k);
    EXPECT_EQ(memo.Text(), "adef");
    // The caret was at gap 4, the end of the selection, and has to move to gap 2, where the
    // removed text began.
    EXPECT_EQ(Caret(), RowCol(0, 2));
  }
}

TEST_F(KeysTest, TheOwnersKeyEventsRunFirst) {
  std::vector<int> downs, ups;
  // The key code is passed by reference. The hook notes it first and clears it afterwards, so 37
  // is in the list although the memo then does nothing with the key.
  memo.OnKeyDown = [&](TObject* Sender, int& Key, TShiftState) {
    EXPECT_EQ(Sender, &memo);
    downs.push_back(Key);
    if (Key == 37) // Left
      Key = 0;
  };
  memo.OnKeyUp = [&](TObject*, int& Key, TShiftState) { ups.push_back(Key); };
  memo.ClickGap(0, 3, false);
  Key(Qt::Key_Left);
  EXPECT_EQ(Caret(), RowCol(0, 3)) << "a key cleared by the owner does nothing";
  Key(Qt::Key_Right);
  EXPECT_EQ(Caret(), RowCol(0, 4));
  EXPECT_EQ(downs, (std::vector<int>{37, 39}));
  // Clearing a key on its way down doesn't hold back the key-up event, which still carries the
  // full code.
  EXPECT_EQ(ups, (std::vector<int>{37, 39}));

  // Typed characters arrive in the ANSI code page; the owner may turn them into OEM or drop them.
  std::vector<unsigned char> pressed;
  // The character is passed by reference too: '\0' drops it, and any other value replaces what was
  // typed. The casts to unsigned char matter where char is signed, since 0xC0 would otherwise
  // reach the conversion as a negative number.
  memo.OnKeyPress = [&](TObject*, char& Key) {
    pressed.push_back(static_cast<unsigned char>(Key));
    Key = Key == 'q' ? '\0' : static_cast<char>(AnsiToOemChar(static_cast<unsigned char>(Key)));
  };
  memo.SetText("");
  Type(QStringLiteral("Аяq"));
  // The hook sees 0xC0 and 0xFF for the two Cyrillic letters and turns them into 0x80 and 0xEF,
  // which is what the text holds. The 'q' is seen but not inserted. 0xFF is a useful edge, being
  // -1 as a signed char.
  EXPECT_EQ(pressed, (std::vector<unsigned char>{0xC0, 0xFF, 'q'}));
  EXPECT_EQ(memo.Text(), "\x80\xEF");
}

TEST_F(KeysTest, TypedCyrillicWithoutAHookIsAnsi) {
  memo.SetText("");
  Type(QStringLiteral("Жж"));
  // With no hook to convert them, the ANSI bytes go into the text as they are.
  EXPECT_EQ(memo.Text(), "\xC6\xE6");
}

TEST(MemoKeys, EnterWithoutWantReturnsMovesTheFocus) {
  TScriptedModalUI ui;
  SetModalUI(&ui);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // Plain new is enough: adding the widgets to the layout makes the window their parent, and it
  // deletes them.
  auto* memo = new TTestMemo;
  auto* next = new QLineEdit;
  layout->addWidget(memo);
  layout->addWidget(next);
  window.show();
  window.activateWindow();
  memo->setFocus();
  QApplication::processEvents();
  if (!memo->hasFocus()) {
    SetModalUI(nullptr);
    GTEST_SKIP() << "the platform gives no focus";
  }
  memo->SetText("abcd");
  memo->ClickGap(0, 3, false);
  memo->SetWantReturns(false);
  // The caret is at gap 3 of "abcd", so the break gives "ab" and "cd". The plain Enter that
  // follows must leave the count at 2 and pass the focus on.
  QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(memo->Lines()->Count(), 2) << "Ctrl+Enter still breaks the line";
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_TRUE(next->hasFocus());
  // The window holds just these two fields, so Tab from the second wraps round to the memo.
  QTest::keyClick(next, Qt::Key_Tab);
  EXPECT_TRUE(memo->hasFocus());
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus()) << "Tab stays with the focus chain";
  // Neither the plain Enter nor the Tab has left anything in the text.
  EXPECT_EQ(memo->Text(), "ab\r\ncd");
  SetModalUI(nullptr);
}

// Enter belongs to a dialog's default button and Escape to the dialog's cancel; the memo keeps
// them only where the dialog has no use for them.
TEST(MemoKeys, EnterAndEscapeGoToTheDialogsDefaultAndCancel) {
  TScriptedModalUI ui;
  SetModalUI(&ui);
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* memo = new TTestMemo;
  auto* ok = new QPushButton(QStringLiteral("OK"));
  layout->addWidget(memo);
  layout->addWidget(ok);
  ok->setDefault(true);
  int clicks = 0;
  QObject::connect(ok, &QPushButton::clicked, [&clicks] { ++clicks; });
  std::vector<int> keyDowns;
  // Notes each key that reaches the memo, to tell a key the dialog took from one the memo saw and
  // ignored.
  memo->OnKeyDown = [&keyDowns](TObject*, int& Key, TShiftState) { keyDowns.push_back(Key); };
  dialog.show();
  dialog.activateWindow();
  memo->setFocus();
  QApplication::processEvents();
  if (!memo->hasFocus()) {
    SetModalUI(nullptr);
    GTEST_SKIP() << "the platform gives no focus";
  }
  memo->SetText("abcd");
  memo->ClickGap(0, 3, false);

  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(clicks, 1) << "the default button acts";
  EXPECT_EQ(memo->Text(), "abcd");
  EXPECT_TRUE(keyDowns.empty()) << "the memo never sees the key";

  // The break leaves the caret at the start of "cd". The next Enter breaks there again, which is
  // why an empty row appears between "ab" and "cd".
  QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(memo->Text(), "ab\r\ncd") << "the dialog has no use for Ctrl+Enter";
  ok->setDefault(false);
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(memo->Text(), "ab\r\n\r\ncd") << "without a default button Enter is the memo's";
  EXPECT_EQ(clicks, 1);

  // Emptied so that only Escape could put something in it.
  keyDowns.clear();
  QTest::keyClick(memo, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(keyDowns.empty());
  SetModalUI(nullptr);
}

// ---- The movements in detail ---------------------------------------------------------------

// A canvas whose W is 16, V 15 and M 17 pixels wide, for the half-width rule.
class WideLettersCanvas : public TFixedPitchCanvas {
public:
  int CharWidth(unsigned char Ch) override {
    return Ch == 'W' ? 16 : Ch == 'V' ? 15 : Ch == 'M' ? 17 : CellW;
  }
  // Strings are measured by adding up the widths above, so that a whole row and its single
  // characters agree on where each gap lies.
  int TextWidth(const std::string& S) override {
    int w = 0;
    for (const char c : S)
      w += CharWidth(static_cast<unsigned char>(c));
    return w;
  }
};

// Gap 2 of "abc" is at x = 2 + 8 = 10, and the wide letter starts at x = 2. Half of W is exactly
// 8, which counts as left and gives gap 1. Half of M is 8.5, so 8 is left of it; half of V is 7.5,
// so 8 is past it and gives gap 2.
TEST_F(KeysTest, UpAndDownKeepThePixelXExactHalfCountsAsLeft) {
  memo.SetCanvas(std::make_unique<WideLettersCanvas>());
  struct Case {
    const char* Row1;
    int Col; // on the wide letter's row
  };
  // The caret at x = 10 stands 8 pixels into the wide letter.
  for (const Case& c : {Case{"W", 1}, Case{"M", 1}, Case{"V", 2}}) {
    SCOPED_TRACE(c.Row1);
    memo.SetText(std::string("abc\r\n") + c.Row1 + "\r\nabc");
    memo.ClickGap(0, 2, false);
    Key(Qt::Key_Down);
    EXPECT_EQ(Caret(), RowCol(1, c.Col));
    // The same x, now reached from the row below, must give the same gap.
    memo.ClickGap(2, 2, false);
    Key(Qt::Key_Up);
    EXPECT_EQ(Caret(), RowCol(1, c.Col));
  }
}

TEST_F(KeysTest, PagesMoveTheViewAndTheCaretKeepsItsPlaceInTheWindow) {
  memo.SetClient(200, 4 + 4 * CellH); // four rows
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "line" + std::to_string(i) + "\r\n";
  memo.SetText(text);
  memo.ClickGap(1, 3, false);
  // A selection is made first to show the difference: a Page Up that can't move keeps it, while a
  // Page Down that moves drops it.
  memo.ClickGap(1, 5, true);
  Key(Qt::Key_PageUp);
  EXPECT_EQ(Caret(), RowCol(1, 5)) << "at the top Page Up does nothing";
  EXPECT_TRUE(memo.HasSelection());
  Key(Qt::Key_PageDown);
  // VertPos counts from 1. A page of four rows moves the view by three, from 1 to 4, and the caret
  // moves by the same three rows, from 1 to 4.
  EXPECT_EQ(memo.Scroll().VertPos, 4) << "one page less one row";
  EXPECT_EQ(Caret(), RowCol(4, 5));
  EXPECT_FALSE(memo.HasSelection());
  Key(Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(Caret(), RowCol(7, 5));
  // The selection runs from row 4 to row 7, both at gap 5, the gap before the digit in "line4".
  EXPECT_EQ(memo.GetSelText(), "4\r\nline5\r\nline6\r\nline");
  // Ten pages of three rows are more than enough to reach the end of this text.
  for (int i = 0; i < 10; ++i)
    Key(Qt::Key_PageDown);
  EXPECT_EQ(memo.Scroll().VertPos, memo.Scroll().VertMax);
  const TPoint bottom = Caret();
  Key(Qt::Key_PageDown);
  EXPECT_EQ(Caret(), bottom);
}

TEST_F(KeysTest, HomeEndAndRightFollowTheVisualRowsOfAWrappedLine) {
  memo.SetClient(2 + 10 * CellW + 2, 200); // ten characters a row
  memo.SetWordWrap(false);                 // cut at characters
  memo.SetText("abcdefghijklmno");
  // An assertion, because the positions below mean nothing if the line is cut elsewhere.
  ASSERT_EQ(RowTexts(*memo.Formatter()), (Lines{"abcdefghij", "klmno"}));
  memo.ClickGap(0, 4, false);
  Key(Qt::Key_End);
  EXPECT_EQ(Caret(), RowCol(0, 11)) << "the end of the visual row";
  Key(Qt::Key_Right);
  // Gap 11 of row 0 and gap 1 of row 1 are the same place in the line but two places on the
  // screen. Right goes from one to the other without passing a character, and Left goes back the
  // same way.
  EXPECT_EQ(Caret(), RowCol(1, 1)) << "the seam: the next row, the same place in the line";
  Key(Qt::Key_Right);
  EXPECT_EQ(Caret(), RowCol(1, 2));
  Key(Qt::Key_Home);
  EXPECT_EQ(Caret(), RowCol(1, 1));
  Key(Qt::Key_Left);
  EXPECT_EQ(Caret(), RowCol(0, 11));
}

TEST_F(KeysTest, ShiftRightAcrossTheSeamOfAWrappedLine) {
  memo.SetClient(2 + 10 * CellW + 2, 200);
  memo.SetWordWrap(false);
  memo.SetText("abcdefghijklmno");
  memo.ClickGap(0, 9, false);
  std::vector<std::string> selected;
  for (int i = 0; i < 4; ++i) {
    Key(Qt::Key_Right, Qt::ShiftModifier);
    selected.push_back(memo.GetSelText());
  }
  // The steps reach (0,10), (0,11), (1,1) and (1,2). The third only crosses the seam, so "ij"
  // appears twice.
  EXPECT_EQ(selected, (Lines{"i", "ij", "ij", "ijk"}));
  for (int i = 0; i < 4; ++i)
    Key(Qt::Key_Left, Qt::ShiftModifier);
  // The way back takes four steps as well, the seam being one of them.
  EXPECT_EQ(Caret(), RowCol(0, 9));
  EXPECT_EQ(memo.GetSelText(), "");
}

TEST_F(KeysTest, TypingAtTheRightEdgeScrollsAndLeftScrollsBack) {
  memo.SetScrollBars(ssBoth);
  memo.SetClient(2 + 10 * CellW + 2, 100);
  memo.SetText(std::string(30, '.'));
  for (int i = 0; i < 20; ++i)
    Type("x");
  EXPECT_EQ(Caret(), RowCol(0, 21));
  // HorzPos counts from 1, so a greater value means that the view has scrolled; gap 21 can't be
  // seen in a window of ten characters otherwise.
  EXPECT_GT(memo.Scroll().HorzPos, 1);
  EXPECT_TRUE(memo.IsCaretXVisible());
  for (int i = 0; i < 20; ++i)
    Key(Qt::Key_Left);
  EXPECT_EQ(Caret(), RowCol(0, 1));
  // The view has to come all the way back, with the caret on the first pixel inside the border.
  EXPECT_EQ(memo.HorzOffset(), 0);
  EXPECT_EQ(memo.CaretPixel().X, 2);
}

} // namespace
