/*
 * Compares a received radiogram with a sent one on a worker thread and shows the outcome as a
 * report, coloured marks and weights for a drill. StartCheck fills the list of sent radiograms,
 * ButtonCheckClick copies both texts and starts the thread, and CheckDone, queued back to the
 * window's thread, builds the report and marks. Each run has its own cancel flag, shared with the
 * calls it queues, so whatever a stopped run left in the event queue does nothing. StopCheck has
 * to come before a new thread is stored or the window goes away. Copying, saving and the drill
 * work from the last finished check, which FChecked announces.
 */
#include "Unit_FormCopyCheck.h"

#include "AccessibleNames.h"
#include "AnsiText.h"
#include "Application.h"
#include "Clipboard.h"
#include "CodePages.h"
#include "Commands.h"
#include "DrillWeights.h"
#include "Errors.h"
#include "FileWrite.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "Placement.h"
#include "RadiogramFile.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const char* const Section = "FormCopyCheck";

TFormCopyCheck* GFormCopyCheck = nullptr;

// The window's own texts of its language section, with their built-in defaults; the report's
// texts come from the same section (CopyReportTextDefaults).
const std::vector<std::pair<const char*, const char*>>& WindowTextDefaults() {
  // InitLanguage loads just the keys listed here into FTexts, so a key used with Text() needs an
  // entry in this table.
  static const std::vector<std::pair<const char*, const char*>> texts = {
      {"Caption", "Проверка приёма"},
      {"LabelReceived", "Принятая радиограмма:"},
      {"LabelSent", "Пере&данная радиограмма:"},
      {"ButtonFile", "Из &файла..."},
      {"ButtonCheck", "&Проверить"},
      {"CheckBoxHardSign", "Ъ и Ь - &один знак (старая таблица)"},
      {"LabelWrongMark", "неверный или лишний знак"},
      {"LabelGapMark", "перед знаком пропуск"},
      {"ButtonCopy", "&Копировать"},
      {"ButtonSave", "&Сохранить..."},
      {"ButtonDrill", "Дополнительная &тренировка"},
      {"ButtonClose", "&Закрыть"},
      {"OpenTitle", "Открыть переданную радиограмму"},
      {"SaveTitle", "Сохранить отчёт о проверке"},
      {"ProgressBarCheck", "Ход проверки"},
      {"SaveFilterUtf8", "Текст UTF-8|*.txt"},
      {"ReportCopied", "Отчёт о проверке скопирован в буфер обмена"},
      {"MemoReport", "Отчёт о проверке"},
  };
  return texts;
}

QString Q(const std::string& Ansi) {
  return AnsiToQString(Ansi);
}

// A sample of a mark's background beside its legend.
QLabel* MarkSample(QWidget* Parent, TColor Color) {
  auto* sample = new QLabel(Parent);
  sample->setFixedSize(18, 18);
  // TColor keeps red in its lowest byte: 0x5050EB gives 0xEB = 235 for red, then 80 for green and
  // 80 for blue.
  sample->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border: 1px solid gray")
                            .arg(Color & 0xFF)
                            .arg((Color >> 8) & 0xFF)
                            .arg((Color >> 16) & 0xFF));
  return sample;
}

// Copies the text out of the memo, so that a worker can read it without touching a widget and a
// later edit can be noticed by comparison.
std::vector<std::string> MemoLines(const TFormChild* Child) {
  std::vector<std::string> lines;
  const TStrings* memoLines = Child->Memo->Lines();
  for (int k = 0; k < memoLines->Count(); ++k)
    lines.push_back(memoLines->Get(k));
  return lines;
}

// Ends the check of a worker thread when the window asks it to.
struct ECheckStopped {};

// A file name without an extension gets the radiograms' ".txt".
std::string WithTextExtension(const std::string& Path) {
  // Only the file name is searched, so a dot in a folder's name does not count: "report" becomes
  // "report.txt", while "report.old" stays as it is.
  const std::string name = ExtractFileName(Path);
  return name.find('.') == std::string::npos ? Path + ".txt" : Path;
}

