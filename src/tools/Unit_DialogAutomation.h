#pragma once
// The generator and analyser window: a stay-on-top tool window with the generator's tab (the
// symbol table's weights and selection, the text parameters and line formats) and the
// analyser's tab (the statistics of the active radiogram's selection).
#include "Analyser.h"
#include "AutomationControls.h"
#include "GenerateAnalizeData.h"
#include "Generator.h"
#include "SymbolSets.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class TAction;
class TColorMemo;

class TDialogAutomation : public QDialog {
  Q_OBJECT
public:
  // Creates the controls and runs FormCreate: placement, texts, the symbol check list, the
  // settings, the fonts and the (empty) symbol grid. The window starts hidden.
  explicit TDialogAutomation(QWidget* Parent = nullptr);
  ~TDialogAutomation() override;

  // The frame's part in the window, given by the frame once it created the window: its FileNew
  // and ServiceGenerator commands and its active document window's memo (none without one).
  TAction* FrameFileNew = nullptr;
  TAction* FrameServiceGenerator = nullptr;
  std::function<TColorMemo*()> FrameActiveMemo;
  // The seed of every generation; the UTC time of day unless a test fixes it.
  std::function<uint32_t()> RandomSeed = TimeOfDaySeed;
  // A generation done within this time shows no progress dialog.
  int QuietMilliseconds = 1000;

  // Stores the placement and the settings; run once at exit.
  void FormDestroy();
  void FormActivate();
  void InitLanguage(const std::string& FileName);
  // The thirteen controls that show radiogram symbols take the settings dialog's editor font.
  void UpdateFonts();

  // Replaces the generator's symbol table by Data as a whole, checks the symbols it selects
  // and refills the weight grid: how another tool hands weights to the generator.
  void SetGenerateData(const TGenerateAnalizeData& Data);
  // Which symbols the keyer has a sign for, given by the caller that knows the keyer: the check
  // list greys the others, which still work as any other, and its menu can pick the keyed marks.
  void SetKeyedSymbols(TIsKeyed IsKeyed);
  // Checks or clears every symbol of a set in the check list, as clicks on each would.
  void SetSymbolSetChecked(TSymbolSet Set, bool Checked);
  // Rebuilds the weight grid from GenerateData and binds the weight edit to its first row.
  void FillSymbolGrid();
  void SelectWeightRow(int Row);
  void UpdateVolume();

  // Handlers of the weights page.
  void CheckListBoxSetSymbolsClickCheck();
  void StringGridSymbolsSelectCell(int ACol, int ARow);
  void EditWeightKeyPress(char& Key);
  void EditWeightChange();
  void ButtonSetWeightAutoClick();
  void ButtonSetDeafultOptionsClick();

  // The generator.
  void ButtonCreateClick();
  // The text of the controls and GenerateData, built beside the interface; a progress dialog
  // with Cancel shows when it takes more than a second. Nothing when it is cancelled.
  std::optional<std::string> GenerateText();
  void CheckBoxFormatingClick();
  void SpinEditKeyPress(char& Key);
  void SpinEditChange(TSpinEdit* Sender);

  // The analyser.
  void ButtonAnalizeClick();
  void CollectStatistics();
  void ButtonSendDataClick();

  void MemoDevideSymbolsKeyPress(QWidget* Sender, char& Key);
  void ButtonCloseClick();

  // The grid row the weight edit is bound to; below 1 for none.
  int CurrentWeightRow = -1;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheetGenerator = nullptr;
  QWidget* TabSheetAnalizator = nullptr;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheetSetWeight = nullptr;
  QWidget* TabSheetSelSymbols = nullptr;
  QLabel* LabelSymbolWeight = nullptr;
  QLineEdit* EditWeight = nullptr;
  QLabel* LabelVolume = nullptr;
  QProgressBar* Gauge = nullptr;
  QLabel* LabelOverVolume = nullptr;
  THatchShape* Shape1 = nullptr;
  TStringGrid* StringGridSymbols = nullptr;
  QListWidget* CheckListBoxSetSymbols = nullptr;
  // The check list's context menu (right button, Menu key, Shift+F10).
  QMenu* PopupMenuSymbols = nullptr;
  QAction* NSelectRussian = nullptr;
  QAction* NSelectLatin = nullptr;
  QAction* NSelectDigits = nullptr;
  QAction* NSelectMarks = nullptr;
  QAction* NClearRussian = nullptr;
  QAction* NClearLatin = nullptr;
  QAction* NClearDigits = nullptr;
  QAction* NClearMarks = nullptr;
  // The hint of a symbol the keyer has no sign for.
  QString HintNotKeyed;
  QPushButton* ButtonSetWeightAuto = nullptr;
  QPushButton* ButtonSetDeafultOptions = nullptr;

