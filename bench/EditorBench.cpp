// What a user feels, side by side: the colour memo, QPlainTextEdit and QScintilla, each in a
// window of the same size, on the same radiograms of 1k to 354k lines, every step measured with
// its paint. Each editor is set up once per text; every case leaves the text as it found it, and
// checks so before it is timed. One run measures one editor (--editor=NAME), so that nothing of
// another editor runs beside it: the memo's clipboard listener, for one, asks every new clipboard
// content for its formats, which makes QPlainTextEdit's copy export HTML and ODF. bench/run.sh
// runs the editors in turn, round by round.
//
// With --accessible the toolkit's accessibility is active, as it is while a screen reader runs,
// and a stand-in for the reader answers every event as one does: on focus, a caret move or a
// text change it asks the editor for the caret's offset and the line that holds it. Each case
// reports the events that reached it per step, and fails if none did.
#include "Editors.h"
#include "Radiogram.h"

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

const auto& Sizes = RadiogramSizes;
constexpr size_t LongLineText = std::size(Sizes);
constexpr int LongLineLength = 100000;
const int LongLine = MiddleTextLine(1000);

const TBenchText& TextOf(size_t Index) {
  static std::map<size_t, TBenchText> texts;
  auto found = texts.find(Index);
  if (found == texts.end())
    found =
        texts
            .emplace(Index, BenchText(Index == LongLineText
                                          ? RadiogramWithLongLine(1000, LongLine, LongLineLength)
                                          : Sizes[Index].Make()))
            .first;
  return found->second;
}

// 1,000 lines of four groups, whole within the memo's paste limit of 30,717 characters, with no
// break after the last: pasted at a line's start, it adds 999 lines for every editor.
const TBenchText& PastedLines() {
  static const TBenchText text = BenchText(RadiogramPaste(1000));
  return text;
}

// Resident memory and its peak since the last reset, in bytes.
long long ProcStatus(const char* Key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == Key) {
      long long kb = 0;
      status >> kb;
      return kb * 1024;
    }
  return 0;
}
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The editors of the text being measured; those of another text are let go first, so that one
// text's editors are in memory at a time.
class TEditors {
public:
  // The editors go before the application does.
  void Clear() { FEditors.clear(); }
  TBenchEditor& Get(TEditorKind Kind, size_t Text) {
    if (Text != FText) {
      FEditors.clear();
      FText = Text;
    }
    auto& editor = FEditors[Kind];
    if (!editor) {
      // The bench's own copy of the text is made before the editor's memory is counted.
      const TBenchText& text = TextOf(Text);
      ResetPeak();
      const long long base = ProcStatus("VmRSS:");
      editor = TBenchEditor::Create(Kind);
      editor->SetText(text);
      TBenchEditor::Settle();
      FPeak[Kind] = ProcStatus("VmHWM:") - base;
      // What the editor keeps once what it only needed while taking the text is given back.
      malloc_trim(0);
      FRest[Kind] = ProcStatus("VmRSS:") - base;
    }
    return *editor;
  }
  // Memory the editor took for its text when it was set up, at its peak and what it kept.
  long long Peak(TEditorKind Kind) { return FPeak[Kind]; }
  long long Rest(TEditorKind Kind) { return FRest[Kind]; }

private:
  size_t FText = ~size_t(0);
  std::map<TEditorKind, std::unique_ptr<TBenchEditor>> FEditors;
  std::map<TEditorKind, long long> FPeak;
  std::map<TEditorKind, long long> FRest;
};

TEditors& Editors() {
  static TEditors editors;
  return editors;
}

// Fails the case when a step did not paint: a case without its paint measures nothing.
bool Painted(benchmark::State& State, const TBenchEditor& Editor, int PaintsBefore) {
  if (Editor.Paints() > PaintsBefore)
    return true;
  State.SkipWithError("the editor did not paint");
  return false;
}

// Fails the case when the editor does not hold the text it was given.
bool Holds(benchmark::State& State, const TBenchEditor& Editor, const TBenchText& Text) {
  if (Editor.LineCount() == Text.Lines && Editor.Line(Text.Lines / 2) == Text.Line(Text.Lines / 2))
    return true;
  State.SkipWithError("the editor does not hold the text");
  return false;
}

void Key(const TBenchEditor& Editor, Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
  QTest::keyClick(Editor.Area(), Key, Modifiers);
}

