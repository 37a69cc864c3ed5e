// The memo as assistive technology reads it: text and offsets as shown, caret and selection,
// character places, editing through the interface, and the change events a reader follows.
#include "MemoInputSupport.h"

#include "CodePages.h"

#include "ColorMemAccessible.h"

#include <QAccessible>

#include <random>

namespace {

// One event copied out of Qt's object. Position serves insertions, removals and caret moves, Text
// only the first two, and Start and End only selection changes; fields that don't apply keep -1 or
// an empty string.
struct TRecordedEvent {
  QAccessible::Event Type;
  int Position;
  QString Text;
  int Start;
  int End;
};

// Records what the memo tells a reader, while it plays a listening one.
class TRecordingBridge : public TAccessibleBridge {
public:
  bool Listening() const override { return Active; }
  // The type tells which event class Event really is, so each cast is valid only inside its own
  // case. The values are copied so that a record doesn't depend on how long Event lives.
  void Send(QAccessibleEvent& Event) override {
    TRecordedEvent e{Event.type(), -1, QString(), -1, -1};
    switch (Event.type()) {
    case QAccessible::TextInserted: {
      auto& insert = static_cast<QAccessibleTextInsertEvent&>(Event);
      e.Position = insert.changePosition();
      e.Text = insert.textInserted();
      break;
    }
    case QAccessible::TextRemoved: {
      auto& remove = static_cast<QAccessibleTextRemoveEvent&>(Event);
      e.Position = remove.changePosition();
      e.Text = remove.textRemoved();
      break;
    }
    case QAccessible::TextCaretMoved:
      e.Position = static_cast<QAccessibleTextCursorEvent&>(Event).cursorPosition();
      break;
    case QAccessible::TextSelectionChanged: {
      auto& selection = static_cast<QAccessibleTextSelectionEvent&>(Event);
      e.Start = selection.selectionStart();
      e.End = selection.selectionEnd();
      break;
    }
    default:
      return;
    }
    Events.push_back(e);
  }
  bool Active = true;
  std::vector<TRecordedEvent> Events;
};

// Runs the memo with a recording bridge in place and its accessible interface at hand. Tests drive
// the memo through keys, its own methods or the interface, then compare what the interface reads
// with what the bridge recorded.
class AccessibleTest : public InputTest {
protected:
  void SetUp() override {
    InputTest::SetUp();
    SetAccessibleBridge(&bridge);
    iface = QAccessible::queryAccessibleInterface(&memo);
    ASSERT_NE(iface, nullptr);
    text = iface->textInterface();
    edit = iface->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(edit, nullptr);
  }
  void TearDown() override {
    // The bridge is a member of this fixture, so it is taken out while it still exists, before the
    // base class tears down the rest.
    SetAccessibleBridge(nullptr);
    InputTest::TearDown();
  }
  QString All() const { return text->text(0, text->characterCount()); }
  // Returns a copy, so a reference into it, such as back(), lasts only to the end of the full
  // expression that uses it.
  std::vector<TRecordedEvent> Events(QAccessible::Event Type) const {
    std::vector<TRecordedEvent> found;
    for (const TRecordedEvent& e : events)
      if (e.Type == Type)
        found.push_back(e);
    return found;
  }
  int Selected(int& Start, int& End) const {
    Start = End = -1;
    const int count = text->selectionCount();
    if (count > 0)
      text->selection(0, &Start, &End);
    return count;
  }

