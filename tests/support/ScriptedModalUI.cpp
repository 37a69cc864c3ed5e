#include "ScriptedModalUI.h"

#include "CodePages.h"

#include <QPrinter>
#include <QWidget>

namespace {

template <typename T> T TakeAnswer(std::vector<T>& Queue, const char* What) {
  if (Queue.empty())
    throw EModalScriptError(std::string("TScriptedModalUI: no answer queued for the ") + What);
  T answer = std::move(Queue.front());
  Queue.erase(Queue.begin());
  return answer;
}

TScriptedModalUI::Call MakeCall(const std::string& Kind, const std::string& Title = {},
                                const std::string& Text = {}) {
  TScriptedModalUI::Call call;
  call.Kind = Kind;
  call.Title = Title;
  call.Text = Text;
  return call;
}

} // namespace

bool TScriptedModalUI::OpenFileDialog(QWidget*, const TFileDialogOptions& Options,
                                      std::string& FileName) {
  Call call = MakeCall("open", Options.Title);
  call.FileOptions = Options;
  Calls.push_back(call);
  const FileAnswer answer = TakeAnswer(OpenAnswers, "open file dialog");
  if (answer.Confirmed)
    FileName = answer.FileName;
  return answer.Confirmed;
}

bool TScriptedModalUI::SaveFileDialog(QWidget*, const TFileDialogOptions& Options,
                                      std::string& FileName) {
  Call call = MakeCall("save", Options.Title);
  call.FileOptions = Options;
  Calls.push_back(call);
  const FileAnswer answer = TakeAnswer(SaveAnswers, "save file dialog");
  if (answer.Confirmed)
    FileName = answer.FileName;
  if (answer.Confirmed && Options.ChosenFilter)
    *Options.ChosenFilter = answer.Filter;
  return answer.Confirmed;
}

bool TScriptedModalUI::FontDialog(QWidget*, TFont& Font) {
  Calls.push_back(MakeCall("font", {}, Font.Name()));
  const FontAnswer answer = TakeAnswer(FontAnswers, "font dialog");
  if (!answer.Confirmed)
    return false;
  Font.SetName(answer.Name);
  if (answer.Color)
    Font.SetColor(*answer.Color);
  return true;
}

bool TScriptedModalUI::ColorDialog(QWidget*, TColor& Color) {
  Calls.push_back(MakeCall("color", {}, std::to_string(Color)));
  const auto answer = TakeAnswer(ColorAnswers, "colour dialog");
  if (answer.first)
    Color = answer.second;
  return answer.first;
}

TMsgResult TScriptedModalUI::WarningYesNoCancel(QWidget*, const std::string& Title,
                                                const std::string& Text,
                                                const std::string& YesCaption,
                                                const std::string& NoCaption,
                                                const std::string& CancelCaption) {
  Call call = MakeCall("warning", Title, Text);
  call.Captions = {YesCaption, NoCaption, CancelCaption};
  Calls.push_back(call);
  return TakeAnswer(WarningAnswers, "warning box");
}

void TScriptedModalUI::ErrorBox(QWidget*, const std::string& Title, const std::string& Text) {
  Calls.push_back(MakeCall("error", Title, Text));
}

void TScriptedModalUI::InfoBox(QWidget*, const std::string& Title, const std::string& Text) {
  Calls.push_back(MakeCall("info", Title, Text));
}

namespace {

void PrintToFile(QPrinter& Printer, const std::string& FileName) {
  Printer.setOutputFormat(QPrinter::PdfFormat);
  Printer.setOutputFileName(AnsiToQString(FileName));
}

} // namespace

bool TScriptedModalUI::PrintDialog(QWidget*, QPrinter& Printer) {
  Calls.push_back(MakeCall("print"));
  const bool confirmed = TakeAnswer(PrintAnswers, "print dialog");
  if (confirmed)
    PrintToFile(Printer, PrintFileName);
  return confirmed;
}

void TScriptedModalUI::PrintPreview(QWidget*, QPrinter& Printer,
                                    const std::function<void(QPrinter&)>& Paint) {
  Calls.push_back(MakeCall("preview"));
  PrintToFile(Printer, PrintFileName);
  Paint(Printer);
}

void TScriptedModalUI::ShowModal(QWidget* Window) {
  Calls.push_back(MakeCall("modal", Window ? QStringToAnsi(Window->windowTitle()) : ""));
}

void TScriptedModalUI::Beep() {
  Calls.push_back(MakeCall("beep"));
}

int TScriptedModalUI::CountOf(const std::string& Kind) const {
  int count = 0;
  for (const Call& call : Calls)
    if (call.Kind == Kind)
      ++count;
  return count;
}