  QGroupBox* GroupBoxParameters = nullptr;
  QLabel* LabelTextVolume = nullptr;
  TSpinEdit* SpinEditTextVolume = nullptr;
  QLabel* LabelGroupsInRow = nullptr;
  TSpinEdit* SpinEditGroupsInRow = nullptr;
  QGroupBox* GroupBoxFormating = nullptr;
  QCheckBox* CheckBoxFormating = nullptr;
  QLabel* LabelFirstLine = nullptr;
  QLabel* LabelOtherLines = nullptr;
  QLabel* LabelLastLine = nullptr;
  TOemEdit* Edit11 = nullptr;
  TOemEdit* Edit12 = nullptr;
  TOemEdit* Edit13 = nullptr;
  TOemEdit* Edit21 = nullptr;
  TOemEdit* Edit22 = nullptr;
  TOemEdit* Edit23 = nullptr;
  TOemEdit* Edit31 = nullptr;
  TOemEdit* Edit32 = nullptr;
  TOemEdit* Edit33 = nullptr;
  std::vector<QLabel*> SampleLabels;
  QPushButton* ButtonCreate = nullptr;
  QPushButton* ButtonClose1 = nullptr;

  QLabel* analizator_Label1 = nullptr;
  TOemMemo* MemoStatistic = nullptr;
  QLabel* analizator_Label3 = nullptr;
  TOemMemo* MemoDevideSymbols = nullptr;
  QPushButton* ButtonSendData = nullptr;
  QPushButton* ButtonAnalize = nullptr;
  QPushButton* ButtonClose2 = nullptr;

  // The nine format edits row by row (Edit11 .. Edit33).
  std::vector<TOemEdit*> FormatEdits() const;
  // The messages of a generation refused: groups per row of 0, a volume too large, weights
  // that make the pool too long; and the progress dialog's text.
  QString MsgGroupsInRow;
  QString MsgTextVolume;
  QString MsgPoolSize;
  QString MsgGenerating;
  // What a reader says for the symbols that show as blanks.
  QString SpaceName;
  QString NoBreakSpaceName;

protected:
  bool event(QEvent* Event) override;
  // The weight edit's key handler.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void CreateComponents();
  void CreateGeneratorTab();
  void CreateWeightsPages(QWidget* Tab);
  void CreateFormatBox(QWidget* Tab);
  void CreateSymbolsMenu();
  void PopupSymbolsMenu(const QPoint& ViewportPos);
  void MarkKeyedSymbols();
  void CreateAnalyserTab();
  void ConnectHandlers();
  void SetTabOrder();
  void SetBuddies();
  void NameControls(const std::function<QString(const char* Key, const char* Utf8Default)>& Text);
  QString SpokenSymbol(unsigned char Code) const;
  void FormCreate();
  void LayOutWeightToolBar();
  void PlaceOverVolumeLabel();
  void LayOutFormatBox();
  void SetCheckBoxes(const TGenerateAnalizeData& Data);
  // The controls Enter moves through on the tab that holds Sender.
  std::vector<QWidget*> FocusOrder(const QWidget* Sender) const;
  void FocusNext(QWidget* Sender);
  TGeneratorParameters GeneratorParameters() const;
  // Runs a handler as a command: an error ends it and is shown in the error box.
  void RunCommand(const std::function<void()>& Handler);

  TIsKeyed FIsKeyed;
  bool FGridRefilled = false;
  bool FDestroyed = false;
};

// The generator/analyser window of the running program; none before it is created.
TDialogAutomation* DialogAutomation();