  TRecordingBridge bridge;
  // Refers into bridge and so must be declared after it: members are initialised in the order of
  // their declaration.
  std::vector<TRecordedEvent>& events = bridge.Events;
  QAccessibleInterface* iface = nullptr;
  QAccessibleTextInterface* text = nullptr;
  QAccessibleEditableTextInterface* edit = nullptr;
};

TEST_F(AccessibleTest, IsAnEditableMultiLineTextControlNamedAfterItsWindow) {
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  QWidget window;
  window.setWindowTitle("radiogram.txt");
  memo.setParent(&window);
  EXPECT_EQ(iface->text(QAccessible::Name), "radiogram.txt");
  memo.setAccessibleName("own name");
  EXPECT_EQ(iface->text(QAccessible::Name), "own name");
  // A QWidget deletes its children when it is destroyed. The memo belongs to the fixture, so it
  // must leave the local window before that window goes out of scope.
  memo.setParent(nullptr);
  EXPECT_TRUE(iface->state().editable);
  EXPECT_TRUE(iface->state().multiLine);
  memo.SetReadOnly(true);
  EXPECT_TRUE(iface->state().readOnly);
  EXPECT_FALSE(iface->state().editable);
}

// OEM bytes as the memo's font shows them, one character each, lines joined by one break.
TEST_F(AccessibleTest, TextIsTheShownCharactersWithOneBreakBetweenLines) {
  // The blank after \x8e also ends the escape, which would otherwise take in the digits of 15 as
  // more hex digits.
  const std::string header = "\x90\x80\x84\x88\x8e 15"; // РАДИО 15 in code page 866
  memo.SetText(header + "\r\n\x01 ab\r\n\r\nend");
  const QString expected = QStringLiteral(u"РАДИО 15\n☺ ab\n\nend");
  EXPECT_EQ(text->characterCount(), expected.size());
  EXPECT_EQ(All(), expected);
  // A break counts as one character although the memo's own text has two: the header takes offsets
  // 0 to 7, its break 8, and the second line starts at 9, so the range 6 to 12 ends after the a.
  EXPECT_EQ(text->text(6, 12), QStringLiteral(u"15\n☺ a"));
  EXPECT_EQ(text->text(15, 99), QStringLiteral(u"end")) << "an end past the text is cut";
  memo.SetText("");
  EXPECT_EQ(text->characterCount(), 0);
  EXPECT_EQ(All(), QString());
}

struct SegmentCase {
  const char* Name;
  int Offset;
  QAccessible::TextBoundaryType Type;
  int Start, End;
};

// With rows of 10 characters: "abc defghijkl" wraps after "abc ".
TEST_F(AccessibleTest, TextAtAnOffsetByCharacterWordLineAndParagraph) {
  memo.SetClient(10 * CellW + 4, 200);
  memo.SetText("abc defghijkl\r\nxy,z\r\n\r\nlast");
  // The row cases rest on this wrap, which starts the second row at offset 4. The lines start at
  // 0, 14, 19 and 20, with breaks at 13, 18 and 19.
  ASSERT_EQ(memo.GetRowText(0), "abc ");
  const QString all = All();
  for (const SegmentCase& c : {
           SegmentCase{"a character", 5, QAccessible::CharBoundary, 5, 6},
           SegmentCase{"a word", 1, QAccessible::WordBoundary, 0, 3},
           SegmentCase{"the blank between words", 3, QAccessible::WordBoundary, 3, 4},
           SegmentCase{"a word on a wrapped row", 10, QAccessible::WordBoundary, 4, 13},
           SegmentCase{"punctuation between words", 16, QAccessible::WordBoundary, 16, 17},
           SegmentCase{"a line break", 13, QAccessible::WordBoundary, 13, 14},
           SegmentCase{"the first row of a wrapped line", 2, QAccessible::LineBoundary, 0, 4},
           SegmentCase{"the last row takes the line break", 9, QAccessible::LineBoundary, 4, 14},
           SegmentCase{"an empty line", 19, QAccessible::LineBoundary, 19, 20},
           SegmentCase{"the last line, at the text's end", 24, QAccessible::LineBoundary, 20, 24},
           SegmentCase{"a logical line", 2, QAccessible::ParagraphBoundary, 0, 14},
       }) {
    SCOPED_TRACE(c.Name);
    int start = -1;
    int end = -1;
    const QString got = text->textAtOffset(c.Offset, c.Type, &start, &end);
    EXPECT_EQ(start, c.Start);
    EXPECT_EQ(end, c.End);
    EXPECT_EQ(got, all.mid(c.Start, c.End - c.Start));
  }
  int start = -1;
  int end = -1;
  // These ask for the neighbouring unit, not the one at the offset: offset 1 lies in abc, so the
  // next unit is the blank at 3; offset 5 lies in the second row, so the first row comes before
  // it.
  EXPECT_EQ(text->textAfterOffset(1, QAccessible::WordBoundary, &start, &end), " ");
  EXPECT_EQ(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end), "abc ");
  EXPECT_EQ(text->textBeforeOffset(2, QAccessible::LineBoundary, &start, &end), QString())
      << "nothing before the first row";
}

