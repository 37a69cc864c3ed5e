#pragma once
// Every modal piece of the user interface goes through this one service, so that tests can
// answer it from a script instead of blocking on a real dialog.
#include "Color.h"
#include "Font.h"

#include <QStringList>

#include <functional>

#include <stdexcept>
#include <string>

class QPrinter;
class QWidget;

enum class TMsgResult { Yes, No, Cancel, Ok };

struct TFileDialogOptions {
  std::string Title;      // ANSI
  std::string InitialDir; // ANSI
  std::string FileName;   // ANSI; the proposed name
  std::string Filter;     // "Display text|*.ext" pairs, ANSI
  // Receives the pair of Filter chosen, from 0, when given.
  int* ChosenFilter = nullptr;
};

class TModalUI {
public:
  virtual ~TModalUI() = default;
  // File dialogs: true with the chosen full path (ANSI) in FileName, false when cancelled.
  virtual bool OpenFileDialog(QWidget* Parent, const TFileDialogOptions& Options,
                              std::string& FileName) = 0;
  virtual bool SaveFileDialog(QWidget* Parent, const TFileDialogOptions& Options,
                              std::string& FileName) = 0;
  // Font and colour dialogs edit the given value; true when confirmed.
  virtual bool FontDialog(QWidget* Parent, TFont& Font) = 0;
  virtual bool ColorDialog(QWidget* Parent, TColor& Color) = 0;
  // The warning box with Yes, No and Cancel buttons whose captions are given (ANSI texts);
  // the message is centred.
  virtual TMsgResult WarningYesNoCancel(QWidget* Parent, const std::string& Title,
                                        const std::string& Text, const std::string& YesCaption,
                                        const std::string& NoCaption,
                                        const std::string& CancelCaption) = 0;
  // The application's error box: an OK button, the given title and text (ANSI).
  virtual void ErrorBox(QWidget* Parent, const std::string& Title, const std::string& Text) = 0;
  // An information box: an OK button, the given title and text (ANSI).
  virtual void InfoBox(QWidget* Parent, const std::string& Title, const std::string& Text) = 0;
  // Shows a window modally (the About box); returns when it closes.
  virtual void ShowModal(QWidget* Window) = 0;
  // The toolkit's print dialog set up for the printer; true when the user chose to print.
  virtual bool PrintDialog(QWidget* Parent, QPrinter& Printer) = 0;
  // The print preview of what Paint draws on the printer, from which the user may print.
  virtual void PrintPreview(QWidget* Parent, QPrinter& Printer,
                            const std::function<void(QPrinter&)>& Paint) = 0;
  // The platform's simple beep.
  virtual void Beep() = 0;
};

// A file dialog filter ("Text|*.txt;*.doc|All|*.*") as Qt's name filters ("Text (*.txt *.doc)",
// "All (*)").
QStringList QtNameFilters(const std::string& Filter);

// A dialog's border: a title bar with the system menu and the close button, never minimise or
// maximise buttons.
void SetDialogBorder(QWidget* Dialog);

// Keeps every modal window of the program above its tool windows, which stay on top of all
// others: a window manager would stack a modal dialog below them, out of reach. Installed once
// for the application; a window is raised only while it is shown modally.
void KeepModalWindowsAbove();

// The service the program uses: the real dialogs unless a test put a script in their place.
TModalUI& ModalUI();
// Not owned; nullptr restores the real dialogs.
void SetModalUI(TModalUI* Replacement);

// Raised by the scripted stand-in when a test did not queue an answer. TApplication::Run lets
// it through instead of showing it, so that it reaches the test.
class EModalScriptError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};
