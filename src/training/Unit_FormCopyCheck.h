#pragma once
// The copy check window: the received radiogram (the active one when the check was asked for)
// against a sent one chosen among the open radiograms or from a file; the report, its copy and
// file, the marks in the received radiogram and the drill sent to the generator.
#include "Color.h"
#include "CopyCheck.h"
#include "CopyReport.h"
#include "Unit_FormChild.h"

#include <QDialog>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TAction;

// The backgrounds of the marks: a wrong or an extra character, and the character after a place
// where something sent is missing.
constexpr TColor ColorOfWrongMark = 0x5050EB; // red 235, green 80, blue 80
constexpr TColor ColorOfGapMark = 0x28AAF5;   // red 245, green 170, blue 40

// What a reader is told of a mark of each kind, from the copy check's language texts.
struct TMarkWords {
  QString Wrong;
  QString Extra;
  QString Gap;
};
TMarkWords ReadMarkWords(const std::string& LanguageFileName);
// A check's marks on the received radiogram: their backgrounds, and for a reader their kinds.
void ShowCopyMarks(TFormChild& Received, const std::vector<TCopyMark>& Marks,
                   const TMarkWords& Words);

// A report's lines saved through the save dialog titled Title: as radiogram text (the lines'
// own code page, a file that opens as a radiogram) or, chosen in the dialog by the filter
// Utf8Filter ("text|pattern"), as UTF-8 text for other programs. Throws on a failed write.
void SaveReportFile(QWidget* Owner, const std::string& Title, const std::string& Utf8Filter,
                    const std::vector<std::string>& Lines);

class TFormCopyCheck : public QDialog {
  Q_OBJECT
public:
  // Creates the controls, reads the placement and the language texts; the window starts hidden.
  explicit TFormCopyCheck(QWidget* Parent = nullptr);
  ~TFormCopyCheck() override;

  // The frame's part, given by the frame once it created the window: its document windows, its
  // generator command, the runs the generator frames its groups with, and a notice in its
  // status bar (ANSI).
  std::function<std::vector<TFormChild*>()> FrameChildren;
  TAction* FrameServiceGenerator = nullptr;
  std::function<std::vector<std::string>()> FrameFraming;
  std::function<void(const std::string&)> FrameStatusNotice;

  // Shows the window for a check of Received, offering the other open radiograms as the sent
  // one; with one at hand the check runs at once.
  void StartCheck(TFormChild* Received);
  void ButtonCheckClick();
  void ButtonFileClick();
  void ButtonCopyClick();
  void ButtonSaveClick();
  void ButtonDrillClick();
  void ButtonCloseClick();
  // Stores the placement; run once at exit.
  void FormDestroy();
  void InitLanguage(const std::string& FileName);

  // The check runs beside the interface, its progress shown; a new check or closing the window
  // ends the one running.
  bool Checking() const { return FWorker.joinable(); }
  // The last check; empty before the first.
  const TCopyCheckResult& Result() const { return FResult; }
  const std::vector<std::string>& ReportLines() const { return FReportLines; }
  TFormChild* Received() const { return FReceived; }

  QLabel* LabelReceived = nullptr;
  QLabel* LabelSent = nullptr;
  QComboBox* ComboBoxSent = nullptr;
  QPushButton* ButtonFile = nullptr;
  QPushButton* ButtonCheck = nullptr;
  QProgressBar* ProgressBarCheck = nullptr;
  QCheckBox* CheckBoxHardSign = nullptr;
  QPlainTextEdit* MemoReport = nullptr;
  QLabel* LabelWrongMark = nullptr;
  QLabel* LabelGapMark = nullptr;
  QPushButton* ButtonCopy = nullptr;
  QPushButton* ButtonSave = nullptr;
  QPushButton* ButtonDrill = nullptr;
  QPushButton* ButtonClose = nullptr;

protected:
  void hideEvent(QHideEvent* Event) override;

private:
  // A radiogram that can be the sent one: an open window, or the lines of a file read.
  struct TSentSource {
    QPointer<TFormChild> Window;
    std::string Name; // ANSI: the window's caption or the file's name
    std::vector<std::string> Lines;
    bool IsFile = false;
  };
  void CreateComponents();
  void FillSentChoice();
  void AddSentSource(TSentSource Source);
  std::vector<std::string> SentLines(const TSentSource& Source) const;
  void StopCheck();
  void CheckDone(TCopyCheckResult Result, std::exception_ptr Error);
  void ShowReport();
  void ShowMarks();
  void ClearMarks();
  void EnableReportButtons();
  std::string Text(const std::string& Key) const;

  QPointer<TFormChild> FReceived;
  std::vector<TSentSource> FSources;
  TCopyCheckResult FResult;
  bool FChecked = false;
  // The check running: its thread, the flag that ends it, and what its report will name and
  // its marks belong to.
  std::thread FWorker;
  std::shared_ptr<std::atomic<bool>> FCancel;
  std::vector<std::string> FCheckedLines;
  std::string FCheckedSentName;
  char FDecimalPoint = ',';
  std::vector<std::string> FReportLines;
  TCopyReportTexts FReportTexts;
  TMarkWords FMarkWords;
  std::map<std::string, std::string> FTexts; // the window's own texts, ANSI
};

// The window, while it exists.
TFormCopyCheck* FormCopyCheck();
