// Editing through the keyboard: typing, line breaks, deleting and joining, the length limit,
// the read-only state, and the clipboard with select-all.
#include "MemoInputSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Each test drives the memo through simulated keys, clicks and clipboard calls, then compares the
// lines, the caret and the number of OnChange calls. Rows count from 0, but columns are gaps
// counted from 1: column 1 lies before the first character, so RowCol(0, 3) in "abcd" is between
// 'b' and 'c'.
class EditTest : public InputTest {
protected:
  // The handler goes in after the base set-up, so the count starts with the test's own steps. A
  // test's SetText counts too when it changes the text.
  void SetUp() override {
    InputTest::SetUp();
    memo.OnChange = [this](TObject*) { ++changes; };
  }
  int changes = 0;
};

TEST_F(EditTest, TypingIntoAnEmptyMemoAndUndoingIt) {
  Type("a");
  EXPECT_EQ(LineList(), Lines{"a"});
  EXPECT_EQ(Caret(), RowCol(0, 2));
  EXPECT_EQ(changes, 1) << "one OnChange for the keystroke";
  EXPECT_TRUE(memo.CanUndo());
  Type("b");
  EXPECT_EQ(changes, 2);
  Key(Qt::Key_Left);
  EXPECT_EQ(changes, 2) << "a caret movement changes no text";
  // One Undo takes back both 'a' and 'b', although a caret movement came after them. What returns
  // is a single empty line, not a list without lines.
  memo.Undo();
  EXPECT_EQ(LineList(), Lines{""}) << "the snapshot was taken after the empty line was made";
}

// Row and Col name the gap clicked before Key is pressed. The two cases stand on either side of
// the same line break, so they share one expected result.
struct JoinCase {
  const char* Name;
  Qt::Key Key;
  int Row, Col;
};

TEST_F(EditTest, BackspaceAndDeleteJoinLinesAtTheBoundary) {
  for (const JoinCase& c :
       {JoinCase{"Backspace at the start of the second line", Qt::Key_Backspace, 1, 1},
        JoinCase{"Delete at the end of the first line", Qt::Key_Delete, 0, 3}}) {
    SCOPED_TRACE(c.Name);
    memo.SetText("ab\r\ncd");
    memo.ClickGap(c.Row, c.Col, false);
    Key(c.Key);
    EXPECT_EQ(LineList(), Lines{"abcd"});
    EXPECT_EQ(Caret(), RowCol(0, 3)) << "before 'c'";
    memo.Undo();
    EXPECT_EQ(LineList(), (Lines{"ab", "cd"}));
  }
}

TEST_F(EditTest, BackspaceAtTheStartAndDeleteAtTheEndTakeNoSnapshot) {
  memo.SetText("ab");
  // This relies on SetText leaving the caret in the first gap, where Backspace has nothing to
  // remove.
  Key(Qt::Key_Backspace);
  memo.ClickGap(0, 3, false);
  Key(Qt::Key_Delete);
  EXPECT_EQ(LineList(), Lines{"ab"});
  EXPECT_FALSE(memo.CanUndo());
  EXPECT_EQ(changes, 1) << "only the SetText";
}

TEST_F(EditTest, BackspaceAndDeleteInsideALine) {
  memo.SetText("abcd");
  memo.ClickGap(0, 3, false);
  // Gap 3 is between 'b' and 'c': Backspace takes 'b' and moves the caret to column 2, then Delete
  // takes 'c' from there without moving it. The two different keys still share one undo snapshot.
  Key(Qt::Key_Backspace);
  EXPECT_EQ(LineList(), Lines{"acd"});
  EXPECT_EQ(Caret(), RowCol(0, 2));
  Key(Qt::Key_Delete);
  EXPECT_EQ(LineList(), Lines{"ad"});
  EXPECT_EQ(Caret(), RowCol(0, 2));
  memo.Undo();
  EXPECT_EQ(LineList(), Lines{"abcd"}) << "a run of deletions is one step";
}