// Ctrl+Home: the caret to the start, the selection gone.
void ToTop(const TBenchEditor& Editor) {
  Key(Editor, Qt::Key_Home, Qt::ControlModifier);
  TBenchEditor::Settle();
}

int MiddleLine(const TBenchText& Text) {
  return MiddleTextLine(Text.Lines);
}

int LengthOf(const TBenchText& Text, int Line) {
  return static_cast<int>(Text.Line(Line).size());
}

struct TCaseContext {
  benchmark::State& State;
  TBenchEditor& Editor;
  const TBenchText& Text;
};
using TCase = std::function<void(TCaseContext&)>;

// ---- The screen reader's stand-in -----------------------------------------------------------

bool AccessibleRun = false;
long long AccessibleEvents = 0;
long long AccessibleReads = 0;

void ReadAsScreenReader(QAccessibleEvent* Event);

// The event goes on to the toolkit's own bridge as well, as it does without a handler.
void PassToBridge(QAccessibleEvent* Event) {
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(Event);
  QAccessible::installUpdateHandler(ReadAsScreenReader);
}

void ReadAsScreenReader(QAccessibleEvent* Event) {
  ++AccessibleEvents;
  PassToBridge(Event);
  switch (Event->type()) {
  case QAccessible::Focus:
  case QAccessible::TextCaretMoved:
  case QAccessible::TextInserted:
  case QAccessible::TextRemoved:
  case QAccessible::TextUpdated:
    break;
  default:
    return;
  }
  QAccessibleInterface* object = Event->accessibleInterface();
  QAccessibleTextInterface* text = object ? object->textInterface() : nullptr;
  if (!text)
    return;
  int start = 0;
  int end = 0;
  const QString line =
      text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
  if (end >= start + static_cast<int>(line.size()))
    ++AccessibleReads;
}

// The toolkit turns accessibility on itself once it has reached the accessibility bus and heard
// that a reader runs (or QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set); a run that asked for it and
// did not get it would measure nothing of it.
bool StartScreenReader() {
  QAccessible::setActive(true);
  if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
    return false;
  QAccessible::installUpdateHandler(ReadAsScreenReader);
  return true;
}

// Setting the whole text, then the first paint. Each round starts empty, since setting the same
// text again is no change. The memory the editor took for the text is reported beside.
void Open(TCaseContext& C) {
  for (auto _ : C.State) {
    C.State.PauseTiming();
    C.Editor.SetText(BenchText(std::string()));
    TBenchEditor::Settle();
    const int paints = C.Editor.Paints();
    C.State.ResumeTiming();
    C.Editor.SetText(C.Text);
    TBenchEditor::Settle();
    // An editor that paints only when asked is asked once; one that painted is not asked again.
    if (C.Editor.Paints() == paints)
      C.Editor.Area()->viewport()->repaint();
    C.State.PauseTiming();
    if (!Painted(C.State, C.Editor, paints) || !Holds(C.State, C.Editor, C.Text))
      break;
    C.State.ResumeTiming();
  }
}

// A digit typed at a place, with its repaint; a digit, since the radiogram window's code-page
// hook leaves digits alone. Backspace, unmeasured, takes it away.
void TypeAt(TCaseContext& C, int Line, int Col) {
  C.Editor.PlaceCaret(Line, Col);
  TBenchEditor::Settle();
  for (auto _ : C.State) {
    const int paints = C.Editor.Paints();
    QTest::keyClick(C.Editor.Area(), '5');
    TBenchEditor::Settle();
    C.State.PauseTiming();
    if (!Painted(C.State, C.Editor, paints))
      break;
    Key(C.Editor, Qt::Key_Backspace);
    TBenchEditor::Settle();
    C.State.ResumeTiming();
  }
}

void KeystrokeMiddle(TCaseContext& C) {
  TypeAt(C, MiddleLine(C.Text), 30);
}

void KeystrokeEnd(TCaseContext& C) {
  const int last = C.Text.Lines - 1;
  TypeAt(C, last, LengthOf(C.Text, last) + 1);
}

