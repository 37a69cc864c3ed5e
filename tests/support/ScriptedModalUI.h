#pragma once
// A scripted stand-in for the modal service, for tests: answers come from queues, every call is
// recorded. A call whose queue is empty fails the test loudly rather than blocking.
#include "ModalUI.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class TScriptedModalUI : public TModalUI {
public:
  struct FileAnswer {
    bool Confirmed;
    std::string FileName;
    int Filter = 0; // the filter pair chosen
  };
  struct Call {
    // "open", "save", "font", "color", "warning", "error", "info", "modal", "print", "preview",
    // "beep"
    std::string Kind;
    std::string Title;
    std::string Text;
    std::vector<std::string> Captions;
    TFileDialogOptions FileOptions;
  };

  std::vector<FileAnswer> OpenAnswers;
  std::vector<FileAnswer> SaveAnswers;
  struct FontAnswer {
    bool Confirmed;
    std::string Name;              // the face chosen
    std::optional<TColor> Color{}; // the colour chosen in the effects part, if any
  };
  std::vector<FontAnswer> FontAnswers;
  std::vector<std::pair<bool, TColor>> ColorAnswers;
  std::vector<TMsgResult> WarningAnswers;
  std::vector<bool> PrintAnswers;
  // Where a confirmed print dialog or a preview sends its pages: a PDF file, as no test has a
  // printer.
  std::string PrintFileName;
  std::vector<Call> Calls;

  bool OpenFileDialog(QWidget* Parent, const TFileDialogOptions& Options,
                      std::string& FileName) override;
  bool SaveFileDialog(QWidget* Parent, const TFileDialogOptions& Options,
                      std::string& FileName) override;
  bool FontDialog(QWidget* Parent, TFont& Font) override;
  bool ColorDialog(QWidget* Parent, TColor& Color) override;
  TMsgResult WarningYesNoCancel(QWidget* Parent, const std::string& Title, const std::string& Text,
                                const std::string& YesCaption, const std::string& NoCaption,
                                const std::string& CancelCaption) override;
  void ErrorBox(QWidget* Parent, const std::string& Title, const std::string& Text) override;
  void InfoBox(QWidget* Parent, const std::string& Title, const std::string& Text) override;
  void ShowModal(QWidget* Window) override;
  // The preview paints once on the printer it was given, as the real preview does when shown.
  bool PrintDialog(QWidget* Parent, QPrinter& Printer) override;
  void PrintPreview(QWidget* Parent, QPrinter& Printer,
                    const std::function<void(QPrinter&)>& Paint) override;
  void Beep() override;

  int CountOf(const std::string& Kind) const;
};