TEST_F(EditTest, EnterInTheMiddleSplitsTheLineAndScrollsFullyLeft) {
  memo.SetScrollBars(ssBoth);
  memo.SetText("abcd" + std::string(60, 'x'));
  memo.ClickGap(0, 3, false);
  // Scrolling leaves the caret at gap 3, so Enter still splits after "ab" while the view is far to
  // the right. The scroll position counts from 1, the pixel offset from 0, hence the two different
  // values expected for fully left.
  memo.HScrollTo(memo.Scroll().HorzMax);
  ASSERT_GT(memo.Scroll().HorzPos, 1) << "the end of the long line is scrolled into view";
  Key(Qt::Key_Return);
  EXPECT_EQ(LineList(), (Lines{"ab", "cd" + std::string(60, 'x')}));
  EXPECT_EQ(Caret(), RowCol(1, 1));
  EXPECT_EQ(memo.Scroll().HorzPos, 1);
  EXPECT_EQ(memo.HorzOffset(), 0);
}

TEST_F(EditTest, EnterAtTheBottomScrollsOneRowDown) {
  memo.SetClient(200, 4 + 3 * CellH); // three rows
  memo.SetText("1\r\n2\r\n3");
  Key(Qt::Key_End, Qt::ControlModifier);
  Key(Qt::Key_Return);
  EXPECT_EQ(Caret(), RowCol(3, 1));
  // Four rows in a view of three: the first visible row moves from position 1 to position 2.
  EXPECT_EQ(memo.Scroll().VertPos, 2);
  EXPECT_TRUE(memo.IsCaretRowVisible());
}

TEST_F(EditTest, MaxLengthRefusesTypingSilentlyButNotEnter) {
  memo.SetMaxLength(3);
  Type("abcd");
  EXPECT_EQ(LineList(), Lines{"abc"});
  EXPECT_EQ(Beeps(), 0);
  // The text is already at its limit of 3, yet the line break still goes in and makes it longer
  // than the limit.
  Key(Qt::Key_Return);
  EXPECT_EQ(LineList(), (Lines{"abc", ""}));
}

TEST_F(EditTest, WritingMaxLengthCutsALongerText) {
  memo.SetText("abcdef");
  memo.ClickGap(0, 2, false);
  Type("x");
  ASSERT_TRUE(memo.CanUndo());
  // "axbcdef" is cut to "axb". The caret, which stood after 'x', moves to the new end, and the
  // undo record is dropped. Raising the limit afterwards brings nothing back.
  memo.SetMaxLength(3);
  EXPECT_EQ(memo.Text(), "axb");
  EXPECT_EQ(Caret(), RowCol(0, 4)) << "after the last character";
  EXPECT_FALSE(memo.CanUndo());
  memo.SetMaxLength(10);
  EXPECT_EQ(memo.Text(), "axb");
  memo.SetMaxLength(0);
  Type("yz");
  EXPECT_EQ(memo.Text(), "axbyz") << "no limit";
  memo.SetMaxLength(-1);
  EXPECT_EQ(memo.MaxLength(), 0) << "a negative limit is refused";
}

TEST_F(EditTest, WritingMaxLengthInsideALineBreakAndOverManyRows) {
  memo.SetClient(200, 4 + 3 * CellH);
  memo.SetText("ab\r\ncd\r\nef\r\ngh\r\nij");
  Key(Qt::Key_End, Qt::ControlModifier);
  ASSERT_GT(memo.Scroll().VertMax, 1);
  // The break counts as two characters towards the limit, so the cut falls between CR and LF. The
  // CR that remains ends "ab" without starting a second line.
  memo.SetMaxLength(3); // "ab" and a lone CR
  EXPECT_EQ(LineList(), Lines{"ab"});
  EXPECT_EQ(Caret(), RowCol(0, 3));
  EXPECT_EQ(memo.Scroll().VertMax, 1) << "the ranges follow the shorter text";
  EXPECT_EQ(memo.Scroll().VertPos, 1);
}