// Undo of one typed digit, with its repaint; the digit is typed unmeasured.
void UndoKeystroke(TCaseContext& C) {
  C.Editor.PlaceCaret(MiddleLine(C.Text), 30);
  TBenchEditor::Settle();
  for (auto _ : C.State) {
    C.State.PauseTiming();
    QTest::keyClick(C.Editor.Area(), '5');
    TBenchEditor::Settle();
    const int paints = C.Editor.Paints();
    C.State.ResumeTiming();
    C.Editor.Undo();
    TBenchEditor::Settle();
    C.State.PauseTiming();
    if (!Painted(C.State, C.Editor, paints) || !Holds(C.State, C.Editor, C.Text))
      break;
    C.State.ResumeTiming();
  }
}

// 1,000 lines pasted at the start of the middle line, with the repaint; undone unmeasured.
void Paste(TCaseContext& C) {
  C.Editor.SetClipboard(PastedLines());
  for (auto _ : C.State) {
    C.State.PauseTiming();
    C.Editor.PlaceCaret(MiddleLine(C.Text), 1);
    TBenchEditor::Settle();
    const int paints = C.Editor.Paints();
    C.State.ResumeTiming();
    C.Editor.Paste();
    TBenchEditor::Settle();
    C.State.PauseTiming();
    if (!Painted(C.State, C.Editor, paints))
      break;
    if (C.Editor.LineCount() != C.Text.Lines + PastedLines().Lines - 1) {
      C.State.SkipWithError("the paste did not add its lines");
      break;
    }
    C.Editor.Undo();
    TBenchEditor::Settle();
    if (!Holds(C.State, C.Editor, C.Text))
      break;
    C.State.ResumeTiming();
  }
}

// Page Down with the paint of the new page, from places spread evenly from the top to a few pages
// before the end, since what a page costs may grow with the distance from the top; the caret
// goes to each place unmeasured.
void PageDown(TCaseContext& C) {
  constexpr int LinesLeftBelow = 200;
  ToTop(C.Editor);
  // A first, unmeasured page and the way back, so that work done once per text is left out.
  Key(C.Editor, Qt::Key_PageDown);
  TBenchEditor::Settle();
  ToTop(C.Editor);
  const long long places = std::max<long long>(1, C.State.max_iterations);
  const long long span = std::max(0, C.Text.Lines - LinesLeftBelow);
  long long place = 0;
  for (auto _ : C.State) {
    C.State.PauseTiming();
    C.Editor.PlaceCaret(static_cast<int>(place * span / places), 1);
    ++place;
    TBenchEditor::Settle();
    const int paints = C.Editor.Paints();
    C.State.ResumeTiming();
    Key(C.Editor, Qt::Key_PageDown);
    TBenchEditor::Settle();
    C.State.PauseTiming();
    if (!Painted(C.State, C.Editor, paints))
      break;
    C.State.ResumeTiming();
  }
}

// Select All and Copy with the paint of the selection; Ctrl+Home, unmeasured, takes the
// selection away again.
void SelectAllCopy(TCaseContext& C) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (auto _ : C.State) {
    C.State.PauseTiming();
    ToTop(C.Editor);
    clipboard->clear();
    TBenchEditor::Settle();
    const int paints = C.Editor.Paints();
    C.State.ResumeTiming();
    C.Editor.SelectAllAndCopy();
    TBenchEditor::Settle();
    C.State.PauseTiming();
    if (!Painted(C.State, C.Editor, paints))
      break;
    // Every line and its break but the last; a short copy would measure a failure.
    if (clipboard->text().size() < C.Text.Display.size()) {
      C.State.SkipWithError("the clipboard did not get the whole text");
      break;
    }
    C.State.ResumeTiming();
  }
  ToTop(C.Editor);
}

// The 100,000-character line: a digit typed in its middle, and End from its start, which
// scrolls along the whole line.
void LongLineKeystroke(TCaseContext& C) {
  TypeAt(C, LongLine, LongLineLength / 2);
}

void LongLineEnd(TCaseContext& C) {
  for (auto _ : C.State) {
    C.State.PauseTiming();
    C.Editor.PlaceCaret(LongLine, 1);
    TBenchEditor::Settle();
    const int paints = C.Editor.Paints();
    C.State.ResumeTiming();
    Key(C.Editor, Qt::Key_End);
    TBenchEditor::Settle();
    C.State.PauseTiming();
    if (!Painted(C.State, C.Editor, paints))
      break;
    int line = 0;
    int col = 0;
    C.Editor.CaretPlace(line, col);
    if (line != LongLine || col != LongLineLength + 1) {
      C.State.SkipWithError("End did not reach the end of the line");
      break;
    }
    C.State.ResumeTiming();
  }
}

