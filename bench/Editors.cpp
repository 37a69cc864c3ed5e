/*
 * Puts three text editors behind one interface, so that the same benchmark steps can drive each of
 * them. Each adapter creates its widget, gives it the radiogram font and colour rules, and passes
 * it to Show, which places it in a window, hooks a paint counter to its viewport and waits until
 * it is on screen. Texts come in as TBenchText, built by BenchText with the OEM bytes for the memo
 * and a Unicode string for the two Qt peers. Through the interface lines count from 0 and columns
 * from 1, and each adapter converts to its widget's own positions. Callers run Settle after a
 * step, so that the pending paint happens before the counter is read.
 */
#include "Editors.h"

#include "Clipboard.h"
#include "CodePages.h"
#include "ColorMem.h"
#include "Colors.h"

#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

// All editors get the same window size, so that a paint covers a comparable area in each.
constexpr int WindowWidth = 900;
constexpr int WindowHeight = 600;

// The radiogram window's font: "Terminal" 19 pixels, or the fixed-pitch face that stands in.
QFont RadiogramFont() {
  // TMemoEditor sets the same name, charset and height on the memo's own font; change both places
  // together, or the editors no longer draw the same text.
  TFont font;
  font.SetName("Terminal");
  font.SetCharset(OEM_CHARSET);
  font.SetHeight(19);
  return font.ToQFont();
}

// The peers colour the text by the radiogram rules too, unless asked to show it plain.
bool PeersColoured() {
  // An unset variable or one that is not a number reads as 0, which leaves the colours on; 1 turns
  // them off.
  return qEnvironmentVariableIntValue("TUMBEL_BENCH_PLAIN_PEERS") == 0;
}

const TRadiogramColors& Colors() {
  static const TRadiogramColors colors;
  return colors;
}

// Gives one byte for each QChar, so an index into the result is also an index into Text. The
// highlighter and the lexer rely on this when they apply colours by position.
std::string ToOem(const QString& Text) {
  std::string oem;
  oem.reserve(Text.size());
  for (const QChar c : Text)
    oem += static_cast<char>(UnicodeToOemChar(c.unicode()));
  return oem;
}

// The text colour of every character of one line, by the radiogram window's own rules.
std::vector<TColor> LineColors(const std::string& Line, int Row) {
  std::vector<TColor> colors(Line.size());
  for (size_t i = 0; i < Line.size(); ++i) {
    // The rules also set a background, which the peers do not use.
    TColor back = clWhite;
    RadiogramSymbolColor(Colors(), Line, Line[i], Row, static_cast<int>(i) + 1, false, colors[i],
                         back);
  }
  return colors;
}

// Counts the paint events of the widget it watches into the editor's own counter, which it holds
// by reference.
class TPaintCounter : public QObject {
public:
  TPaintCounter(QObject* Parent, int& Count) : QObject(Parent), FCount(Count) {}
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint)
      ++FCount;
    // False lets the event go on to the viewport; true would swallow it and nothing would be
    // drawn.
    return false;
  }

private:
  int& FCount;
};

// ---- The colour memo, set up as the radiogram window sets up its own -------------------------

// The caret put where a click and the scroll that follows would put it.
class TBenchMemo : public TColorMemo {
public:
  // Sets the caret fields directly, so Row and Col must already be display coordinates, as
  // LineCharToRowCol gives them. The caret's place is updated once before the scroll and again
  // after it, since scrolling moves the text under the caret.
  void PutCaret(int Row, int Col) {
    BeginUpdate();
    FCaretRow = Row;
    FCaretCol = Col;
    UpdateCaretY();
    UpdateCaretX();
    ScrollCaretIntoView();
    UpdateCaretY();
    UpdateCaretX();
    EndUpdate();
  }
};

// A character with Ctrl held, as the keyboard delivers it.
void CtrlKey(QWidget* Target, char Letter) {
  // The text is the control character that belongs to the letter: 'v' gives 22 and 'z' gives 26.
  // sendEvent delivers at once, so the memo has handled the key when this returns.
  const QString text(QChar(Letter - 'a' + 1));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (Letter - 'a'), Qt::ControlModifier, text);
  QApplication::sendEvent(Target, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (Letter - 'a'), Qt::ControlModifier, text);
  QApplication::sendEvent(Target, &release);
}

