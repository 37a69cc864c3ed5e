#pragma once
// The frame window: a multiple-document frame with the command set, menus, toolbars, status
// bar and the tiled background of the document area.
#include "Commands.h"
#include "FormMainShared.h"
#include "MorseOptions.h"
#include "MorseText.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QStatusBar;
class TLiveRegion;
class QTimer;
class QToolBar;
class TColorMemo;
class TDialogAutomation;
class TFormChild;
class TFormHelp;
class TFormMain;
class TIniFile;
struct TPrintFooter;
class TMorsePlayer;
class TFormCopyCheck;
class TFormCourse;
class TFormSending;

// The settings file's name for a program file: a name with a dot loses its last three
// characters before "ini" is appended (radio.exe gives radio.ini).
std::string SettingsFileName(const std::string& ProgramFileName);

// One of the program's own pictures, read as the PNG it is, so that no image format plug-in is
// asked to recognise it.
QIcon PngIcon(const QString& FileName);

// The area that holds the document windows; its background is the frame's tiled picture.
class TMdiClientArea : public QMdiArea {
public:
  explicit TMdiClientArea(TFormMain* Frame);

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TFormMain* FFrame;
};

class TFormMain : public QMainWindow, public TFormMainShared {
  Q_OBJECT
public:
  explicit TFormMain(QWidget* Parent = nullptr);
  ~TFormMain() override;

  // Start-up of the frame: paths, placement, language, activation hooks, background.
  void FormCreate(const QString& ProgramFile = QCoreApplication::applicationFilePath());
  void SettingsRead();
  void SettingsWrite();
  void InitLanguage(const std::string& FileName);
  // Writes the settings and converts the clipboard back to ANSI; run once at exit.
  void FormDestroy();

  void AppActivate();
  void AppDeActivate();

  // Copies the background picture over the whole client size, starting at the top left.
  void TileBackground(QPainter& Painter, int W, int H);
  void Timer_sbUpdateTimer();

  void WindowsMenuUpdate(TAction* Action);
  // Both do nothing: they exist so that the Windows menu and its header are enabled.
  void WindowsMenuExecute();
  void WindowsMsgExecute();
  void HelpContentExecute();
  void HelpOnlineExecute();
  void HelpOnlineUpdate(TAction* Action);
  void HelpAboutExecute();
  void FileExitExecute();

  // Keeps tooltips off the toolbar buttons of commands without a hint.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  // Closing the frame: the exit check, in which every open document window may refuse; the
  // first refusal keeps the frame open. True when the frame may close.
  bool FormClose();

  // The document window the commands act on, its memo, and all of them in the frame's order.
  TFormChild* ActiveChild() const;
  TColorMemo* ActiveMemo() const;
  std::vector<TFormChild*> Children() const;

  void FileNewExecute();
  void FileOpenExecute();
  void FileSaveExecute();
  void FileSaveAsExecute();
  void FileCloseExecute();
  void FileSaveUpdate(TAction* Action);
  void FileSaveAsCloseSelectAllUpdate(TAction* Action);
  void EditUndoUpdate(TAction* Action);
  void EditCutCopyDeleteUpdate(TAction* Action);
  void EditPasteUpdate(TAction* Action);
  void EditUndoExecute();
  void EditCutExecute();
  void EditCopyExecute();
  void EditPasteExecute();
  void EditDeleteExecute();
  void EditSelectAllExecute();
  void ServiceSettingsExecute();
  // Show the generator/analyser window on the command's tab, or hide it when it shows that tab.
  void ServiceGeneratorExecute();
  void ServiceAnalizatorExecute();
  // Checked while the window is visible on the command's tab.
  void ServiceGeneratorUpdate(TAction* Action);
  void ServiceAnalizatorUpdate(TAction* Action);
  // Gives the generator/analyser window the frame's commands and active memo it works with.
  void AttachDialogAutomation(TDialogAutomation* Dialog);
  // Shows the paste-symbol window when it is hidden and hides it when it is shown; the command
  // is checked while the window is visible.
  void ServicePasteSymbolExecute();
  void ServicePasteSymbolUpdate(TAction* Action);
  // Printing the active radiogram: the print dialog, the print preview, a PDF file.
  void FilePrintExecute();
  void FilePrintPreviewExecute();
  void FileExportPdfExecute();
  void UpdateWindowsMenu() override;
  // The texts panels 0 and 1 should show now.
  void StatusTexts(std::string& Panel0, std::string& Panel1) const;

