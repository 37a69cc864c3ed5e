// The benchmarks are fair only if every editor does the same work: after the same set-up steps
// each editor must hold the same lines, with its caret at the same place.
#include "Editors.h"
#include "Radiogram.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<QString> LinesOf(const TBenchText& Text) {
  std::vector<QString> lines;
  for (int i = 0; i < Text.Lines; ++i)
    lines.push_back(Text.Line(i));
  return lines;
}

std::vector<QString> LinesOf(const TBenchEditor& Editor) {
  std::vector<QString> lines;
  for (int i = 0; i < Editor.LineCount(); ++i)
    lines.push_back(Editor.Line(i));
  return lines;
}

class EditorsTest : public ::testing::TestWithParam<TEditorKind> {
protected:
  void SetUp() override {
    PrepareApplication();
    editor = TBenchEditor::Create(GetParam());
  }
  void ExpectCaretAt(int Line, int Col) {
    int line = -1;
    int col = -1;
    editor->CaretPlace(line, col);
    EXPECT_EQ(line, Line);
    EXPECT_EQ(col, Col);
  }
  std::unique_ptr<TBenchEditor> editor;
};

TEST_P(EditorsTest, HoldTheSameLinesThroughTheBenchmarkSteps) {
  const TBenchText text = BenchText(RadiogramOfLines(300));
  editor->SetText(text);
  TBenchEditor::Settle();
  ASSERT_EQ(text.Lines, 300);
  ASSERT_EQ(LinesOf(*editor), LinesOf(text));

  const int middle = MiddleTextLine(text.Lines);
  ASSERT_FALSE(text.Line(middle).startsWith("//"));
  editor->PlaceCaret(middle, 30);
  TBenchEditor::Settle();
  ExpectCaretAt(middle, 30);
  QTest::keyClick(editor->Area(), '5');
  TBenchEditor::Settle();
  EXPECT_EQ(editor->Line(middle), QString(text.Line(middle)).insert(29, '5'));
  editor->Undo();
  TBenchEditor::Settle();
  EXPECT_EQ(LinesOf(*editor), LinesOf(text));

  const TBenchText pasted = BenchText(RadiogramPaste(1000));
  ASSERT_LE(pasted.Oem.size(), 30717u); // the memo cuts longer pastes
  std::vector<QString> expected = LinesOf(text);
  std::vector<QString> lines = LinesOf(pasted);
  lines.back() += expected[static_cast<size_t>(middle)];
  expected.erase(expected.begin() + middle);
  expected.insert(expected.begin() + middle, lines.begin(), lines.end());
  editor->SetClipboard(pasted);
  editor->PlaceCaret(middle, 1);
  editor->Paste();
  TBenchEditor::Settle();
  EXPECT_EQ(LinesOf(*editor), expected);
  editor->Undo();
  TBenchEditor::Settle();
  EXPECT_EQ(LinesOf(*editor), LinesOf(text));

  const int last = text.Lines - 1;
  editor->PlaceCaret(last, static_cast<int>(text.Line(last).size()) + 1);
  ExpectCaretAt(last, static_cast<int>(text.Line(last).size()) + 1);
}

TEST_P(EditorsTest, ReachTheEndOfALongLine) {
  const int line = MiddleTextLine(1000);
  const TBenchText text = BenchText(RadiogramWithLongLine(1000, line, 3000));
  editor->SetText(text);
  TBenchEditor::Settle();
  ASSERT_EQ(LinesOf(*editor), LinesOf(text));
  ASSERT_EQ(text.Line(line).size(), 3000);
  ASSERT_FALSE(text.Line(line).startsWith("//"));
  editor->PlaceCaret(line, 1500);
  ExpectCaretAt(line, 1500);
  editor->PlaceCaret(line, 1);
  QTest::keyClick(editor->Area(), Qt::Key_End);
  TBenchEditor::Settle();
  ExpectCaretAt(line, 3001);
}

// A peer's keystroke costs ten times as much in a row with a coloured symbol as in a plain one, so
// the rows typed into must be alike at every size: text rows holding a Latin letter.
TEST(BenchRadiogramsTest, TypeIntoAlikeRowsAtEverySize) {
  for (const TRadiogramSize& size : RadiogramSizes) {
    const TBenchText text = BenchText(size.Make());
    for (const int line : {MiddleTextLine(text.Lines), text.Lines - 1}) {
      const QString row = text.Line(line);
      EXPECT_FALSE(row.startsWith("//")) << size.Name << ", line " << line;
      EXPECT_TRUE(row.contains(QRegularExpression("[A-Z]"))) << size.Name << ", line " << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, EditorsTest,
                         ::testing::Values(TEditorKind::ColorMemo, TEditorKind::PlainTextEdit,
                                           TEditorKind::Scintilla),
                         [](const ::testing::TestParamInfo<TEditorKind>& Info) {
                           return std::string(EditorName(Info.param));
                         });

} // namespace