class TMemoEditor : public TBenchEditor {
public:
  TMemoEditor() : FMemo(new TBenchMemo) {
    FMemo->SetScrollBars(ssBoth);
    FMemo->SetCtl3D(false);
    FMemo->Font().SetName("Terminal");
    FMemo->Font().SetCharset(OEM_CHARSET);
    FMemo->Font().SetHeight(19);
    // Set before Show, since the first paint already asks for colours. A row outside the text is
    // coloured as an empty line instead of being looked up.
    FMemo->OnGetSymbolColor = [this](TObject*, unsigned char Ch, int Row, int Col, bool Selected,
                                     TColor& Text, TColor& Back) {
      TStrings* lines = FMemo->Lines();
      static const std::string empty;
      const std::string& line = Row >= 0 && Row < lines->Count() ? lines->Get(Row) : empty;
      RadiogramSymbolColor(Colors(), line, static_cast<char>(Ch), Row, Col, Selected, Text, Back);
    };
    Show(FMemo);
  }
  QAbstractScrollArea* Area() const override { return FMemo; }
  void SetText(const TBenchText& Text) override { FMemo->SetText(Text.Oem); }
  // The memo's clipboard carries its bytes unchanged.
  void SetClipboard(const TBenchText& Text) override { Clipboard().SetAsText(Text.Oem); }
  // Goes from a text line and character to the memo's row and column, then scrolls so that the row
  // lies half a page below the top: with 30 rows to a page, row 500 puts row 485 first. The check
  // afterwards ends the run rather than let a case be timed at the wrong place.
  void PlaceCaret(int Line, int Col) override {
    int row = 0;
    int col = 1;
    FMemo->LineCharToRowCol(Line, Col, row, col);
    FMemo->VScrollTo(FMemo->Scroll().VertMin + row - FMemo->PageRows() / 2);
    FMemo->PutCaret(row, col);
    if (FMemo->CaretRow() != row || FMemo->CaretCol() != col)
      qFatal("The memo's caret did not go where it was put");
  }
  void SelectAllAndCopy() override {
    FMemo->SelectAll();
    FMemo->CopyToClipboard();
  }
  void Paste() override { CtrlKey(FMemo, 'v'); }
  void Undo() override { CtrlKey(FMemo, 'z'); }
  int LineCount() const override { return FMemo->Lines()->Count(); }
  QString Line(int Index) const override { return OemToDisplayQString(FMemo->Lines()->Get(Index)); }
  void CaretPlace(int& Line, int& Col) const override {
    FMemo->RowColToLineChar(FMemo->CaretRow(), FMemo->CaretCol(), Line, Col);
  }

private:
  // Not owned here: the layout in Show makes the widget a child of the window, which deletes it.
  // The same holds for FEdit in the peers.
  TBenchMemo* FMemo;
};

// ---- QPlainTextEdit with a highlighter of the same rules -----------------------------------

class TRadiogramHighlighter : public QSyntaxHighlighter {
public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
  void highlightBlock(const QString& Text) override {
    const std::vector<TColor> colors = LineColors(ToOem(Text), currentBlock().blockNumber());
    // Joins neighbours of one colour into a single format range. Colours A A B give the ranges 0
    // to 1 and 2, so setFormat is called twice, not three times. Simple text is skipped, since it
    // keeps the editor's default colour.
    for (size_t start = 0; start < colors.size();) {
      size_t end = start + 1;
      while (end < colors.size() && colors[end] == colors[start])
        ++end;
      if (colors[start] != Colors().ColorOfSimpleText)
        setFormat(static_cast<int>(start), static_cast<int>(end - start), ToQColor(colors[start]));
      start = end;
    }
  }
};

class TPlainEditor : public TBenchEditor {
public:
  TPlainEditor() : FEdit(new QPlainTextEdit) {
    FEdit->setFont(RadiogramFont());
    // The memo with both bars does not wrap; neither do its peers.
    FEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The document owns the highlighter as its parent, so no pointer is kept.
    if (PeersColoured())
      new TRadiogramHighlighter(FEdit->document());
    Show(FEdit);
  }
  QAbstractScrollArea* Area() const override { return FEdit; }
  void SetText(const TBenchText& Text) override { FEdit->setPlainText(Text.Display); }
  void SetClipboard(const TBenchText& Text) override {
    QGuiApplication::clipboard()->setText(Text.Display);
  }
  void PlaceCaret(int Line, int Col) override {
    QTextCursor cursor(FEdit->document()->findBlockByNumber(Line));
    // Column 1 is the block's first position. The largest valid column is the line's length + 1,
    // just after its last character; anything beyond would land in the next block.
    cursor.setPosition(cursor.block().position() + Col - 1);
    FEdit->setTextCursor(cursor);
    FEdit->centerCursor();
  }
  void SelectAllAndCopy() override {
    FEdit->selectAll();
    FEdit->copy();
  }
  void Paste() override { QTest::keyClick(FEdit, Qt::Key_V, Qt::ControlModifier); }
  void Undo() override { QTest::keyClick(FEdit, Qt::Key_Z, Qt::ControlModifier); }
  int LineCount() const override { return FEdit->document()->blockCount(); }
  QString Line(int Index) const override {
    return FEdit->document()->findBlockByNumber(Index).text();
  }
  void CaretPlace(int& Line, int& Col) const override {
    const QTextCursor cursor = FEdit->textCursor();
    Line = cursor.blockNumber();
    Col = cursor.positionInBlock() + 1;
  }

private:
  QPlainTextEdit* FEdit;
};