TEST_F(EditTest, ReadOnlyRefusesEveryEditWithoutABeep) {
  memo.SetText("ab\r\ncd");
  clipboard.SetAsText("zz");
  memo.SetReadOnly(true);
  memo.ClickGap(1, 1, false);
  Type("x\t");
  for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return})
    Key(k);
  Type("v", Qt::ControlModifier);
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  Key(Qt::Key_Backspace, Qt::AltModifier);
  // Extending from gap 1 to gap 2 selects "c", so that the Ctrl+X below has something it could cut
  // and the later copy something to fetch.
  memo.ClickGap(1, 2, true);
  Type("x", Qt::ControlModifier);
  EXPECT_EQ(LineList(), (Lines{"ab", "cd"}));
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(clipboard.GetAsText(), "zz") << "cut leaves the clipboard alone";
  Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_EQ(clipboard.GetAsText(), "c") << "copying still works";
  Key(Qt::Key_Right);
  EXPECT_EQ(Caret(), RowCol(1, 3)) << "so do the movements";
}

TEST_F(EditTest, ControlCharactersBeepAndTheKeyCharactersAreIgnored) {
  memo.SetText("ab");
  struct Case {
    char Ch;
    int Beeps;
  };
  // Control characters are refused with a beep, except NUL, Backspace, CR and Escape, which are
  // dropped silently.
  for (const Case& c : {Case{'\t', 1}, Case{'\n', 1}, Case{'\x01', 1}, Case{'\x1f', 1},
                        Case{'\0', 0}, Case{'\b', 0}, Case{'\r', 0}, Case{'\x1b', 0}}) {
    // The beep count runs on through the loop, so each case is judged by the difference.
    const int before = Beeps();
    memo.InsertChar(c.Ch);
    EXPECT_EQ(Beeps() - before, c.Beeps) << int(c.Ch);
  }
  EXPECT_EQ(LineList(), Lines{"ab"});
  // Where char is signed this value is negative; it must still be inserted as a character and not
  // be taken for a control character below the space.
  memo.InsertChar('\xff');
  memo.InsertChar(' ');
  // The space also ends the hex escape in the literal: in "\xffab" the letters would be read as
  // further hex digits.
  EXPECT_EQ(LineList(), Lines{"\xff ab"});
}

TEST_F(EditTest, InsertTextTypesEachCharacterOverTheSelection) {
  memo.SetText("abcdef");
  memo.ClickGap(0, 3, false);
  memo.ClickGap(0, 5, true);
  // The selected "cd" is deleted first, then the characters go in one at a time: 'x' and 'y' are
  // inserted between "ab" and "ef".
  memo.InsertText("x\r\ny");
  EXPECT_EQ(LineList(), Lines{"abxyef"}) << "CR ignored, LF refused";
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(Caret(), RowCol(0, 5));
  memo.Undo();
  EXPECT_EQ(LineList(), Lines{"abef"}) << "the deletion is a step of its own";
  memo.ClickGap(0, 2, false);
  memo.ClickGap(0, 4, true);
  // Gaps 2 to 4 of "abef" hold "be". An empty text inserts nothing but still deletes the
  // selection.
  memo.InsertText("");
  EXPECT_EQ(LineList(), Lines{"af"});
}

TEST_F(EditTest, DeletingASelectionFromBeforeARowsFirstCharacter) {
  memo.SetText("ab\r\ncd\r\nef");
  // Column 0 lies before the first gap. A selection from there covers the same text as one from
  // column 1, but the caret must end in column 1 after the deletion.
  memo.SetSelection(1, 0, 2, 0);
  ASSERT_EQ(memo.GetSelText(), "cd\r\n");
  Key(Qt::Key_Delete);
  EXPECT_EQ(LineList(), (Lines{"ab", "ef"}));
  EXPECT_EQ(Caret(), RowCol(1, 1)) << "at the start of the deleted text";
}