TEST_F(AccessibleTest, CaretAndSelectionFollowTypingAndMoving) {
  Type("ab");
  Key(Qt::Key_Return);
  Type("cd");
  EXPECT_EQ(All(), "ab\ncd");
  EXPECT_EQ(text->cursorPosition(), 5);
  Key(Qt::Key_Left);
  EXPECT_EQ(text->cursorPosition(), 4);
  ASSERT_FALSE(Events(QAccessible::TextCaretMoved).empty());
  EXPECT_EQ(Events(QAccessible::TextCaretMoved).back().Position, 4);

  int start = -1;
  int end = -1;
  EXPECT_EQ(Selected(start, end), 0);
  // The caret goes from 4 to 3 and then over the break to 2 while the other end stays at 4, so the
  // selection holds the break and the c.
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  ASSERT_EQ(Selected(start, end), 1);
  EXPECT_EQ(start, 2) << "the line break is selected";
  EXPECT_EQ(end, 4);
  ASSERT_FALSE(Events(QAccessible::TextSelectionChanged).empty());
  EXPECT_EQ(Events(QAccessible::TextSelectionChanged).back().Start, 2);
  EXPECT_EQ(Events(QAccessible::TextSelectionChanged).back().End, 4);
  Key(Qt::Key_Home);
  EXPECT_EQ(Selected(start, end), 0);
  EXPECT_EQ(Events(QAccessible::TextSelectionChanged).back().Start, -1);
}

// Start and End are given in the order passed to setSelection, and the caret lands on End even
// when that is the smaller. A break is one offset but two characters of SelText, so 8 to 9 selects
// \r\n.
struct SelectionCase {
  const char* Name;
  int Start, End;
  const char* SelText;
  int Caret;
};

TEST_F(AccessibleTest, SettingTheCaretAndTheSelection) {
  memo.SetText("abc\r\ndef\r\n\r\ngh");
  for (const SelectionCase& c : {
           SelectionCase{"within a line", 1, 3, "bc", 3},
           SelectionCase{"backwards", 3, 1, "bc", 1},
           SelectionCase{"across a line break", 2, 5, "c\r\nd", 5},
           SelectionCase{"a line break alone", 3, 4, "\r\n", 4},
           SelectionCase{"an empty line", 8, 9, "\r\n", 9},
           SelectionCase{"up to the end", 9, 11, "gh", 11},
       }) {
    SCOPED_TRACE(c.Name);
    text->setSelection(0, c.Start, c.End);
    EXPECT_EQ(memo.GetSelText(), c.SelText);
    EXPECT_EQ(text->cursorPosition(), c.Caret);
    int start = -1;
    int end = -1;
    ASSERT_EQ(Selected(start, end), 1);
    EXPECT_EQ(start, std::min(c.Start, c.End));
    EXPECT_EQ(end, std::max(c.Start, c.End));
  }
  // Offsets 4 to 6 stand before d, e and f, so 6 is row 1 counted from 0 and column 3 counted from
  // 1.
  text->setCursorPosition(6);
  EXPECT_EQ(memo.GetCaretPos(), RowCol(1, 3));
  EXPECT_FALSE(memo.HasSelection()) << "moving the caret ends the selection";
  text->addSelection(0, 2);
  text->removeSelection(0);
  EXPECT_FALSE(memo.HasSelection());
}