// ---- QScintilla with a lexer of the same rules ---------------------------------------------

enum TRadiogramStyle { rsSimple, rsCaption, rsCommandLine, rsCommandWord, rsLatin, rsCount };

// Turns a colour back into a style number, because the shared rules give colours and Scintilla
// stores styles. If two kinds have the same colour the first test wins, which looks the same on
// screen. Any other colour counts as simple text.
TRadiogramStyle StyleOf(TColor Color) {
  const TRadiogramColors& c = Colors();
  if (Color == c.ColorOfCaptionText)
    return rsCaption;
  if (Color == c.ColorOfCommandLine)
    return rsCommandLine;
  if (Color == c.ColorOfCommandWord)
    return rsCommandWord;
  if (Color == c.ColorOfLatinText)
    return rsLatin;
  return rsSimple;
}

// Bytes one UTF-16 unit takes in UTF-8, for characters of the Basic Multilingual Plane: 1 for 'A',
// 2 for Cyrillic U+0416, 3 for the box line U+2500.
int Utf8Length(QChar Ch) {
  return Ch.unicode() < 0x80 ? 1 : Ch.unicode() < 0x800 ? 2 : 3;
}

class TRadiogramLexer : public QsciLexerCustom {
public:
  explicit TRadiogramLexer(QObject* Parent) : QsciLexerCustom(Parent) {
    const TRadiogramColors& c = Colors();
    // The order must follow TRadiogramStyle, since the loop below uses the index as the style
    // number.
    const TColor colors[rsCount] = {c.ColorOfSimpleText, c.ColorOfCaptionText, c.ColorOfCommandLine,
                                    c.ColorOfCommandWord, c.ColorOfLatinText};
    setDefaultFont(RadiogramFont());
    setFont(RadiogramFont(), -1);
    // Style -1 means every style the lexer describes, so description must name each one for the
    // font and paper to reach it.
    setPaper(ToQColor(c.ColorOfWorkSpace), -1);
    for (int s = 0; s < rsCount; ++s)
      setColor(ToQColor(colors[s]), s);
  }
  const char* language() const override { return "Radiogram"; }
  QString description(int Style) const override {
    return Style >= 0 && Style < rsCount ? QStringLiteral("Style %1").arg(Style) : QString();
  }

  // Styles whole lines from the one that holds Start, since the header and command rules look
  // at the line's beginning.
  void styleText(int Start, int End) override {
    // Start and End are byte positions, while the colour rules work on characters. The loop
    // therefore adds up UTF-8 lengths: a line of one Latin and one Cyrillic letter with its '\n'
    // moves pos by 1 + 2 + 1 = 4. The text of a line includes its break, so the break is styled
    // too and pos ends at the start of the next line. The last line may run past End, as lines are
    // finished whole.
    QsciScintilla* ed = editor();
    int line = 0;
    int index = 0;
    ed->lineIndexFromPosition(Start, &line, &index);
    int pos = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    startStyling(pos);
    for (; pos < End && line < ed->lines(); ++line) {
      const QString text = ed->text(line);
      const std::vector<TColor> colors = LineColors(ToOem(text), line);
      for (int i = 0; i < text.size(); ++i) {
        const int bytes = Utf8Length(text[i]);
        setStyling(bytes, i < static_cast<int>(colors.size()) ? StyleOf(colors[i]) : rsSimple);
        pos += bytes;
      }
    }
  }
};

