// Program start: the application and the frame, the message loop, the other long-lived windows
// in their order once the frame is on the screen, and at exit each window writing its settings.
#include "Application.h"
#include "CodePages.h"
#include "CourseCommandLine.h"
#include "FirstPaint.h"
#include "MorseCommandLine.h"
#include "ProgramFolder.h"
#include "StartWarmUp.h"
#include "StoreLocation.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogMorse.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormAbout.h"
#include "Unit_FormCopyCheck.h"
#include "Unit_FormCourse.h"
#include "Unit_FormMain.h"
#include "Unit_FormSending.h"
#include "WordLists.h"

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

// The long-lived windows beside the frame, in the order they take from one another.
class TLongLivedWindows {
public:
  void Create(TFormMain* FormMain) {
    // Before any document window: they take their font, colours and column from it.
    FDialogSettings = new TDialogSettings;
    FFormAbout = new TFormAbout;
    FormMain->FormAbout = FFormAbout;
    FDialogPasteSymbol = new TDialogPasteSymbol;
    FDialogAutomation = new TDialogAutomation;
    FormMain->AttachDialogAutomation(FDialogAutomation);
    FDialogMorse = new TDialogMorse;
    FFormCopyCheck = new TFormCopyCheck;
    FormMain->AttachFormCopyCheck(FFormCopyCheck);
    FFormCourse = new TFormCourse({FormMain->IniFileName, FormMain->LanguageFileName,
                                   FormMain->ExeDir + CourseDataFolder});
    FormMain->AttachFormCourse(FFormCourse);
    FFormCourse->StoreFileName =
        DatabaseFileName(FormMain->ExeDir, IsInstalledCopy(FormMain->ExeDir));
    FFormSending = new TFormSending;
    FormMain->AttachFormSending(FFormSending);
  }

  // Every window writes its settings as it is destroyed, the last created first; a frame that
  // was never shown made none of them.
  void Destroy() {
    if (!FDialogSettings)
      return;
    FFormSending->FormDestroy();
    delete FFormSending;
    FFormCourse->FormDestroy();
    delete FFormCourse;
    FFormCopyCheck->FormDestroy();
    delete FFormCopyCheck;
    delete FDialogMorse;
    FDialogAutomation->FormDestroy();
    delete FDialogAutomation;
    delete FDialogPasteSymbol;
    FFormAbout->FormDestroy();
    delete FFormAbout;
    delete FDialogSettings;
  }

private:
  TDialogSettings* FDialogSettings = nullptr;
  TFormAbout* FFormAbout = nullptr;
  TDialogPasteSymbol* FDialogPasteSymbol = nullptr;
  TDialogAutomation* FDialogAutomation = nullptr;
  TDialogMorse* FDialogMorse = nullptr;
  TFormCopyCheck* FFormCopyCheck = nullptr;
  TFormCourse* FFormCourse = nullptr;
  TFormSending* FFormSending = nullptr;
};

} // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  if (IsCourseCommandLine(arguments) || IsMorseCommandLine(arguments))
    return RunCommandLine(argc, argv, arguments);

  // The menu bar stays in the frame: offering it to the desktop's global menu asks the session
  // bus at the menu bar's creation, before the frame can be shown.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  TStartWarmUp warmUp;
  QApplication app(argc, argv);
  warmUp.ApplicationMade();
  app.setQuitOnLastWindowClosed(false);
  Application().Title = "Tumbel 2.0";
  Application().HelpFile = "Tumbel2.hlp";

  auto* formMain = new TFormMain;
  formMain->FormCreate();
  formMain->show();

  // The hidden windows, and the clipboard's conversion on activation, wait until the frame is
  // on the screen; they are made before any input is handled, so no command finds them missing.
  TLongLivedWindows windows;
  AfterFirstPaint(formMain, [formMain, &windows, &warmUp] {
    PrintFirstPaintMark();
    warmUp.Wait();
    windows.Create(formMain);
    Application().HookActivation();
  });
  const int result = app.exec();

  // Document windows still open have all answered the exit check and are discarded.
  windows.Destroy();
  formMain->FormDestroy();
  delete formMain;
  return result;
}
