// The frame's printing commands: the print dialog, the print preview and the export to PDF of
// the active radiogram.
#include "Unit_FormMain.h"

#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "RadiogramPrint.h"
#include "Unit_FormChild.h"

#include <QDate>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QStatusBar>

namespace {

// How long the status bar tells where the PDF file went.
constexpr int ExportNoticeMilliseconds = 10000;

// The margins a page gets unless the print dialog changes them.
void SetUpPage(QPrinter& Printer, const std::string& DocName) {
  // A4 is 210 by 297 mm, so margins of 15 mm leave 180 by 267 mm for the text.
  Printer.setPageSize(QPageSize(QPageSize::A4));
  Printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  Printer.setDocName(AnsiToQString(DocName));
}

std::string WithPdfExtension(const std::string& Path) {
  // An extension the user typed is kept, whatever it is; only a bare name such as "out" becomes
  // "out.pdf".
  return HasExtension(Path) ? Path : Path + ".pdf";
}

std::string WithoutExtension(const std::string& Name) {
  // Only the last dot counts: "msg.v2.txt" gives "msg.v2". A name without a dot comes back whole.
  const size_t dot = Name.find_last_of('.');
  return dot == std::string::npos ? Name : Name.substr(0, dot);
}

} // namespace

void TFormMain::CreatePrintCommands() {
  FilePrint = NewAction("FilePrint", "&Печать...", QKeySequence("Ctrl+P"), 21);
  FilePrintPreview =
      NewAction("FilePrintPreview", "Пр&едварительный просмотр...", QKeySequence(), 22);
  FileExportPdf = NewAction("FileExportPdf", "&Экспорт в PDF...", QKeySequence(), 23);
  // These built-in texts also serve as the fallbacks when InitPrintLanguage reads the language
  // file, so they must be set before it runs.
  PrintExportTitle = AnsiText("Экспорт радиограммы в PDF");
  PrintPdfFilter = AnsiText("Документы PDF (*.pdf)|*.pdf");
  PrintPageFormat = AnsiText("стр. %d из %d");
  PrintExportDone = AnsiText("Радиограмма сохранена в PDF: %s");

  FilePrint->OnExecute = [this] { FilePrintExecute(); };
  FilePrintPreview->OnExecute = [this] { FilePrintPreviewExecute(); };
  FileExportPdf->OnExecute = [this] { FileExportPdfExecute(); };
  for (TAction* action : {FilePrint, FilePrintPreview, FileExportPdf}) {
    action->SetHint(action->text());
    action->OnUpdate = [this](TAction* Action) { FileSaveAsCloseSelectAllUpdate(Action); };
  }
  NFile->insertActions(FileExit, {FilePrint, FilePrintPreview, FileExportPdf});
  // The separator is inserted before FileExit after the three commands, so it falls between them
  // and Exit.
  NFile->insertSeparator(FileExit);
}

void TFormMain::InitPrintLanguage(const TIniFile& Ini) {
  // The command's present text is the default, so a missing key keeps the caption. The lambda sets
  // the hint together with the text to keep the two alike.
  auto command = [&Ini](TAction* Action, const char* Key) {
    const QString value =
        AnsiToQString(Ini.ReadString("Print", Key, QStringToAnsi(Action->text())));
    Action->setText(value);
    Action->SetHint(value);
  };
  command(FilePrint, "Print");
  command(FilePrintPreview, "Preview");
  command(FileExportPdf, "ExportPdf");
  PrintExportTitle = Ini.ReadString("Print", "ExportPdfTitle", PrintExportTitle);
  PrintPdfFilter = Ini.ReadString("Print", "PdfFilter", PrintPdfFilter);
  PrintPageFormat = Ini.ReadString("Print", "Page", PrintPageFormat);
  PrintExportDone = Ini.ReadString("Print", "ExportPdfDone", PrintExportDone);
}

TPrintFooter TFormMain::PrintFooter(TFormChild* Child) const {
  TPrintFooter footer;
  // A radiogram with no file yet is titled by its window caption, a saved one by its file name
  // without the folder.
  footer.Title = Child->FileName.empty() ? Child->Caption() : ExtractFileName(Child->FileName);
  // The pattern is fixed, so the date looks the same under any system locale: 5 March 2024 prints
  // as 05.03.2024.
  footer.Date = QStringToAnsi(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  footer.PageFormat = PrintPageFormat;
  return footer;
}

void TFormMain::FilePrintExecute() {
  TFormChild* child = ActiveChild();
  if (!child)
    return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPage(printer, child->Caption());
  // The dialog works on this same printer object, so the page set up above is its starting point
  // and the user's changes reach PrintRadiogram.
  if (ModalUI().PrintDialog(this, printer))
    PrintRadiogram(printer, *child, PrintFooter(child));
}

void TFormMain::FilePrintPreviewExecute() {
  TFormChild* child = ActiveChild();
  if (!child)
    return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPage(printer, child->Caption());
  // The callback captures the footer by reference, so PrintPreview must not call it after this
  // method has returned. Making the footer once also gives every repaint of the preview the same
  // date.
  const TPrintFooter footer = PrintFooter(child);
  ModalUI().PrintPreview(this, printer, [child, &footer](QPrinter& Target) {
    // The preview asks from inside the toolkit; an error is shown there and goes no further.
    Application().Run([&] { PrintRadiogram(Target, *child, footer); });
  });
}

void TFormMain::FileExportPdfExecute() {
  TFormChild* child = ActiveChild();
  if (!child)
    return;
  TFileDialogOptions options;
  options.Title = PrintExportTitle;
  options.InitialDir = FormMain()->InitialDir;
  options.Filter = PrintPdfFilter;
  // The proposed name swaps the extension: a radiogram in msg.txt is offered as msg.pdf.
  options.FileName = WithoutExtension(PrintFooter(child).Title) + ".pdf";
  std::string chosen;
  if (!ModalUI().SaveFileDialog(this, options, chosen))
    return;
  QPrinter printer(QPrinter::HighResolution);
  SetUpPage(printer, child->Caption());
  // The format is set explicitly because the chosen name may carry another extension, and QPrinter
  // infers PDF only from a .pdf suffix.
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::string path = WithPdfExtension(chosen);
  printer.setOutputFileName(AnsiToQString(path));
  PrintRadiogram(printer, *child, PrintFooter(child));
  std::string done = PrintExportDone;
  // The first %s is replaced by plain text search, not by a formatting call, so a translation that
  // lacks it is shown as it is.
  const size_t field = done.find("%s");
  if (field != std::string::npos)
    done.replace(field, 2, path);
  StatusBar->showMessage(AnsiToQString(done), ExportNoticeMilliseconds);
}