TEST_F(EditTest, TypingOverASelectionIsUndoneInOneStep) {
  memo.SetText("abcdef");
  memo.ClickGap(0, 2, false);
  memo.ClickGap(0, 5, true);
  // 'X' replaces "bcd" and 'Y' continues the same run of typing, so the snapshot taken before the
  // deletion serves for both. InsertText differs: there the deletion is a step apart.
  Type("XY");
  EXPECT_EQ(LineList(), Lines{"aXYef"});
  memo.Undo();
  EXPECT_EQ(LineList(), Lines{"abcdef"});
  EXPECT_EQ(memo.GetSelText(), "bcd") << "the selection comes back with the text";
}

// ClipLength is needed because a clip may hold a NUL, at which a string built from the pointer
// alone would end.
struct PasteCase {
  const char* Clip;
  size_t ClipLength;
  Lines Expected;
  TPoint Caret;
  const char* Selected;
};

TEST_F(EditTest, PasteSplitsAtCarriageReturnsAndSelectsThePastedText) {
  // A CR splits the line and an LF right after it is swallowed, while an LF on its own stays in
  // the line and counts as one column. A break at the end of the clip adds no line, and a NUL ends
  // the paste. So "x\ry\r\rz" gives the pieces "x", "y", "" and "z", the first joined to "ab" and
  // the last to "cdef"; the selection reads back with CR LF between them.
  const PasteCase cases[] = {
      {"x\r\ny", 4, {"abx", "ycdef"}, RowCol(1, 2), "x\r\ny"},
      {"x\r\n", 3, {"abxcdef"}, RowCol(0, 4), "x"},
      {"x\ny", 3, {"abx\nycdef"}, RowCol(0, 6), "x\ny"},
      {"x\ry\r\rz", 6, {"abx", "y", "", "zcdef"}, RowCol(3, 2), "x\r\ny\r\n\r\nz"},
      {"xy\0zz", 5, {"abxycdef"}, RowCol(0, 5), "xy"},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.Clip, c.ClipLength)));
    memo.SetText("abcdef");
    memo.ClickGap(0, 3, false);
    clipboard.SetAsText(std::string(c.Clip, c.ClipLength));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(LineList(), c.Expected);
    EXPECT_EQ(Caret(), c.Caret);
    EXPECT_EQ(memo.GetSelText(), c.Selected);
    memo.Undo();
    EXPECT_EQ(LineList(), Lines{"abcdef"}) << "one undo step";
  }
}

TEST_F(EditTest, ALoneLineFeedInALineSurvivesUndoAndTheLengthLimit) {
  memo.SetText("abc\r\nde");
  memo.ClickGap(0, 2, false);
  clipboard.SetAsText("x\ny");
  memo.PasteFromClipboard();
  memo.Undo();
  memo.Undo();
  EXPECT_EQ(LineList(), (Lines{"ax\nybc", "de"})) << "undoing the undo gives the pasted line back";
  // "ax\nybc" has six characters, the lone LF among them, so a limit of 7 keeps the CR of the
  // break and drops "de".
  memo.SetMaxLength(7);
  EXPECT_EQ(LineList(), Lines{"ax\nybc"});
}

TEST_F(EditTest, PasteReplacesTheSelectionAndIsUndoneInOneStep) {
  memo.SetText("abcdef");
  memo.ClickGap(0, 2, false);
  memo.ClickGap(0, 5, true);
  clipboard.SetAsText("12\r\n3");
  Type("v", Qt::ControlModifier);
  EXPECT_EQ(LineList(), (Lines{"a12", "3ef"}));
  EXPECT_EQ(memo.GetSelText(), "12\r\n3");
  // Deleting "bcd" and inserting two pieces still reaches the owner as a single change.
  EXPECT_EQ(changes, 2) << "SetText and one paste";
  memo.Undo();
  EXPECT_EQ(LineList(), Lines{"abcdef"});
}

// The paste selects with a Shift of its own, which must not stay behind: the owner's next caret
// movement would extend the pasted selection instead of removing it.
TEST_F(EditTest, PasteLeavesNoShiftBehind) {
  memo.SetText("abcdef");
  memo.ClickGap(0, 3, false);
  clipboard.SetAsText("xy");
  memo.PasteFromClipboard();
  EXPECT_EQ(memo.GetSelText(), "xy");
  EXPECT_FALSE(InSet(memo.ShiftState(), ssShift));
  memo.CaretRight();
  EXPECT_FALSE(memo.HasSelection());
}