TEST_F(AccessibleTest, CharacterRectangleAndOffsetAtAPoint) {
  memo.SetText("abc\r\ndefg");
  const QRect r = text->characterRect(6); // 'f'
  EXPECT_EQ(r, QRect(memo.viewport()->mapToGlobal(QPoint(2 + 2 * CellW, 2 + CellH)),
                     QSize(CellW, CellH)));
  EXPECT_EQ(text->offsetAtPoint(r.center()), 6);
  EXPECT_EQ(text->offsetAtPoint(memo.viewport()->mapToGlobal(QPoint(150, 2 + CellH))), -1)
      << "right of the row's end";
  EXPECT_EQ(text->characterRect(99), QRect());
}

TEST_F(AccessibleTest, EditingThroughTheInterfaceActsAsTypingAndUndoes) {
  memo.SetText("abc\r\ndef");
  edit->insertText(4, QStringLiteral(u"Я x\ny"));
  EXPECT_EQ(memo.Text(), "abc\r\n\x9f x\r\nydef") << "Я is 159 in code page 866";
  // Five characters go in at offset 4, the break counting as one, so the caret is at 4 + 5 = 9.
  EXPECT_EQ(text->cursorPosition(), 9) << "the caret after the inserted text, as typed";
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc\r\ndef") << "one step undoes the insertion, line break and all";

  // Offsets 1 to 5 cover b, c, the break and d, so the two lines join round the Z.
  edit->replaceText(1, 5, QStringLiteral("Z"));
  EXPECT_EQ(memo.Text(), "aZef");
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc\r\ndef") << "the replacement is undone with what it replaced";

  edit->deleteText(2, 5);
  EXPECT_EQ(memo.Text(), "abef");
  memo.Undo();
  EXPECT_EQ(memo.Text(), "abc\r\ndef");

  memo.SetReadOnly(true);
  edit->insertText(0, QStringLiteral("x"));
  edit->deleteText(0, 2);
  EXPECT_EQ(memo.Text(), "abc\r\ndef") << "a read-only memo refuses the interface too";
}

// A reader keeps its own copy of the text from the events alone: after every kind of change the
// copy must be the memo's text, and each event must carry only the change.
TEST_F(AccessibleTest, EventsCarryOnlyWhatChangedAndKeepAReaderInStep) {
  std::string start;
  for (int i = 0; i < 300; ++i)
    start += "line " + std::to_string(i) + "\r\n";
  memo.SetText(start + "end");
  QString mirror = All();
  // The mirror already holds the text set above, so the events of setting it are passed over.
  size_t seen = events.size();
  // Replays the events since the last call on the mirror in order, because each position counts in
  // the text left by the events before it. MaxChange bounds the characters of a single event, so
  // sending the whole text again for a small edit would fail.
  const auto follow = [&](const char* What, int MaxChange) {
    SCOPED_TRACE(What);
    for (; seen < events.size(); ++seen) {
      const TRecordedEvent& e = events[seen];
      if (e.Type == QAccessible::TextRemoved) {
        EXPECT_EQ(mirror.mid(e.Position, e.Text.size()), e.Text) << "the removed text";
        mirror.remove(e.Position, e.Text.size());
      } else if (e.Type == QAccessible::TextInserted) {
        mirror.insert(e.Position, e.Text);
      } else {
        continue;
      }
      EXPECT_LE(e.Text.size(), MaxChange);
    }
    EXPECT_EQ(mirror, All());
  };
  memo.ClickGap(3, 3, false);
  Type("X");
  follow("a typed character", 1);
  Key(Qt::Key_Return);
  follow("a line break", 1);
  Key(Qt::Key_Backspace);
  follow("a line break taken back", 1);
  Key(Qt::Key_Delete);
  follow("a character deleted", 1);
  // Rows 2 to 4 hold at most 3 * 6 characters and two breaks, 20 in all, hence the limit below.
  memo.ClickGap(2, 1, false);
  memo.ClickGap(4, 2, true);
  Type("yz");
  follow("typing over a selection", 20);
  memo.Undo();
  follow("undo", 20);
  memo.Lines()->Add("added by the owner");
  follow("a line added by the owner", 100000);
  edit->insertText(text->characterCount(), QStringLiteral("\nmore"));
  follow("a line break and text inserted at the end", 5);
  memo.SetText("");
  follow("the whole text removed", 100000);
  Type("q");
  follow("typing into an empty memo", 1);
}