  // The Transmission menu: the active radiogram keyed to the audio output or to a WAV file.
  void TransmissionStartExecute();
  void TransmissionStopExecute();
  void TransmissionWavExecute();
  void TransmissionSettingsExecute();
  void TransmissionStartUpdate(TAction* Action);
  void TransmissionStopUpdate(TAction* Action);
  // Pause holds the keying where it is; again (or F9) goes on from the same sign.
  void TransmissionPauseExecute();
  void TransmissionPauseUpdate(TAction* Action);
  void TransmissionHideTextExecute();
  // A text of language section Transmission (ANSI), the built-in one until the file is read.
  std::string TransmissionText(const std::string& Key) const;
  TAction* TransmissionStart = nullptr;
  TAction* TransmissionStop = nullptr;
  TAction* TransmissionPause = nullptr;
  TAction* TransmissionHideText = nullptr;
  TAction* TransmissionWav = nullptr;
  TAction* TransmissionSettings = nullptr;
  QMenu* NTransmission = nullptr;
  TMorsePlayer* MorsePlayer = nullptr;

  // Transmission > "Проверить приём...": the active radiogram checked as a copy of a sent one.
  void TransmissionCheckExecute();
  void TransmissionCheckUpdate(TAction* Action);
  // Gives the copy check window the frame's document windows and generator command.
  void AttachFormCopyCheck(TFormCopyCheck* Window);
  // The runs the generator frames its groups with (its row formats), keyed but no groups.
  std::vector<std::string> GeneratorFraming() const;
  TAction* TransmissionCheck = nullptr;

  // Service > "Курс...": the course window, its lessons keyed by the frame with the text unseen.
  void ServiceCourseExecute();
  void AttachFormCourse(TFormCourse* Window);
  // Keys the lines after the header with nothing shown of them; OnFinished comes when the
  // keying ends. False, with the message said, when there is no sound.
  bool KeyHiddenLines(std::shared_ptr<const TRadiogramLines> Lines, const TMorseOptions& Options,
                      std::function<void()> OnFinished);
  TAction* ServiceCourse = nullptr;

  // Service > "Передача на ключе...": the sending window, its decoded text in a new radiogram.
  void ServiceSendingExecute();
  void AttachFormSending(TFormSending* Window);
  TAction* ServiceSending = nullptr;

  // Components, under the names the rest of the program knows them by.
  TActionList* ActionList = nullptr;
  TAction* FileNew = nullptr;
  TAction* FileOpen = nullptr;
  TAction* FileSave = nullptr;
  TAction* FileSaveAs = nullptr;
  TAction* FileClose = nullptr;
  TAction* FileExit = nullptr;
  TAction* FilePrint = nullptr;
  TAction* FilePrintPreview = nullptr;
  TAction* FileExportPdf = nullptr;
  TAction* EditUndo = nullptr;
  TAction* EditCut = nullptr;
  TAction* EditCopy = nullptr;
  TAction* EditPaste = nullptr;
  TAction* EditDelete = nullptr;
  TAction* EditSelectAll = nullptr;
  TAction* ServiceGenerator = nullptr;
  TAction* ServiceAnalizator = nullptr;
  TAction* ServicePasteSymbol = nullptr;
  TAction* ServiceSettings = nullptr;
  TAction* WindowsMenu = nullptr;
  TAction* WindowsMsg = nullptr;
  TAction* HelpContent = nullptr;
  TAction* HelpOnline = nullptr;
  TAction* HelpAbout = nullptr;