TEST_F(EditTest, PasteIsCutToItsLimitAndAnEmptyClipboardPastesNothing) {
  memo.SetText("ab");
  clipboard.SetAsText(std::string(40000, 'q'));
  memo.PasteFromClipboard();
  // The clip holds no break, so what is left of it after the cut joins "ab" in one line, which
  // adds the 2.
  EXPECT_EQ(memo.Lines()->Get(0).size(), 30717u + 2);
  clipboard.SetNonText();
  memo.SetText("ab");
  memo.ClickGap(0, 2, false);
  memo.PasteFromClipboard();
  EXPECT_EQ(LineList(), Lines{"ab"});
  EXPECT_EQ(Caret(), RowCol(0, 2));
  EXPECT_FALSE(memo.HasSelection());
}

TEST_F(EditTest, PasteIntoAWrappedLineSelectsExactlyThePastedText) {
  memo.SetClient(2 + 10 * CellW + 2, 200); // ten characters a row
  memo.SetText("aaaa bbbb");
  memo.ClickGap(0, 10, false);
  clipboard.SetAsText("cc");
  memo.PasteFromClipboard(); // "bbbbcc" no longer fits the first row and moves down
  // The paste began at the end of the first row, but after the new layout "cc" stands behind
  // "bbbb" on the second. Selection ends kept from before the layout would cover other text.
  EXPECT_EQ(memo.GetSelText(), "cc");
  EXPECT_EQ(memo.GetSelLength(), 2);
}

TEST_F(EditTest, CopyAndCut) {
  memo.SetText("abc\r\nde");
  clipboard.SetAsText("old");
  memo.CopyToClipboard();
  EXPECT_TRUE(clipboard.HasText());
  EXPECT_EQ(clipboard.GetAsText(), "") << "copy without a selection leaves an empty text";
  memo.ClickGap(0, 2, false);
  memo.ClickGap(1, 2, true);
  memo.CutToClipboard();
  EXPECT_EQ(clipboard.GetAsText(), "bc\r\nd");
  EXPECT_EQ(LineList(), Lines{"ae"});
  EXPECT_EQ(Caret(), RowCol(0, 2));
  // This empties the clipboard but takes no snapshot, so the Undo below still restores what the
  // first cut removed.
  Type("x", Qt::ControlModifier); // Ctrl+X with nothing selected
  EXPECT_EQ(clipboard.GetAsText(), "");
  memo.Undo();
  EXPECT_EQ(LineList(), (Lines{"abc", "de"}));
}

TEST_F(EditTest, SelectAllSelectsFromTheFirstCharacterToTheLast) {
  memo.SetText("abc\r\nde");
  memo.ClickGap(0, 2, false);
  Key(Qt::Key_Right, Qt::ShiftModifier); // Shift stays recorded until the next key
  memo.SelectAll();
  EXPECT_EQ(memo.GetSelText(), "abc\r\nde");
  EXPECT_TRUE(memo.IsAllSelected());
  // The selected text has seven characters with its CR LF, but the length leaves the line break
  // out.
  EXPECT_EQ(memo.GetSelLength(), 5);
  EXPECT_EQ(Caret(), RowCol(1, 3));
  Key(Qt::Key_Delete);
  EXPECT_EQ(LineList(), Lines{""});
}

TEST_F(EditTest, AFailingClipboardLeavesTheMemoWorking) {
  memo.SetText("ab");
  clipboard.FailOpen = true;
  EXPECT_THROW(memo.PasteFromClipboard(), EClipboardException);
  // The exception must not leave the memo marked as changing its own text, nor its update open:
  // the typing below has to raise OnChange again, exactly once.
  EXPECT_FALSE(memo.State() & msInternalChange);
  clipboard.FailOpen = false;
  const int before = changes;
  Type("x");
  EXPECT_EQ(memo.Text(), "xab");
  EXPECT_EQ(changes, before + 1) << "the update bracket is closed";
}

} // namespace
