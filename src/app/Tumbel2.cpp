// Program start: the application, then the long-lived windows in their order, the message
// loop, and at exit each window writing its settings.
#include "Application.h"
#include "CodePages.h"
#include "CourseCommandLine.h"
#include "MorseCommandLine.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogMorse.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormCopyCheck.h"
#include "Unit_FormAbout.h"
#include "Unit_FormMain.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <iostream>

#include <unistd.h>

namespace {

// The batch export and the course's hand-outs run without windows, and so without a display.
int RunCommandLine(int argc, char** argv, const QStringList& Arguments) {
  QCoreApplication app(argc, argv);
  const QFileInfo program(QCoreApplication::applicationFilePath());
  const std::string folder = QStringToAnsi(QDir::toNativeSeparators(program.absolutePath())) + "/";
  const std::string iniFileName = folder + SettingsFileName(QStringToAnsi(program.fileName()));
  if (IsCourseCommandLine(Arguments))
    return RunCourseCommandLine(Arguments, iniFileName, folder, std::cout, std::cerr,
                                isatty(STDERR_FILENO));
  return RunMorseCommandLine(Arguments, iniFileName, std::cout, std::cerr, isatty(STDERR_FILENO));
}

} // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  if (IsCourseCommandLine(arguments) || IsMorseCommandLine(arguments))
    return RunCommandLine(argc, argv, arguments);

  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  Application().Title = "Tumbel 2.0";
  Application().HelpFile = "Tumbel2.hlp";

  auto* formMain = new TFormMain;
  formMain->FormCreate();
  // Before any document window: they take their font, colours and column from it.
  auto* dialogSettings = new TDialogSettings;
  auto* formAbout = new TFormAbout;
  formMain->FormAbout = formAbout;
  auto* dialogPasteSymbol = new TDialogPasteSymbol;
  auto* dialogAutomation = new TDialogAutomation;
  formMain->AttachDialogAutomation(dialogAutomation);
  auto* dialogMorse = new TDialogMorse;
  auto* formCopyCheck = new TFormCopyCheck;
  formMain->AttachFormCopyCheck(formCopyCheck);

  formMain->show();
  const int result = app.exec();

  // Every long-lived window writes its settings as it is destroyed, the last created first.
  // Document windows still open have all answered the exit check and are discarded.
  formCopyCheck->FormDestroy();
  delete formCopyCheck;
  delete dialogMorse;
  dialogAutomation->FormDestroy();
  delete dialogAutomation;
  delete dialogPasteSymbol;
  formAbout->FormDestroy();
  delete formAbout;
  delete dialogSettings;
  formMain->FormDestroy();
  delete formMain;
  return result;
}