  QMenu* NFile = nullptr;
  QMenu* NEdit = nullptr;
  QMenu* NService = nullptr;
  QMenu* NWindows = nullptr;
  QMenu* NHelp = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolBar* ToolBar2 = nullptr;
  QToolBar* ToolBar3 = nullptr;
  QToolBar* ToolBar4 = nullptr;
  QToolBar* ToolBar5 = nullptr; // the keying: start, pause, stop
  QStatusBar* StatusBar = nullptr;
  std::vector<QLabel*> StatusPanels; // panels 0, 1 and 2
  // Panel 2's texts, told to a screen reader as they change: set it through this.
  TLiveRegion* StatusLive = nullptr;
  QTimer* Timer_sbUpdate = nullptr;
  TMdiClientArea* ClientArea = nullptr;
  QPixmap ImageBG;
  std::vector<QIcon> ImageList;

  // Texts of the printing commands besides their captions (section Print), ANSI.
  std::string PrintExportTitle;
  std::string PrintPdfFilter;
  std::string PrintPageFormat;
  // Said in the status bar when a PDF file is written; %s stands for its path (ANSI).
  std::string PrintExportDone;
  // Section FormChild, key Caption: what a document window is called until it holds a radiogram
  // (ANSI).
  std::string ChildCaption;

  // The About box shown by HelpAbout; created at start beside the frame.
  QWidget* FormAbout = nullptr;
  // The help window of the manual; made the first time the manual is shown.
  TFormHelp* FormHelp = nullptr;
  // Section Help, key ManualNotFound: the message when no manual is found (ANSI).
  std::string HelpManualNotFound;

protected:
  void closeEvent(QCloseEvent* Event) override;
  // Coming back to the frame from a tool window activates its radiogram again.
  void changeEvent(QEvent* Event) override;

private:
  TAction* NewAction(const char* Name, const char* Utf8Caption, const QKeySequence& Shortcut,
                     int Image);
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateStatusBar();
  void LoadImages();
  // Before: an inner bar the new one goes in front of; the end by default.
  QToolBar* NewInnerToolBar(const char* Name, const std::vector<TAction*>& Buttons,
                            QToolBar* Before = nullptr);
  void ConvertClipboard(bool ToOem);
  void CreateDocumentCommands();
  void CreatePrintCommands();
  void InitPrintLanguage(const TIniFile& Ini);
  void InitHelpLanguage(const TIniFile& Ini);
  // Opens the manual in the language of the language file, or says where it was looked for.
  void ShowManual();
  TPrintFooter PrintFooter(TFormChild* Child) const;
  TFormChild* NewChild();
  void FillWindowList();
  void UpdateCaption();
  void ApplyOptionsToChildren();
  std::vector<QAction*> FWindowListActions;
  void SetStatusPanels(const std::string& Panel0, const std::string& Panel1);
  void CreateTransmissionCommands();
  void CreateCopyCheckCommand();
  void InitCopyCheckLanguage(const std::string& FileName);
  void InitTransmissionLanguage(const std::string& FileName);
  void ShowKeyingProgress();
  void KeyingFinished();
  void ShowWavWritten(const QString& Note);
  // An empty radiogram for a copy (caption ANSI), with the sent one's header line (OEM).
  TFormChild* OpenCopyWindow(const std::string& Caption, const std::string& Header);
  void CreateCourseCommand();
  void InitCourseLanguage(const std::string& FileName);
  void CreateSendingCommand();
  void InitSendingLanguage(const std::string& FileName);
  void HiddenKeyingFinished();
  std::function<void()> FKeyingDone; // the course's, while it keys a lesson
  std::map<std::string, std::string> FTransmissionTexts;
  QPointer<TFormChild> FKeyedChild;
  QString FStatusNotice;     // panel 2's own text, shown again when keying ends
  std::string FBadSpeedNote; // the //SPEED lines keying ignored

  bool FDestroyed = false;
};