// Without a listening reader the memo tells nothing; a reader that comes later reads the text
// as it is then.
TEST_F(AccessibleTest, NothingIsToldWhileNoReaderListens) {
  bridge.Active = false;
  Type("abc");
  Key(Qt::Key_Left);
  EXPECT_TRUE(events.empty());
  bridge.Active = true;
  EXPECT_EQ(All(), "abc");
  EXPECT_EQ(text->cursorPosition(), 2);
  // The insertion told is the d alone at offset 2; the abc typed unheard must not be sent late.
  Type("d");
  ASSERT_EQ(Events(QAccessible::TextInserted).size(), 1u);
  EXPECT_EQ(Events(QAccessible::TextInserted)[0].Position, 2);
  EXPECT_EQ(Events(QAccessible::TextInserted)[0].Text, "d");
}

} // namespace

namespace {

// The line offsets after random changes of lines here and there, across the blocks they are kept
// in, against offsets counted from the start.
TEST(LineOffsetsTest, FollowChangesOfLinesAcrossBlocks) {
  std::mt19937 random(11);
  TStrings lines;
  for (int i = 0; i < 2000; ++i)
    lines.Add(std::string(random() % 7, 'a'));
  TLineOffsets offsets;
  offsets.Build(lines);
  for (int step = 0; step < 1000; ++step) {
    const uint64_t since = lines.ChangeCount();
    const int oldCount = lines.Count();
    // Half the changes at the first lines of the blocks that Build made, or just before them.
    int at = static_cast<int>(random() % static_cast<unsigned>(lines.Count()));
    // Gives an index such as 511 or 512; the minimum keeps it inside a list that has shrunk.
    if (random() % 2 == 0)
      at = std::min(256 * static_cast<int>(random() % 8 + 1) - static_cast<int>(random() % 2),
                    lines.Count() - 1);
    switch (random() % 4) {
    case 0:
      lines.Put(at, std::string(random() % 9, 'b'));
      break;
    case 1: {
      std::vector<std::string> added(random() % 300);
      for (std::string& line : added)
        line.assign(random() % 9, 'c');
      lines.InsertRange(at, added);
      break;
    }
    case 2:
      // The - 1 leaves at least one line, without which the next step would take a remainder by
      // zero.
      lines.DeleteRange(at, std::min(static_cast<int>(random() % 300), lines.Count() - at - 1));
      break;
    default:
      lines.Insert(at, "d");
    }
    int head = 0;
    int tail = 0;
    ASSERT_TRUE(lines.UnchangedSince(since, head, tail));
    // The tail is cut so that head and tail together stay within the shorter of the old and new
    // lists and no line counts in both. A head of 5 and a tail of 5 over five lines would become 5
    // and 0.
    offsets.Replace(head, std::min(tail, std::min(oldCount, lines.Count()) - head), oldCount,
                    lines);
    int expected = 0;
    for (int line = 0; line < lines.Count(); ++line) {
      // 97 has no factor in common with 256, so the sampled lines fall at varying places in the
      // blocks; the last line is checked whatever its number.
      if (line % 97 == 0 || line == lines.Count() - 1) {
        ASSERT_EQ(offsets.LineStart(line, lines), expected) << "step " << step << " line " << line;
        int found = -1;
        int start = -1;
        // The offset just past a line's characters is its break. For an empty line that is also
        // its start, and it must still not be taken for the next line.
        offsets.Locate(expected + static_cast<int>(lines[line].size()), lines, found, start);
        ASSERT_EQ(found, line) << "the line break belongs to its line";
        ASSERT_EQ(start, expected);
      }
      expected += static_cast<int>(lines[line].size()) + 1;
    }
    // The sum counts a break after each line, but the last line has none.
    ASSERT_EQ(offsets.Length(), expected - 1);
  }
}

} // namespace
