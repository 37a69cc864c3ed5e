// A window with two colour memos over a long sample text, to look at the memo by eye: a wrapped
// memo with a vertical bar on top, an unwrapped one with both bars below, a colour callback, a
// selection and the caret.
//
// Options, for scripts that type into the top memo:
//   --empty        start with empty memos and no selection
//   --oem          typed characters go into the memos in the OEM code page, as in the program
//   --dump FILE    after every change, write the top memo's lines (CR LF after each) to FILE
#include "CodePages.h"
#include "ColorMem.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QSplitter>
#include <QTimer>

namespace {

std::string ToOem(const QString& Text) {
  std::string result;
  for (const QChar c : Text)
    result += static_cast<char>(UnicodeToOemChar(c.unicode()));
  return result;
}

std::string SampleText() {
  QString text = QStringLiteral("РАДИОГРАММА 123 от 22.12 — учебный текст для memo_demo\n");
  const QString paragraph = QStringLiteral(
      "Это длинная строка учебной радиограммы с латинскими буквами ABC xyz и цифрами 12345, "
      "которая должна переноситься по словам на ширину окна, а символы \x01\x02\x03 показаны "
      "как в шрифте OEM. ");
  for (int i = 1; i <= 40; ++i) {
    if (i % 7 == 0)
      text += QStringLiteral("//КОМАНДА ПАУЗА %1\n").arg(i);
    text += QString::number(i) + QStringLiteral(". ") + paragraph.repeated(1 + i % 3) + '\n';
    if (i % 5 == 0)
      text += '\n';
  }
  return ToOem(text);
}

bool IsLatin(unsigned char Ch) {
  return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z');
}

void Colour(TColorMemo* Memo, unsigned char Ch, int Row, bool Selected, TColor& Text) {
  if (Selected)
    return;
  const std::string& line = (*Memo->Lines())[Row];
  if (Row == 0)
    Text = clMaroon;
  else if (line.compare(0, 2, "//") == 0)
    Text = clGreen;
  else if (IsLatin(Ch))
    Text = clBlue;
  else if (Ch >= '0' && Ch <= '9')
    Text = clRed;
}

struct TOptions {
  bool Empty = false;
  bool Oem = false;
  QString Dump;
};

TOptions ParseOptions(const QStringList& Arguments) {
  TOptions options;
  for (int i = 1; i < Arguments.size(); ++i) {
    if (Arguments[i] == QLatin1String("--empty"))
      options.Empty = true;
    else if (Arguments[i] == QLatin1String("--oem"))
      options.Oem = true;
    else if (Arguments[i] == QLatin1String("--dump") && i + 1 < Arguments.size())
      options.Dump = Arguments[++i];
  }
  return options;
}

void DumpLines(const TColorMemo& Memo, const QString& FileName) {
  QFile file(FileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return;
  const std::string text = Memo.Lines()->GetText();
  file.write(text.data(), static_cast<qint64>(text.size()));
}

TColorMemo* NewMemo(QWidget* Parent, TScrollStyle Bars, const TOptions& Options) {
  auto* memo = new TColorMemo(Parent);
  memo->SetScrollBars(Bars);
  memo->Font().SetHeight(17);
  if (!Options.Empty)
    memo->SetText(SampleText());
  // The program's frame turns typed ANSI characters into OEM ones the same way.
  if (Options.Oem)
    memo->OnKeyPress = [](TObject*, char& Key) {
      Key = static_cast<char>(AnsiToOemChar(static_cast<unsigned char>(Key)));
    };
  memo->OnGetSymbolColor = [memo](TObject*, unsigned char Ch, int Row, int, bool Selected,
                                  TColor& Text, TColor&) { Colour(memo, Ch, Row, Selected, Text); };
  return memo;
}

// Selects from one client point to another as a Shift+click would.
void SelectBetween(TColorMemo* Memo, int X1, int Y1, int X2, int Y2) {
  Memo->CaretFromPoint(X1, Y1);
  const TPoint old = Memo->GetCaretPos();
  Memo->BeginUpdate();
  Memo->SetShiftState(ssShift);
  Memo->CaretFromPoint(X2, Y2);
  Memo->ExtendSelection(old.Y, old.X);
  Memo->SetShiftState(0);
  Memo->EndUpdate();
}

} // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("memo_demo"));
  auto* splitter = new QSplitter(Qt::Vertical, &window);
  const TOptions options = ParseOptions(QApplication::arguments());
  TColorMemo* wrapped = NewMemo(splitter, ssVertical, options);
  TColorMemo* unwrapped = NewMemo(splitter, ssBoth, options);
  if (!options.Dump.isEmpty()) {
    DumpLines(*wrapped, options.Dump);
    wrapped->OnChange = [wrapped, options](TObject*) { DumpLines(*wrapped, options.Dump); };
  }
  unwrapped->SetHideSelection(false);
  unwrapped->SetColor(clSilver);
  splitter->addWidget(wrapped);
  splitter->addWidget(unwrapped);
  window.setCentralWidget(splitter);
  window.resize(1000, 740);
  window.show();
  QTimer::singleShot(100, [&window, wrapped, unwrapped, options] {
    window.activateWindow();
    wrapped->setFocus();
    if (options.Empty)
      return;
    SelectBetween(wrapped, 60, 40, 300, 90);
    SelectBetween(unwrapped, 30, 30, 200, 60);
  });
  return app.exec();
}