// A mark as text attributes. The toolkit's bridge to the desktop's readers passes on only the
// attributes it knows, so the word for the mark's kind goes as the character's "invalid" value,
// with the mark's background; a reader that takes any attribute gets the kind itself too.
QString MarkAttributes(TMarkKind Kind, TColor Color, const TMarkWords& Words) {
  const char* const kind = Kind == TMarkKind::Gap     ? "missing-before"
                           : Kind == TMarkKind::Extra ? "extra"
                                                      : "wrong";
  QString word = Kind == TMarkKind::Gap     ? Words.Gap
                 : Kind == TMarkKind::Extra ? Words.Extra
                                            : Words.Wrong;
  // Colons and semicolons separate the attributes in the string below; one inside a translated
  // word would split it in the wrong place.
  word.remove(QChar(':')).remove(QChar(';'));
  // The first arg fills both places of %1, so the word serves as the "invalid" value and as the
  // mark's name.
  return QStringLiteral("invalid:%1;background-color:rgb(%2,%3,%4);mark:%5;mark-name:%1;")
      .arg(word)
      .arg(Color & 0xFF)
      .arg((Color >> 8) & 0xFF)
      .arg((Color >> 16) & 0xFF)
      .arg(QLatin1String(kind));
}

} // namespace

// A key absent from the language file falls back to the built-in Russian word.
TMarkWords ReadMarkWords(const std::string& LanguageFileName) {
  const TIniFile language(LanguageFileName);
  const auto text = [&](const char* Key, const char* Utf8Default) {
    return Q(language.ReadString(Section, Key, AnsiText(Utf8Default)));
  };
  return {text("MarkWrong", "неверный знак"), text("MarkExtra", "лишний знак"),
          text("MarkGap", "перед знаком пропуск")};
}

void ShowCopyMarks(TFormChild& Received, const std::vector<TCopyMark>& Marks,
                   const TMarkWords& Words) {
  // Both maps are keyed by row and column and always get the same keys. A second mark at the same
  // place replaces the first.
  std::map<std::pair<int, int>, TColor> colours;
  std::map<std::pair<int, int>, QString> attributes;
  for (const TCopyMark& mark : Marks) {
    // Wrong and extra characters share a colour; only their attributes tell them apart.
    const TColor colour = mark.Kind == TMarkKind::Gap ? ColorOfGapMark : ColorOfWrongMark;
    colours[{mark.Row, mark.Col}] = colour;
    attributes[{mark.Row, mark.Col}] = MarkAttributes(mark.Kind, colour, Words);
  }
  Received.SetSymbolMarks(std::move(colours), std::move(attributes));
}

TFormCopyCheck* FormCopyCheck() {
  return GFormCopyCheck;
}

// The controls have to exist before InitLanguage sets their texts, and the default size and
// position are set before PlacementRead so that a stored placement can override them.
TFormCopyCheck::TFormCopyCheck(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QString::fromLatin1(Section));
  setModal(false);
  CreateComponents();
  GFormCopyCheck = this;
  // Until the settings file places it, the window keeps to the right of the screen, off the
  // radiogram whose marks it explains.
  resize(620, 560);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // On an area from 0 to 1919 the left edge lands at 1919 - 620 - 20 = 1279. On a screen
    // narrower than the window the subtraction goes negative, and max keeps the window at the
    // area's left edge.
    move(std::max(area.left(), area.right() - width() - 20), area.top() + 40);
  }
  PlacementRead(FormMain()->IniFileName, this, Section);
  InitLanguage(FormMain()->LanguageFileName);
  EnableReportButtons();
}