void Register(TEditorKind Kind, const std::string& Name, size_t Text, const TCase& Body,
              int Iterations) {
  const std::string name = Name + "/" +
                           (Text == LongLineText ? std::string("1k") : Sizes[Text].Name) + "/" +
                           EditorName(Kind);
  benchmark::RegisterBenchmark(name.c_str(),
                               [Body, Kind, Text](benchmark::State& State) {
                                 TBenchEditor& editor = Editors().Get(Kind, Text);
                                 TCaseContext context{State, editor, TextOf(Text)};
                                 if (!Holds(State, editor, context.Text))
                                   return;
                                 const long long events = AccessibleEvents;
                                 const long long reads = AccessibleReads;
                                 Body(context);
                                 if (AccessibleRun) {
                                   if (AccessibleEvents == events)
                                     State.SkipWithError("no accessibility event reached the "
                                                         "reader");
                                   const double steps = static_cast<double>(
                                       std::max<int64_t>(1, State.iterations()));
                                   State.counters["a11y_events"] =
                                       static_cast<double>(AccessibleEvents - events) / steps;
                                   State.counters["a11y_reads"] =
                                       static_cast<double>(AccessibleReads - reads) / steps;
                                 }
                                 State.counters["peak_MB"] =
                                     static_cast<double>(Editors().Peak(Kind)) / (1 << 20);
                                 State.counters["rest_MB"] =
                                     static_cast<double>(Editors().Rest(Kind)) / (1 << 20);
                               })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(Iterations);
}

void RegisterAll(TEditorKind Kind) {
  for (size_t size = 0; size < std::size(Sizes); ++size) {
    // Fewer rounds where a peer's round takes seconds.
    const bool large = size + 2 >= std::size(Sizes);
    // QScintilla answering a reader takes about a second a step at the largest sizes.
    const bool slow = large && AccessibleRun && Kind == TEditorKind::Scintilla;
    Register(Kind, "open", size, Open, large ? 2 : 5);
    Register(Kind, "keystroke, middle", size, KeystrokeMiddle, slow ? 5 : 100);
    Register(Kind, "keystroke, end", size, KeystrokeEnd, slow ? 5 : 100);
    Register(Kind, "undo of a keystroke", size, UndoKeystroke, slow ? 5 : large ? 20 : 60);
    Register(Kind, "paste of 1000 lines", size, Paste, large ? 5 : 20);
    Register(Kind, "Page Down", size, PageDown, 100);
    Register(Kind, "select all, copy", size, SelectAllCopy, large ? 2 : 10);
  }
  Register(Kind, "100k-char line: keystroke", LongLineText, LongLineKeystroke, 30);
  Register(Kind, "100k-char line: End", LongLineText, LongLineEnd, 10);
}

// The editor named by --editor=NAME and the --accessible switch, taken out of the arguments.
bool TakeEditor(int& argc, char** argv, TEditorKind& Kind) {
  const std::string option = "--editor=";
  bool found = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--accessible") {
      AccessibleRun = true;
      continue;
    }
    if (arg.rfind(option, 0) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    for (TEditorKind kind :
         {TEditorKind::ColorMemo, TEditorKind::PlainTextEdit, TEditorKind::Scintilla})
      if (arg.substr(option.size()) == EditorName(kind)) {
        Kind = kind;
        found = true;
      }
  }
  argc = kept;
  argv[argc] = nullptr;
  return found;
}

} // namespace

int main(int argc, char** argv) {
  TEditorKind kind = TEditorKind::ColorMemo;
  if (!TakeEditor(argc, argv, kind)) {
    std::fprintf(stderr,
                 "usage: %s --editor=TColorMemo|QPlainTextEdit|QScintilla [--accessible] "
                 "[benchmark options]\n",
                 argv[0]);
    return 1;
  }
  QApplication app(argc, argv);
  PrepareApplication();
  if (AccessibleRun && !StartScreenReader()) {
    std::fprintf(stderr,
                 "%s: accessibility did not become active; run it under an X server "
                 "with an accessibility bus and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1\n",
                 argv[0]);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  RegisterAll(kind);
  benchmark::RunSpecifiedBenchmarks();
  Editors().Clear();
  benchmark::Shutdown();
  return 0;
}
