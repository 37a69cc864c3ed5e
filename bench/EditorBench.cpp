// What a user feels, side by side: the colour memo, QPlainTextEdit and QScintilla, each in a
// window of the same size, on the same radiograms, every step measured with its paint.
#include "Editors.h"
#include "Radiogram.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>
#include <string>

namespace {

const std::string& Radiogram1000Lines() {
  static const std::string text = RadiogramOfLines(1000);
  return text;
}

const std::string& Radiogram2MB() {
  static const std::string text = RadiogramOfBytes(2u << 20);
  return text;
}

const std::string& Radiogram20MB() {
  static const std::string text = RadiogramOfBytes(20u << 20);
  return text;
}

// Fails the case when a step did not paint: a case without its paint measures nothing.
bool Painted(benchmark::State& State, const TBenchEditor& Editor, int PaintsBefore) {
  if (Editor.Paints() > PaintsBefore)
    return true;
  State.SkipWithError("the editor did not paint");
  return false;
}

std::unique_ptr<TBenchEditor> EditorWith(TEditorKind Kind, const std::string& Text) {
  auto editor = TBenchEditor::Create(Kind);
  editor->SetText(Text);
  TBenchEditor::Settle();
  return editor;
}

void Key(const TBenchEditor& Editor, Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
  QTest::keyClick(Editor.Area(), Key, Modifiers);
}

// Ctrl+Home: the caret to the start, the selection gone.
void ToTop(const TBenchEditor& Editor) {
  Key(Editor, Qt::Key_Home, Qt::ControlModifier);
  TBenchEditor::Settle();
}

// A digit typed in the middle of a 1000-line radiogram, with its repaint; a digit, since the
// radiogram window's code-page hook leaves digits alone. Backspace, unmeasured, takes it away.
void Keystroke(benchmark::State& State, TEditorKind Kind) {
  const auto editor = EditorWith(Kind, Radiogram1000Lines());
  editor->PlaceCaret(500, 30);
  TBenchEditor::Settle();
  for (auto _ : State) {
    const int paints = editor->Paints();
    QTest::keyClick(editor->Area(), '5');
    TBenchEditor::Settle();
    State.PauseTiming();
    if (!Painted(State, *editor, paints))
      break;
    Key(*editor, Qt::Key_Backspace);
    TBenchEditor::Settle();
    State.ResumeTiming();
  }
}

// Setting the whole text of a large radiogram, then the first paint. Each round starts empty,
// since setting the same text again is no change.
void Open(benchmark::State& State, TEditorKind Kind, const std::string& Text) {
  const auto editor = TBenchEditor::Create(Kind);
  for (auto _ : State) {
    State.PauseTiming();
    editor->SetText(std::string());
    TBenchEditor::Settle();
    const int paints = editor->Paints();
    State.ResumeTiming();
    editor->SetText(Text);
    TBenchEditor::Settle();
    // An editor that paints only when asked is asked once; one that painted is not asked again.
    if (editor->Paints() == paints)
      editor->Area()->viewport()->repaint();
    State.PauseTiming();
    if (!Painted(State, *editor, paints))
      break;
    State.ResumeTiming();
  }
  State.SetBytesProcessed(static_cast<int64_t>(State.iterations() * Text.size()));
}

// Page Down through the 2 MB radiogram, with the paint of each new page; back to the top,
// unmeasured, long before the end.
void PageDown(benchmark::State& State, TEditorKind Kind) {
  constexpr int PagesBeforeTop = 500;
  const auto editor = EditorWith(Kind, Radiogram2MB());
  // A first, unmeasured page and the way back, so that work done once per text is left out.
  Key(*editor, Qt::Key_PageDown);
  TBenchEditor::Settle();
  ToTop(*editor);
  int pages = 0;
  for (auto _ : State) {
    const int paints = editor->Paints();
    Key(*editor, Qt::Key_PageDown);
    TBenchEditor::Settle();
    State.PauseTiming();
    if (!Painted(State, *editor, paints))
      break;
    if (++pages == PagesBeforeTop) {
      ToTop(*editor);
      pages = 0;
    }
    State.ResumeTiming();
  }
}

// Select All and Copy on the 2 MB radiogram, with the paint of the selection, after one
// unmeasured round; Ctrl+Home, unmeasured, takes the selection away again.
void SelectAllCopy(benchmark::State& State, TEditorKind Kind) {
  const auto editor = EditorWith(Kind, Radiogram2MB());
  editor->SelectAllAndCopy();
  TBenchEditor::Settle();
  ToTop(*editor);
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (auto _ : State) {
    State.PauseTiming();
    clipboard->clear();
    TBenchEditor::Settle();
    const int paints = editor->Paints();
    State.ResumeTiming();
    editor->SelectAllAndCopy();
    TBenchEditor::Settle();
    State.PauseTiming();
    if (!Painted(State, *editor, paints))
      break;
    // Every line and its break but the last; a short copy would measure a failure.
    if (clipboard->text().size() + 2 < static_cast<qsizetype>(Radiogram2MB().size()) * 9 / 10) {
      State.SkipWithError("the clipboard did not get the whole text");
      break;
    }
    ToTop(*editor);
    State.ResumeTiming();
  }
}

using TCase = std::function<void(benchmark::State&, TEditorKind)>;

void Register(const std::string& Name, const TCase& Body, double MinTime) {
  for (TEditorKind kind :
       {TEditorKind::ColorMemo, TEditorKind::PlainTextEdit, TEditorKind::Scintilla})
    benchmark::RegisterBenchmark((Name + "/" + EditorName(kind)).c_str(),
                                 [Body, kind](benchmark::State& State) { Body(State, kind); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(MinTime);
}

void RegisterAll() {
  Register("Keystroke1000Lines", Keystroke, 0.5);
  Register(
      "Open2MB",
      [](benchmark::State& State, TEditorKind Kind) { Open(State, Kind, Radiogram2MB()); }, 1.0);
  Register(
      "Open20MB",
      [](benchmark::State& State, TEditorKind Kind) { Open(State, Kind, Radiogram20MB()); }, 1.0);
  Register("PageDown2MB", PageDown, 0.5);
  Register("SelectAllCopy2MB", SelectAllCopy, 0.5);
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