TFormCopyCheck::~TFormCopyCheck() {
  // The worker captures this window, and destroying a std::thread that is still joinable ends the
  // program, so the thread is joined before any member goes.
  StopCheck();
  // A newer window may have taken the pointer over; it is cleared only when it still names this
  // one.
  if (GFormCopyCheck == this)
    GFormCopyCheck = nullptr;
}

void TFormCopyCheck::CreateComponents() {
  LabelReceived = new QLabel(this);
  LabelSent = new QLabel(this);
  ComboBoxSent = new QComboBox(this);
  // Long captions and file names then do not widen the list, and the window with it.
  ComboBoxSent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  LabelSent->setBuddy(ComboBoxSent);
  ButtonFile = new QPushButton(this);
  ButtonCheck = new QPushButton(this);
  ButtonCheck->setDefault(true);
  ProgressBarCheck = new QProgressBar(this);
  ProgressBarCheck->setRange(0, 100);
  ProgressBarCheck->hide();
  CheckBoxHardSign = new QCheckBox(this);
  MemoReport = new QPlainTextEdit(this);
  MemoReport->setReadOnly(true);
  // A caret the arrows move shows where the focus is and reads the text line by line.
  MemoReport->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  MemoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  LabelWrongMark = new QLabel(this);
  LabelGapMark = new QLabel(this);
  ButtonCopy = new QPushButton(this);
  ButtonSave = new QPushButton(this);
  ButtonDrill = new QPushButton(this);
  ButtonClose = new QPushButton(this);

  auto* choice = new QGridLayout;
  choice->addWidget(LabelReceived, 0, 0, 1, 3);
  choice->addWidget(LabelSent, 1, 0);
  choice->addWidget(ComboBoxSent, 1, 1);
  choice->addWidget(ButtonFile, 1, 2);
  choice->setColumnStretch(1, 1);
  auto* check = new QHBoxLayout;
  check->addWidget(CheckBoxHardSign, 1);
  check->addWidget(ProgressBarCheck);
  check->addWidget(ButtonCheck);
  auto* legend = new QHBoxLayout;
  legend->addWidget(MarkSample(this, ColorOfWrongMark));
  legend->addWidget(LabelWrongMark);
  legend->addSpacing(16);
  legend->addWidget(MarkSample(this, ColorOfGapMark));
  legend->addWidget(LabelGapMark);
  legend->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonDrill);
  buttons->addStretch(1);
  buttons->addWidget(ButtonCopy);
  buttons->addWidget(ButtonSave);
  buttons->addWidget(ButtonClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addLayout(check);
  layout->addWidget(MemoReport, 1);
  layout->addLayout(legend);
  layout->addLayout(buttons);

  connect(ButtonCheck, &QPushButton::clicked, this, [this] { ButtonCheckClick(); });
  connect(ButtonFile, &QPushButton::clicked, this, [this] { ButtonFileClick(); });
  // The clicked signal comes from the user, not from setChecked in code. The option is copied when
  // a check starts, so a finished or running check is started again to take the new value; before
  // the first check there is nothing to repeat.
  connect(CheckBoxHardSign, &QCheckBox::clicked, this, [this] {
    if (FChecked || Checking())
      ButtonCheckClick();
  });
  connect(ButtonCopy, &QPushButton::clicked, this, [this] { ButtonCopyClick(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonDrill, &QPushButton::clicked, this, [this] { ButtonDrillClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
}

// Can be called again for another language: the controls change at once, while a report already
// built and marks already shown keep their words until the next check. LabelReceived is left to
// StartCheck, which adds the window's caption to it.
void TFormCopyCheck::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  for (const auto& [key, utf8] : WindowTextDefaults())
    FTexts[key] = language.ReadString(Section, key, AnsiText(utf8));
  // The report is composed in the OEM code page of the radiograms, so its texts are converted here
  // once; the window's own texts above stay ANSI.
  for (const auto& text : CopyReportTextDefaults())
    FReportTexts[text.Key] =
        AnsiToOem(language.ReadString(Section, text.Key, AnsiText(text.Utf8Default)));
  const QString point =
      QLocale(Q(language.ReadString("LanguageFile", "Locale", "ru"))).decimalPoint();
  // The report takes the decimal point as a single char. A locale whose sign is longer than one
  // character or outside ASCII gets the comma instead.
  FDecimalPoint =
      point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : ',';
  FMarkWords = ReadMarkWords(FileName);
  ProgressBarCheck->setAccessibleName(Q(Text("ProgressBarCheck")));
  setWindowTitle(Q(Text("Caption")));
  LabelSent->setText(Q(Text("LabelSent")));
  ButtonFile->setText(Q(Text("ButtonFile")));
  ButtonCheck->setText(Q(Text("ButtonCheck")));
  CheckBoxHardSign->setText(Q(Text("CheckBoxHardSign")));
  LabelWrongMark->setText(Q(Text("LabelWrongMark")));
  LabelGapMark->setText(Q(Text("LabelGapMark")));
  ButtonCopy->setText(Q(Text("ButtonCopy")));
  ButtonSave->setText(Q(Text("ButtonSave")));
  ButtonDrill->setText(Q(Text("ButtonDrill")));
  ButtonClose->setText(Q(Text("ButtonClose")));
  NameFromBuddies(this);
  NameControl(MemoReport, Q(Text("MemoReport")));
}

// An unknown key gives an empty string and is not added to the map.
std::string TFormCopyCheck::Text(const std::string& Key) const {
  const auto it = FTexts.find(Key);
  return it != FTexts.end() ? it->second : std::string();
}

void TFormCopyCheck::FormDestroy() {
  Application().Run([this] { PlacementWrite(FormMain()->IniFileName, this, Section); }, this);
}

void TFormCopyCheck::StartCheck(TFormChild* Received) {
  // The order matters: the running check is ended first, and the marks are cleared while FReceived
  // still names the previous radiogram, which would otherwise keep them.
  StopCheck();
  ClearMarks();
  FReceived = Received;
  FChecked = false;
  FReportLines.clear();
  MemoReport->clear();
  LabelReceived->setText(Q(Text("LabelReceived")) + ' ' +
                         (Received ? Received->windowTitle() : QString()));
  FillSentChoice();
  EnableReportButtons();
  show();
  raise();
  activateWindow();
  // The combo box selects its first item by itself, so an index below zero means an empty list;
  // the window then waits for a file to be chosen.
  if (ComboBoxSent->currentIndex() >= 0)
    ButtonCheckClick();
}

// The open radiograms besides the received one, then the files read before; the one chosen
// last stays chosen while it is there.
void TFormCopyCheck::FillSentChoice() {
  const int current = ComboBoxSent->currentIndex();
  const bool hadChoice = current >= 0 && current < static_cast<int>(FSources.size());
  // A copy, taken before the loop below moves the file sources out of FSources and leaves their
  // names unspecified.
  const TSentSource chosen = hadChoice ? FSources[current] : TSentSource{};
  std::vector<TSentSource> files;
  for (TSentSource& source : FSources)
    if (source.IsFile)
      files.push_back(std::move(source));
  FSources.clear();
  ComboBoxSent->clear();
  // Without the frame's callback the list holds files only. The received radiogram is left out, as
  // it would be compared with itself.
  for (TFormChild* child : FrameChildren ? FrameChildren() : std::vector<TFormChild*>{})
    if (child != FReceived)
      AddSentSource({child, QStringToAnsi(child->windowTitle()), {}, false});
  for (TSentSource& file : files)
    AddSentSource(std::move(file));
  for (size_t k = 0; k < FSources.size(); ++k) {
    const TSentSource& source = FSources[k];
    // A file is recognised by its name, a window by its pointer. A window closed meanwhile has a
    // null pointer and matches nothing, so the first item stays selected.
    const bool same = chosen.IsFile ? source.IsFile && source.Name == chosen.Name
                                    : chosen.Window && source.Window == chosen.Window;
    if (hadChoice && same)
      ComboBoxSent->setCurrentIndex(static_cast<int>(k));
  }
}

// The item and its source are added together because the combo box index is used directly as an
// index into FSources.
void TFormCopyCheck::AddSentSource(TSentSource Source) {
  ComboBoxSent->addItem(Q(Source.Name));
  FSources.push_back(std::move(Source));
}

// An open window is read at the moment of the check, with its latest edits; a file keeps the lines
// it had when it was read. The caller makes sure that Window is not null.
std::vector<std::string> TFormCopyCheck::SentLines(const TSentSource& Source) const {
  return Source.IsFile ? Source.Lines : MemoLines(Source.Window);
}

void TFormCopyCheck::ButtonCheckClick() {
  const int index = ComboBoxSent->currentIndex();
  if (!FReceived || index < 0 || index >= static_cast<int>(FSources.size()))
    return;
  const TSentSource& sent = FSources[index];
  if (!sent.IsFile && !sent.Window) // closed since it was offered
    return;
  // Assigning to a std::thread that is still joinable ends the program, so the previous worker is
  // joined before FWorker is set below.
  StopCheck();
  TCheckOptions options;
  options.HardSignAsSoft = CheckBoxHardSign->isChecked();
  if (FrameFraming)
    options.Framing = FrameFraming();
  // Kept as a snapshot: CheckDone compares it with the memo to decide whether the marks still fit
  // the text.
  FCheckedLines = MemoLines(FReceived);
  FCheckedSentName = sent.Name;
  FChecked = false;
  FReportLines.clear();
  MemoReport->clear();
  ClearMarks();
  ProgressBarCheck->setValue(0);
  ProgressBarCheck->show();

  // A new flag for each run. Calls queued by the previous run hold the old flag, which stays true,
  // so they cannot move this run's progress bar or deliver an outdated result.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  FCancel = cancel;
  // The worker reads only its own copies; what it tells the window goes through the window's
  // event queue, which drops it once the window is gone.
  FWorker = std::thread([this, cancel, sentLines = SentLines(sent), received = FCheckedLines,
                         options = std::move(options)] {
    // Starts at -1 so that 0 percent is reported too.
    int shown = -1;
    const auto progress = [&](double Share) {
      // Cancelling takes effect only here, when CheckCopy reports progress; the exception unwinds
      // it from whatever depth it has reached.
      if (*cancel)
        throw ECheckStopped{};
      const int percent = static_cast<int>(Share * 100);
      // Only a change of the whole percent is posted, which keeps the event queue short: shares of
      // 0.421 and 0.428 both give 42 and make one event.
      if (percent != shown) {
        shown = percent;
        QMetaObject::invokeMethod(
            this,
            [this, cancel, percent] {
              if (!*cancel)
                ProgressBarCheck->setValue(percent);
            },
            Qt::QueuedConnection);
      }
    };
    TCopyCheckResult result;
    std::exception_ptr error;
    try {
      result = CheckCopy(sentLines, received, options, progress);
    } catch (const ECheckStopped&) {
      // A stopped run posts no result; whoever stopped it has already moved on.
      return;
    } catch (...) {
      // An exception leaving a thread's function would end the program, so it is carried to
      // CheckDone and rethrown there.
      error = std::current_exception();
    }
    auto done = std::make_shared<TCopyCheckResult>(std::move(result));
    QMetaObject::invokeMethod(
        this,
        [this, cancel, done, error] {
          // The flag is tested again on the window's thread, since the check may have been stopped
          // between the posting of this call and its delivery.
          if (!*cancel)
            CheckDone(std::move(*done), error);
        },
        Qt::QueuedConnection);
  });
  // Comes after FWorker is set, because the check button is disabled by Checking().
  EnableReportButtons();
}

// Returns only once the worker has finished. The join cannot deadlock, as the worker merely queues
// its calls and never waits for the window's thread. Without a running check it just hides the
// progress bar.
void TFormCopyCheck::StopCheck() {
  if (FCancel)
    *FCancel = true;
  if (FWorker.joinable())
    FWorker.join();
  FCancel.reset();
  ProgressBarCheck->hide();
}

void TFormCopyCheck::CheckDone(TCopyCheckResult Result, std::exception_ptr Error) {
  // The worker has posted its last call by now, so the join is brief; it makes Checking() false,
  // which lets the check button be enabled again.
  StopCheck();
  // After a failure FChecked stays false and the report stays empty, as ButtonCheckClick left
  // them.
  if (Error) {
    EnableReportButtons();
    Application().Run([&] { std::rethrow_exception(Error); }, this);
    return;
  }
  FResult = std::move(Result);
  FChecked = true;
  const std::string receivedName =
      FReceived ? QStringToAnsi(FReceived->windowTitle()) : std::string();
  // Both names are converted to OEM to match the texts they are joined with. The received
  // radiogram may have been closed during the check, and its name is then empty.
  FReportLines = CopyReportLines(FResult, FReportTexts, ConvertToOem(receivedName),
                                 ConvertToOem(FCheckedSentName), FDecimalPoint);
  ShowReport();
  // The marks belong to the text as it was checked.
  if (FReceived && MemoLines(FReceived) == FCheckedLines)
    ShowMarks();
  EnableReportButtons();
}

void TFormCopyCheck::ShowReport() {
  QStringList lines;
  for (const std::string& line : FReportLines)
    lines << OemToDisplayQString(line);
  TFont fallback;
  // Without the settings dialog a default TFont is used. The hint and the fixed pitch below ask
  // for a monospaced substitute if the font is missing, so that columns stay aligned.
  QFont font = (DialogSettings() ? DialogSettings()->OptionsFont() : fallback).ToQFont();
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  MemoReport->setFont(font);
  MemoReport->setPlainText(lines.join('\n'));
}

void TFormCopyCheck::ShowMarks() {
  ShowCopyMarks(*FReceived, FResult.Marks, FMarkWords);
}

void TFormCopyCheck::ClearMarks() {
  if (FReceived)
    FReceived->ClearSymbolMarks();
}

// Has to be called after each change to the worker, to FChecked or to the list of sources, since
// nothing else updates the buttons.
void TFormCopyCheck::EnableReportButtons() {
  ButtonCheck->setEnabled(FReceived && ComboBoxSent->count() > 0 && !Checking());
  for (QPushButton* button : {ButtonCopy, ButtonSave, ButtonDrill})
    button->setEnabled(FChecked);
}

void TFormCopyCheck::ButtonFileClick() {
  Application().Run(
      [this] {
        TFileDialogOptions options;
        options.Title = Text("OpenTitle");
        options.InitialDir = FormMain()->InitialDir;
        options.Filter = TFormChild::FileFilter();
        std::string path;
        if (!ModalUI().OpenFileDialog(this, options, path))
          return;
        // A failed read throws before anything is added, so the list and the current choice stay
        // as they were.
        std::vector<std::string> lines = ReadRadiogramLines(path);
        AddSentSource({nullptr, ExtractFileName(path), std::move(lines), true});
        // ButtonCheckClick takes the current item, so the new file is selected before the check
        // starts.
        ComboBoxSent->setCurrentIndex(ComboBoxSent->count() - 1);
        EnableReportButtons();
        ButtonCheckClick();
      },
      this);
}

void TFormCopyCheck::ButtonCopyClick() {
  std::string text;
  // Each line gets its CR LF, the last one too.
  for (const std::string& line : FReportLines)
    text += line + "\r\n";
  // Radiogram text, put there as the memo puts it: other programs get it as ANSI.
  Application().Run(
      [&] {
        Clipboard().SetAsText(text);
        if (FrameStatusNotice)
          FrameStatusNotice(Text("ReportCopied"));
      },
      this);
}

void SaveReportFile(QWidget* Owner, const std::string& Title, const std::string& Utf8Filter,
                    const std::vector<std::string>& Lines) {
  TFileDialogOptions options;
  options.Title = Title;
  options.InitialDir = FormMain()->InitialDir;
  options.Filter = TFormChild::FileFilter();
  // Filters are "text|pattern" pairs: the UTF-8 one follows the radiograms' own.
  const int utf8Filter =
      static_cast<int>(std::count(options.Filter.begin(), options.Filter.end(), '|') + 1) / 2;
  // The bars were counted before this append. A filter of two pairs has three bars, and (3 + 1) /
  // 2 = 2 is the zero-based index of the pair added here.
  options.Filter += '|' + Utf8Filter;
  int chosenFilter = 0;
  options.ChosenFilter = &chosenFilter;
  std::string path;
  if (!ModalUI().SaveFileDialog(Owner, options, path))
    return;
  path = WithTextExtension(path);
  // The whole content is built in memory first, so the file is not touched until every line has
  // been converted.
  QByteArray bytes;
  for (const std::string& line : Lines) {
    if (chosenFilter == utf8Filter)
      bytes.append(OemToDisplayQString(line).toUtf8());
    else
      bytes.append(line.data(), static_cast<qsizetype>(line.size()));
    bytes.append("\r\n");
  }
  if (!ReplaceFileContent(Q(path), bytes))
    throw EFCreateError(path);
}

void TFormCopyCheck::ButtonSaveClick() {
  Application().Run(
      [this] { SaveReportFile(this, Text("SaveTitle"), Text("SaveFilterUtf8"), FReportLines); },
      this);
}

// The generator takes the symbols sent, weighted by how often each was copied wrong, with the
// sent radiogram's volume and groups per row.
void TFormCopyCheck::ButtonDrillClick() {
  TDialogAutomation* generator = DialogAutomation();
  if (!FChecked || !generator)
    return;
  // Indexed by the character's code; a weight of zero leaves the symbol unselected in the loop
  // below.
  const std::array<double, 256> weights = DrillWeights(FResult);
  TGenerateAnalizeData drill;
  for (int code = 0; code < 256; ++code)
    if (weights[code] > 0) {
      drill.Symbols[code].IsSelected = true;
      drill.Symbols[code].Weight = weights[code];
    }
  generator->SetGenerateData(drill);
  // A volume or row length of zero is not passed to the generator.
  if (FResult.SentTextVolume > 0)
    generator->SpinEditTextVolume->SetValue(FResult.SentTextVolume);
  if (FResult.SentGroupsInRow > 0)
    generator->SpinEditGroupsInRow->SetValue(FResult.SentGroupsInRow);
  // PageControl1 holds the weights tab; the test below asks PageControl, a different control,
  // whether the generator's tab is in front.
  generator->PageControl1->setCurrentWidget(generator->TabSheetSetWeight);
  // The generator's command hides a window already showing its tab.
  const bool shown = generator->isVisible() &&
                     generator->PageControl->currentWidget() == generator->TabSheetGenerator;
  if (FrameServiceGenerator && !shown)
    FrameServiceGenerator->Execute();
  // The keyboard goes with it, to СОЗДАТЬ, also when the window was showing already.
  generator->raise();
  generator->activateWindow();
}

void TFormCopyCheck::ButtonCloseClick() {
  close();
}

// Closing the check takes its marks off the received radiogram.
void TFormCopyCheck::hideEvent(QHideEvent* Event) {
  // Stopping comes first: a result still in the queue is then dropped and cannot put marks back
  // after ClearMarks. The finished report and FChecked are kept while the window is hidden.
  StopCheck();
  EnableReportButtons();
  ClearMarks();
  QDialog::hideEvent(Event);
}