// QScintilla's own accessibility support turns the place of every change and every caret move into
// a count of the characters from the start of the text (SCI_COUNTCHARACTERS, a walk over the
// bytes), screen reader or not, and Qt makes the widget's accessible when it is shown: its
// keystroke, undo and paste grow with the text before the caret. No setting turns that off; this
// adapter asks for no such count of its own.
class TScintillaEditor : public TBenchEditor {
public:
  TScintillaEditor() : FEdit(new QsciScintilla) {
    FEdit->setUtf8(true);
    FEdit->setWrapMode(QsciScintilla::WrapNone);
    // Period 0 stops the caret's blinking, whose paints would otherwise be counted as a step's
    // own. The suffix selects the integer overload; a plain 0 would fit a pointer one as well.
    FEdit->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 0UL);
    // Without margins the text gets the full width, as in the other editors.
    for (int m = 0; m < 5; ++m)
      FEdit->setMarginWidth(m, 0);
    if (PeersColoured())
      FEdit->setLexer(new TRadiogramLexer(FEdit));
    else
      FEdit->setFont(RadiogramFont());
    Show(FEdit);
  }
  QAbstractScrollArea* Area() const override { return FEdit; }
  void SetText(const TBenchText& Text) override { FEdit->setText(Text.Display); }
  void SetClipboard(const TBenchText& Text) override {
    QGuiApplication::clipboard()->setText(Text.Display);
  }
  // Positions count characters here, but bytes of UTF-8 in the editor.
  void PlaceCaret(int Line, int Col) override {
    FEdit->setCursorPosition(Line, Col - 1);
    const long page = FEdit->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
    FEdit->setFirstVisibleLine(std::max(0, Line - static_cast<int>(page / 2)));
    FEdit->ensureCursorVisible();
  }
  void SelectAllAndCopy() override {
    FEdit->selectAll();
    FEdit->copy();
  }
  void Paste() override { QTest::keyClick(FEdit, Qt::Key_V, Qt::ControlModifier); }
  void Undo() override { QTest::keyClick(FEdit, Qt::Key_Z, Qt::ControlModifier); }
  int LineCount() const override { return FEdit->lines(); }
  QString Line(int Index) const override {
    QString text = FEdit->text(Index);
    // QScintilla returns the line with its break; without it the result can be compared with
    // TBenchText::Line.
    while (text.endsWith('\n') || text.endsWith('\r'))
      text.chop(1);
    return text;
  }
  void CaretPlace(int& Line, int& Col) const override {
    int index = 0;
    FEdit->getCursorPosition(&Line, &index);
    Col = index + 1;
  }

private:
  QsciScintilla* FEdit;
};

} // namespace

// Splits at CR LF and joins again with '\n'. "ab\r\ncde" gives 2 lines, Display "ab\ncde" and
// Starts 0 and 3. A break at the very end adds an empty last line, and an empty text is one empty
// line.
TBenchText BenchText(const std::string& Oem) {
  TBenchText text;
  text.Oem = Oem;
  QStringList lines;
  size_t start = 0;
  while (true) {
    const size_t end = Oem.find("\r\n", start);
    // For the last line end is npos, and substr cuts the oversized length at the end of the text.
    lines.append(OemToDisplayQString(Oem.substr(start, end - start)));
    if (end == std::string::npos)
      break;
    start = end + 2;
  }
  text.Lines = static_cast<int>(lines.size());
  text.Display = lines.join('\n');
  qsizetype at = 0;
  for (const QString& line : lines) {
    text.Starts.push_back(at);
    at += line.size() + 1;
  }
  return text;
}

QString TBenchText::Line(int Index) const {
  const qsizetype start = Starts[static_cast<size_t>(Index)];
  const qsizetype end = static_cast<size_t>(Index) + 1 < Starts.size()
                            ? Starts[static_cast<size_t>(Index) + 1] - 1
                            : Display.size();
  return Display.mid(start, end - start);
}

void PrepareApplication() {
  // Keeps Qt's text caret from blinking, so that no paint comes from a timer between or during
  // steps.
  QApplication::setCursorFlashTime(0);
}

// These names are matched against --editor= and end up in the benchmark names, so a change here
// changes both.
const char* EditorName(TEditorKind Kind) {
  switch (Kind) {
  case TEditorKind::ColorMemo:
    return "TColorMemo";
  case TEditorKind::PlainTextEdit:
    return "QPlainTextEdit";
  case TEditorKind::Scintilla:
    return "QScintilla";
  }
  return "?";
}

TBenchEditor::TBenchEditor() : FWindow(std::make_unique<QWidget>()) {}

TBenchEditor::~TBenchEditor() = default;

std::unique_ptr<TBenchEditor> TBenchEditor::Create(TEditorKind Kind) {
  switch (Kind) {
  case TEditorKind::ColorMemo:
    return std::make_unique<TMemoEditor>();
  case TEditorKind::PlainTextEdit:
    return std::make_unique<TPlainEditor>();
  case TEditorKind::Scintilla:
    return std::make_unique<TScintillaEditor>();
  }
  return nullptr;
}

void TBenchEditor::Show(QAbstractScrollArea* Editor) {
  auto* layout = new QVBoxLayout(FWindow.get());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Editor);
  // Scroll areas draw on their viewport, so that is the widget to watch. The filter goes in before
  // the window is shown, so the first paint is counted too.
  Editor->viewport()->installEventFilter(new TPaintCounter(FWindow.get(), FPaints));
  FWindow->resize(WindowWidth, WindowHeight);
  FWindow->show();
  FWindow->activateWindow();
  Editor->setFocus();
  if (!QTest::qWaitForWindowExposed(FWindow.get()))
    qFatal("The benchmark window was never shown");
  // Works off what showing the window left in the queue, so that it does not fall into the first
  // measured step.
  Settle();
}

void TBenchEditor::Settle() {
  // Handles what is pending and returns without waiting for more, so a timed step includes its
  // queued repaint but no idle time.
  QCoreApplication::processEvents();
}
