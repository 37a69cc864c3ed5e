/*
 * Runs a Morse sending exercise: the trainee keys a radiogram by keyboard, mouse or sound, and the
 * window decodes it, shows it and measures the result. Straight key edges come in directly, paddle
 * contacts pass through FKeyer and sound blocks through FTone; all meet in FeedEdges, which feeds
 * FDecoder, and TakeDecoded carries new text to the window and the copy. ButtonStartClick resets
 * the shared state and sets FRunning last, Tick moves time on and spots the closing pause, and
 * Finish drains the keyer before measuring, reporting and keeping the attempt. Window texts are
 * held in ANSI and radiogram and report texts in OEM, so strings are converted where the two meet.
 */
#include "Unit_FormSending.h"

#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "CopyReport.h"
#include "FormMainShared.h"
#include "Generator.h"
#include "IniFile.h"
#include "ModalUI.h"
#include "MorseSpeedUnit.h"
#include "Placement.h"
#include "SendingWidgets.h"
#include "Sidetone.h"
#include "SoundInput.h"
#include "Unit_FormChild.h"
#include "Unit_FormCopyCheck.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

// Serves as the object name, the settings section and the language file's section at once, so a
// change here loses both the saved settings and the translations.
const char* const Section = "FormSending";

// The window made last, or null when there is none; FormSending hands it out, so its callers must
// be ready for null.
TFormSending* GFormSending = nullptr;

// Often enough that a paddle's element starts within a few milliseconds of its time.
constexpr int TickMilliseconds = 3;
// Word gaps of silence after which the attempt ends by itself.
constexpr double PauseWordGaps = 3;
// The spin box clamps to these bounds whatever the settings hold: a stored speed of 5 becomes 20,
// one of 900 becomes 300.
constexpr int MinSpeed = 20;
constexpr int MaxSpeed = 300;
// A generated lesson: its groups and how many a row.
constexpr int LessonGroups = 10;
constexpr int LessonGroupsInRow = 5;
// Words a line of the decoded radiogram.
constexpr int DecodedWordsInRow = 5;

// Keys with their default texts in UTF-8. InitLanguage walks this list and no other to fill
// FTexts, so a key used in Text but not listed here shows as an empty string, even if the language
// file has it. The %name% fields are filled in by Replace.
const std::vector<std::pair<const char*, const char*>>& WindowTextDefaults() {
  static const std::vector<std::pair<const char*, const char*>> texts = {
      {"Caption", "Передача на ключе"},
      {"LabelInput", "&Ключ:"},
      {"InputKeyboardStraight", "Клавиатура: простой ключ"},
      {"InputKeyboardPaddles", "Клавиатура: манипулятор"},
      {"InputMouseStraight", "Мышь: простой ключ"},
      {"InputMousePaddles", "Мышь: манипулятор"},
      {"InputSound", "Звуковой вход"},
      {"ButtonKeys", "&Выбрать клавиши..."},
      {"KeysStraight", "Ключ: %key%"},
      {"KeysPaddles", "Точки: %dot%, тире: %dash%"},
      {"KeysMouseStraight", "Любая кнопка мыши над полем ключа"},
      {"KeysMousePaddles", "Левая кнопка - точки, правая - тире"},
      {"KeysSound", "Тон 300-1200 Гц со звукового входа"},
      {"KeyLeft", "левый"},
      {"KeyRight", "правый"},
      {"ChooseStraight", "Нажмите клавишу ключа (Esc - оставить прежнюю)"},
      {"ChooseDot", "Нажмите клавишу точек (Esc - оставить прежнюю)"},
      {"ChooseDash", "Нажмите клавишу тире (Esc - оставить прежнюю)"},
      {"LabelMode", "&Манипулятор:"},
      {"ModeIambicA", "Ямбический A"},
      {"ModeIambicB", "Ямбический B"},
      {"ModePlain", "Простой"},
      {"LabelSpeed", "Ско&рость, зн/мин:"},
      {"Wpm", "%wpm% сл/мин"},
      {"LabelAlphabet", "&Азбука:"},
      {"AlphabetRussian", "Русская"},
      {"AlphabetLatin", "Латинская"},
      {"LabelTarget", "Радио&грамма:"},
      {"TargetLesson", "Новый урок (генератор)"},
      {"LessonName", "Урок"},
      {"LessonHeader", "ПЕРЕДАЧА"},
      {"ButtonStart", "&Начать"},
      {"ButtonStop", "&Стоп"},
      {"LabelTargetText", "Передать:"},
      {"LabelDecoded", "Принято с ключа:"},
      {"KeyPad", "Поле ключа"},
      {"StateReady", "Ключ готов: начинайте передачу"},
      {"StateKeying", "Скорость: %speed% зн/мин"},
      {"StateLatency", "задержка самоконтроля %latency% мс"},
      {"StateDone", "Передача окончена"},
      {"ReportLatency", "Задержка самоконтроля: %latency% мс в среднем, наибольшая %most% мс"},
      {"NoSidetone", "Нет вывода звука: самоконтроль не звучит"},
      {"NoInput", "Звуковой вход не открывается"},
      {"InputLost", "Звуковой вход пропал; принятое сохранено"},
      {"CopyCaption", "Передача на ключе"},
      {"TabsResult", "Итоги попытки"},
      {"TabReport", "&Отчёт"},
      {"TabChart", "&Посылки"},
      {"TabStrip", "&Лента"},
      {"ChartTitle", "Длина посылок против идеальной"},
      {"ChartDots", "точки"},
      {"ChartDashes", "тире"},
      {"ChartIdealDot", "идеальная точка"},
      {"ChartIdealDash", "идеальное тире"},
      {"ChartAxisX", "посылка"},
      {"ChartAxisY", "мс"},
      {"ButtonSave", "Сохранить от&чёт..."},
      {"ButtonClose", "&Закрыть"},
      {"SaveTitle", "Сохранить отчёт о передаче"},
      {"SaveFilterUtf8", "Текст UTF-8|*.txt"},
  };
  return texts;
}

// Fills in the first occurrence only and leaves the text alone when the field is absent, so a
// translation may drop a field but not use it twice. With "%wpm% сл/мин" and "12" it gives "12
// сл/мин".
std::string Replace(std::string Text, const std::string& Field, const std::string& Value) {
  const size_t at = Text.find(Field);
  if (at != std::string::npos)
    Text.replace(at, Field.size(), Value);
  return Text;
}

QString Q(const std::string& Ansi) {
  return AnsiToQString(Ansi);
}

// Returns copies, so an attempt is measured against the text as it stood when it was read,
// whatever is typed into the radiogram later.
std::vector<std::string> MemoLines(const TFormChild* Child) {
  std::vector<std::string> lines;
  const TStrings* memoLines = Child->Memo->Lines();
  for (int k = 0; k < memoLines->Count(); ++k)
    lines.push_back(memoLines->Get(k));
  return lines;
}

// A generated lesson: the alphabet's letters in equal shares, in rows of five-letter groups.
std::vector<std::string> LessonLines(TSendingAlphabet Alphabet, const std::string& Header) {
  TGenerateAnalizeData data;
  const bool russian = Alphabet == TSendingAlphabet::Russian;
  // The codes are those of OEM text, as the header passed in is; both ranges run without a gap,
  // which lets one loop select the whole alphabet.
  const int first = russian ? 0x80 : 'A';
  const int last = russian ? 0x9F : 'Z';
  for (int code = first; code <= last; ++code) {
    data.Symbols[static_cast<size_t>(code)].IsSelected = true;
    // The shares add up to 100: 32 Russian codes get 3.125 each, 26 Latin ones about 3.85.
    data.Symbols[static_cast<size_t>(code)].Weight = 100.0 / (last - first + 1);
  }
  TGeneratorParameters parameters;
  parameters.TextVolume = LessonGroups;
  parameters.GroupsInRow = LessonGroupsInRow;
  parameters.Formating = false;
  TRandomSource random(TimeOfDaySeed());
  const std::string text = GenerateText(data, parameters, random);
  // Rows end with a line break of their own, groups stand between spaces.
  std::vector<std::string> lines{Header};
  size_t from = 0;
  // Splits at either character of a line break, so "\r\n" leaves an empty piece between the two,
  // which the test below drops. For "AB CD \r\nEF" the first piece ends at 6 and is trimmed to "AB
  // CD", the piece at 7 is empty, and "EF" follows from 8. A piece of spaces alone is dropped too,
  // since the search then lands at or past its end.
  while (from < text.size()) {
    size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos)
      end = text.size();
    const size_t first = text.find_first_not_of(' ', from);
    if (first < end)
      lines.push_back(text.substr(first, text.find_last_not_of(' ', end - 1) + 1 - first));
    from = end + 1;
  }
  return lines;
}

// Lines of radiogram text for a plain text control: each line drawn as the radiogram font draws
// it, the breaks the control's own.
QString OemLinesText(const std::vector<std::string>& Lines, size_t From) {
  // From is 1 for a radiogram, to leave out its header line, and 0 for the report. With From at or
  // past the end the text comes out empty.
  QStringList text;
  for (size_t k = From; k < Lines.size(); ++k)
    text << OemToDisplayQString(Lines[k]);
  return text.join(QChar('\n'));
}

// The decoded words in rows, as a radiogram holds them.
std::string DecodedRows(const std::string& Decoded) {
  std::string rows;
  int words = 0;
  size_t from = 0;
  while (from < Decoded.size()) {
    size_t end = Decoded.find(' ', from);
    if (end == std::string::npos)
      end = Decoded.size();
    if (end > from) {
      // The separator goes before a word, not after it, so the text never ends with one. The count
      // is of words already written: 0 puts nothing, 5 starts a second row with the sixth word,
      // the others put a space.
      rows += words == 0 ? "" : words % DecodedWordsInRow == 0 ? "\r\n" : " ";
      rows += Decoded.substr(from, end - from);
      ++words;
    }
    from = end + 1;
  }
  return rows;
}

bool IsPaddles(TKeyInput Input) {
  return Input == TKeyInput::KeyboardPaddles || Input == TKeyInput::MousePaddles;
}

} // namespace

TFormSending* FormSending() {
  return GFormSending;
}

// The order of the steps matters. The key capture needs KeyPad, so the controls come first;
// InitLanguage fills the combo boxes, and SettingsRead clamps the stored indexes to their item
// counts and writes the chosen keys into FKeys, so it has to follow both.
TFormSending::TFormSending(QWidget* Parent, TSendingClock Clock)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      FClock(std::move(Clock)) {
  setObjectName(QString::fromLatin1(Section));
  setModal(false);
  CreateComponents();
  GFormSending = this;
  FKeys = new TKeyCapture(this, KeyPad, FClock, this);
  // Capture stays off outside an attempt: ButtonStartClick turns it on and Finish turns it off.
  FKeys->SetEnabled(false);
  FKeys->OnStraight = [this](bool Down, std::int64_t TimeUs) { StraightEdge(Down, TimeUs); };
  FKeys->OnPaddles = [this](bool Dot, bool Dash, std::int64_t TimeUs) {
    PaddlesChanged(Dot, Dash, TimeUs);
  };
  // Which follows the numbers given to ChooseKey: 0 for the straight key, 1 for dots, 2 for
  // dashes. Only 1 leads to a further question; after the others the label shows the new keys.
  FKeys->OnKeyChosen = [this](int Which, const TKeyChoice&) {
    // Paddles take two keys: the dash key is asked for after the dot key.
    if (Which == 1) {
      FKeys->ChooseKey(2);
      LabelState->setText(Q(Text("ChooseDash")));
      return;
    }
    ShowKeys();
    LabelState->clear();
  };
  FSidetone = new TSidetone(this);
  connect(FSidetone, &TSidetone::Failed, this, [this] { Tell(Text("NoSidetone")); });
  // The key capture and the sound input get the same clock that FStartedUs and KeyingNow read, so
  // the times of edges, ticks and the start can be compared with one another.
  FSoundInput = new TSoundInput(FClock, this);
  FSoundInput->OnSamples = [this](const std::int16_t* Samples, std::size_t Count, int Rate,
                                  std::int64_t StartUs) { Sound(Samples, Count, Rate, StartUs); };
  FSoundInput->OnLost = [this] { SoundLost(); };
  FTick = new QTimer(this);
  FTick->setTimerType(Qt::PreciseTimer);
  FTick->setInterval(TickMilliseconds);
  connect(FTick, &QTimer::timeout, this, [this] { Tick(); });
  resize(760, 640);
  InitLanguage(FormMain()->LanguageFileName);
  SettingsRead();
  PlacementRead(FormMain()->IniFileName, this, Section);
  ShowKeys();
}

// Only stops the timer and the sound; the attempt is not finished and no settings are written
// here. The global pointer is cleared only if it still points to this window, since a later one
// may have taken it over.
TFormSending::~TFormSending() {
  FTick->stop();
  FSoundInput->Stop();
  FSidetone->Stop();
  if (GFormSending == this)
    GFormSending = nullptr;
}

void TFormSending::CreateComponents() {
  LabelInput = new QLabel(this);
  ComboBoxInput = new QComboBox(this);
  ButtonKeys = new QPushButton(this);
  LabelKeys = new QLabel(this);
  LabelMode = new QLabel(this);
  ComboBoxMode = new QComboBox(this);
  LabelSpeed = new QLabel(this);
  SpinSpeed = new QSpinBox(this);
  SpinSpeed->setRange(MinSpeed, MaxSpeed);
  SpinSpeed->setValue(60);
  LabelWpm = new QLabel(this);
  LabelAlphabet = new QLabel(this);
  ComboBoxAlphabet = new QComboBox(this);
  LabelTarget = new QLabel(this);
  ComboBoxTarget = new QComboBox(this);
  // Keeps a long radiogram caption from widening the box and, with it, the whole window.
  ComboBoxTarget->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ButtonStart = new QPushButton(this);
  ButtonStart->setDefault(true);
  ButtonStop = new QPushButton(this);
  // Nothing to stop, nor a report to save, before the first attempt.
  ButtonStop->setEnabled(false);
  LabelTargetText = new QLabel(this);
  MemoTarget = new QPlainTextEdit(this);
  MemoTarget->setReadOnly(true);
  MemoTarget->setMaximumHeight(90);
  LabelDecoded = new QLabel(this);
  MemoDecoded = new QPlainTextEdit(this);
  MemoDecoded->setReadOnly(true);
  MemoDecoded->setMaximumHeight(90);
  KeyPad = new TKeyPad(this);
  LabelState = new QLabel(this);
  TabsResult = new QTabWidget(this);
  MemoReport = new QPlainTextEdit(this);
  MemoReport->setReadOnly(true);
  // Read-only texts show a caret where the focus is, and the keyboard selects and copies there.
  for (QPlainTextEdit* memo : {MemoTarget, MemoDecoded, MemoReport})
    memo->setTextInteractionFlags(memo->textInteractionFlags() | Qt::TextSelectableByKeyboard);
  MemoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The report's tables line up in columns.
  MemoReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ChartMarks = new QChartView(this);
  ChartMarks->setRenderHint(QPainter::Antialiasing);
  ChartMarks->setMinimumHeight(160);
  // Nothing to do on a chart with the keyboard: tabbing passes it by.
  ChartMarks->setFocusPolicy(Qt::NoFocus);
  ScrollStrip = new QScrollArea(this);
  ScrollStrip->setObjectName(QStringLiteral("ScrollStrip"));
  Strip = new TKeyingStrip(ScrollStrip);
  ScrollStrip->setWidget(Strip);
  // The strip keeps the size it sets for itself and the area scrolls over it, rather than
  // squeezing it into view.
  ScrollStrip->setWidgetResizable(false);
  // InitLanguage sets the tab titles by index, 0 to 2, so a change of this order has to be made
  // there as well.
  TabsResult->addTab(MemoReport, QString());
  TabsResult->addTab(ChartMarks, QString());
  TabsResult->addTab(ScrollStrip, QString());
  ButtonSave = new QPushButton(this);
  ButtonSave->setEnabled(false);
  ButtonClose = new QPushButton(this);
  for (QLabel* label : {LabelInput, LabelMode, LabelSpeed, LabelAlphabet, LabelTarget})
    label->setTextFormat(Qt::PlainText);
  // The letter after "&" in a label's text becomes a shortcut that moves the focus to the label's
  // buddy; without a buddy it would lead nowhere.
  LabelInput->setBuddy(ComboBoxInput);
  LabelMode->setBuddy(ComboBoxMode);
  LabelSpeed->setBuddy(SpinSpeed);
  LabelAlphabet->setBuddy(ComboBoxAlphabet);
  LabelTarget->setBuddy(ComboBoxTarget);
  LabelTargetText->setBuddy(MemoTarget);
  LabelDecoded->setBuddy(MemoDecoded);

  auto* choice = new QGridLayout;
  choice->addWidget(LabelInput, 0, 0);
  choice->addWidget(ComboBoxInput, 0, 1);
  choice->addWidget(ButtonKeys, 0, 2);
  choice->addWidget(LabelKeys, 0, 3, 1, 3);
  choice->addWidget(LabelMode, 1, 0);
  choice->addWidget(ComboBoxMode, 1, 1);
  choice->addWidget(LabelSpeed, 1, 2);
  choice->addWidget(SpinSpeed, 1, 3);
  choice->addWidget(LabelWpm, 1, 4);
  choice->addWidget(LabelAlphabet, 2, 0);
  choice->addWidget(ComboBoxAlphabet, 2, 1);
  choice->addWidget(LabelTarget, 2, 2);
  choice->addWidget(ComboBoxTarget, 2, 3, 1, 3);
  // The last column takes the spare width, so the controls to its left stay together when the
  // window is widened.
  choice->setColumnStretch(5, 1);
  auto* run = new QHBoxLayout;
  run->addWidget(ButtonStart);
  run->addWidget(ButtonStop);
  run->addWidget(KeyPad, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(LabelState, 1);
  buttons->addWidget(ButtonSave);
  buttons->addWidget(ButtonClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choice);
  layout->addWidget(LabelTargetText);
  layout->addWidget(MemoTarget);
  layout->addLayout(run);
  layout->addWidget(LabelDecoded);
  layout->addWidget(MemoDecoded);
  layout->addWidget(TabsResult, 1);
  layout->addLayout(buttons);
  // Tab follows the layout: the text to send lies between the choices and the start.
  setTabOrder(ComboBoxTarget, MemoTarget);
  setTabOrder(MemoTarget, ButtonStart);
  setTabOrder(ButtonStart, ButtonStop);
  setTabOrder(ButtonStop, MemoDecoded);

  connect(ComboBoxInput, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this] { InputChanged(); });
  // A change of speed reaches the keyer at once, even in the middle of an attempt, while the
  // decoder is given the spin box's speed only at the start.
  connect(SpinSpeed, qOverload<int>(&QSpinBox::valueChanged), this, [this](int Cpm) {
    LabelWpm->setText(Q(Replace(Text("Wpm"), "%wpm%", SpeedValueText(Cpm, TSpeedUnit::Wpm))));
    FKeyer.SetSpeed(Cpm);
  });
  // This signal comes only from a choice made by the user; FillTargets sets the index from code
  // and therefore fills MemoTarget itself.
  connect(ComboBoxTarget, qOverload<int>(&QComboBox::activated), this, [this] {
    std::string name;
    const std::vector<std::string> lines = ChosenTarget(name);
    MemoTarget->setPlainText(OemLinesText(lines, 1));
  });
  connect(ButtonKeys, &QPushButton::clicked, this, [this] { ButtonKeysClick(); });
  connect(ButtonStart, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
  connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { close(); });
}

// May be called again while the window is in use: the texts are replaced, but the choices in the
// boxes, the keys and the report already shown stay as they are.
void TFormSending::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  for (const auto& [key, utf8] : WindowTextDefaults())
    FTexts[key] = language.ReadString(Section, key, AnsiText(utf8));
  // Report texts are turned into OEM here, once, because the report's lines are shown and saved as
  // radiogram text; the window's own texts above stay ANSI.
  for (const TSendingReportText& text : SendingReportTextDefaults())
    FReportTexts[text.Key] =
        AnsiToOem(language.ReadString("SendingReport", text.Key, AnsiText(text.Utf8Default)));
  // The copy check's part of the report reads as the copy check window's report does.
  for (const auto& text : CopyReportTextDefaults())
    FCopyTexts[text.Key] =
        AnsiToOem(language.ReadString("FormCopyCheck", text.Key, AnsiText(text.Utf8Default)));
  const QString point =
      QLocale(Q(language.ReadString("LanguageFile", "Locale", "ru"))).decimalPoint();
  // The report takes the decimal point as a single char, so only a point of one ASCII character is
  // accepted: a locale with "." gives '.', and one whose point is longer or outside ASCII gets a
  // comma.
  FDecimalPoint =
      point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : ',';

  setWindowTitle(Q(Text("Caption")));
  // Refills a box and keeps the choice by its index: a choice of 3 stays 3, while a new box, whose
  // index is -1, gets 0. Signals are blocked because clearing and adding items would each report a
  // change of index and call InputChanged halfway through.
  const auto fill = [this](QComboBox* Box, std::initializer_list<const char*> Keys) {
    const int index = std::max(0, Box->currentIndex());
    Box->blockSignals(true);
    Box->clear();
    for (const char* key : Keys)
      Box->addItem(Q(Text(key)));
    Box->setCurrentIndex(index);
    Box->blockSignals(false);
  };
  // The order of the items is a contract: their indexes are cast straight to TKeyInput,
  // TPaddleMode and TSendingAlphabet and are stored in the settings as numbers. A new item needs
  // its place in the enumeration too.
  fill(ComboBoxInput, {"InputKeyboardStraight", "InputKeyboardPaddles", "InputMouseStraight",
                       "InputMousePaddles", "InputSound"});
  fill(ComboBoxMode, {"ModeIambicA", "ModeIambicB", "ModePlain"});
  fill(ComboBoxAlphabet, {"AlphabetRussian", "AlphabetLatin"});
  LabelInput->setText(Q(Text("LabelInput")));
  ButtonKeys->setText(Q(Text("ButtonKeys")));
  LabelMode->setText(Q(Text("LabelMode")));
  LabelSpeed->setText(Q(Text("LabelSpeed")));
  LabelAlphabet->setText(Q(Text("LabelAlphabet")));
  LabelTarget->setText(Q(Text("LabelTarget")));
  ButtonStart->setText(Q(Text("ButtonStart")));
  ButtonStop->setText(Q(Text("ButtonStop")));
  LabelTargetText->setText(Q(Text("LabelTargetText")));
  LabelDecoded->setText(Q(Text("LabelDecoded")));
  KeyPad->setAccessibleName(Q(Text("KeyPad")));
  // Takes the shortcut and colon marks out of a copy of the label's text, so "Передать:" is read
  // out as "Передать" while the label itself is unchanged.
  const auto named = [](QWidget* Control, const QLabel* Label) {
    Control->setAccessibleName(Label->text().remove(QChar('&')).remove(QChar(':')));
  };
  named(MemoTarget, LabelTargetText);
  named(MemoDecoded, LabelDecoded);
  MemoReport->setAccessibleName(QString(Q(Text("TabReport"))).remove(QChar('&')));
  ChartMarks->setAccessibleName(QString(Q(Text("TabChart"))).remove(QChar('&')));
  // The chart's drawing takes the focus in its place.
  ChartMarks->viewport()->setAccessibleName(ChartMarks->accessibleName());
  TabsResult->setAccessibleName(Q(Text("TabsResult")));
  ScrollStrip->setAccessibleName(QString(Q(Text("TabStrip"))).remove(QChar('&')));
  TabsResult->setTabText(0, Q(Text("TabReport")));
  TabsResult->setTabText(1, Q(Text("TabChart")));
  TabsResult->setTabText(2, Q(Text("TabStrip")));
  ButtonSave->setText(Q(Text("ButtonSave")));
  ButtonClose->setText(Q(Text("ButtonClose")));
  LabelWpm->setText(
      Q(Replace(Text("Wpm"), "%wpm%", SpeedValueText(SpinSpeed->value(), TSpeedUnit::Wpm))));
  if (FKeys)
    ShowKeys();
  // Before the first attempt the state line is left alone, since ShowState would announce that
  // sending is over when nothing has been sent.
  if (!FReportLines.empty() || FRunning)
    ShowState();
}

std::string TFormSending::Text(const std::string& Key) const {
  const auto it = FTexts.find(Key);
  return it != FTexts.end() ? it->second : std::string();
}

void TFormSending::SettingsRead() {
  const TIniFile ini(FormMain()->IniFileName);
  // A stored index is clamped to the box's items: with five items 9 becomes 4 and -1 becomes 0.
  // The box must already be filled, for with no items the upper bound would lie below the lower
  // one.
  const auto index = [&](QComboBox* Box, const char* Key) {
    Box->setCurrentIndex(std::clamp(ini.ReadInteger(Section, Key, 0), 0, Box->count() - 1));
  };
  index(ComboBoxInput, "Input");
  ComboBoxMode->setCurrentIndex(1);
  index(ComboBoxMode, "Mode");
  // A missing entry is read as 0, the Iambic A mode, so the default of Iambic B has to be put back
  // after the reading.
  if (!ini.ValueExists(Section, "Mode"))
    ComboBoxMode->setCurrentIndex(1);
  index(ComboBoxAlphabet, "Alphabet");
  SpinSpeed->setValue(ini.ReadInteger(Section, "Speed", 60));
  // The spin box is made with 60, and setting the same value again raises no signal, so the keyer
  // is told its speed directly.
  FKeyer.SetSpeed(SpinSpeed->value());
  // The present choice is passed as the default, so a missing entry keeps the built-in key. Native
  // is unsigned and passes through the file as an int; the casts here and in SettingsWrite undo
  // each other.
  const auto key = [&](TKeyChoice& Choice, const char* Name) {
    Choice.Key = ini.ReadInteger(Section, std::string(Name) + "Key", Choice.Key);
    Choice.Native = static_cast<std::uint32_t>(
        ini.ReadInteger(Section, std::string(Name) + "Native", static_cast<int>(Choice.Native)));
  };
  key(FKeys->StraightKey, "Straight");
  key(FKeys->DotKey, "Dot");
  key(FKeys->DashKey, "Dash");
  // Called by hand because an index that was already 0 raises no change signal, and the capture
  // and the controls would not be set up for the input.
  InputChanged();
}

// The names must match those SettingsRead asks for: "Dot" makes "DotKey" and "DotNative" in both.
void TFormSending::SettingsWrite() {
  TIniFile ini(FormMain()->IniFileName);
  ini.WriteInteger(Section, "Input", ComboBoxInput->currentIndex());
  ini.WriteInteger(Section, "Mode", ComboBoxMode->currentIndex());
  ini.WriteInteger(Section, "Alphabet", ComboBoxAlphabet->currentIndex());
  ini.WriteInteger(Section, "Speed", SpinSpeed->value());
  const auto key = [&](const TKeyChoice& Choice, const char* Name) {
    ini.WriteInteger(Section, std::string(Name) + "Key", Choice.Key);
    ini.WriteInteger(Section, std::string(Name) + "Native", static_cast<int>(Choice.Native));
  };
  key(FKeys->StraightKey, "Straight");
  key(FKeys->DotKey, "Dot");
  key(FKeys->DashKey, "Dash");
}

// The destructor saves nothing, so this has to be called while the window and its controls still
// exist.
void TFormSending::FormDestroy() {
  Application().Run(
      [this] {
        SettingsWrite();
        PlacementWrite(FormMain()->IniFileName, this, Section);
      },
      this);
}

// Closed by its button, the title bar or Escape: the attempt ends with what was keyed.
void TFormSending::hideEvent(QHideEvent* Event) {
  if (FRunning)
    ButtonStopClick();
  QDialog::hideEvent(Event);
}

void TFormSending::ShowWindow() {
  FillTargets();
  show();
  raise();
  activateWindow();
}

// The open radiograms, the active one first, then a lesson of the generator's making.
void TFormSending::FillTargets() {
  // FTargets and the first items of the box run in step, and the lesson is added after them
  // without an entry. With two radiograms the indexes 0 and 1 are theirs and 2 is the lesson; with
  // none, or without the FrameChildren hook, the lesson is at 0.
  FTargets.clear();
  ComboBoxTarget->clear();
  if (FrameChildren)
    for (TFormChild* child : FrameChildren()) {
      // The copy holds what was keyed in the last attempt, so it is not offered as a text to send.
      if (child == FCopy)
        continue;
      FTargets.emplace_back(child);
      ComboBoxTarget->addItem(Q(child->Caption()));
    }
  ComboBoxTarget->addItem(Q(Text("TargetLesson")));
  ComboBoxTarget->setCurrentIndex(0);
  std::string name;
  MemoTarget->setPlainText(OemLinesText(ChosenTarget(name), 1));
}

// Gives the lines of the chosen text and puts its name into Name. A radiogram is read from its
// window at each call, so edits made between the choice and the start count. An index past
// FTargets, or an entry that has become null, means the lesson, which is kept in FTargetLines
// under the lesson's name. A radiogram attempt overwrites both fields, so the next lesson is drawn
// anew.
std::vector<std::string> TFormSending::ChosenTarget(std::string& Name) {
  const int index = ComboBoxTarget->currentIndex();
  if (index >= 0 && index < static_cast<int>(FTargets.size()) && FTargets[index]) {
    Name = FTargets[static_cast<size_t>(index)]->Caption();
    return MemoLines(FTargets[static_cast<size_t>(index)]);
  }
  // The lesson drawn when it was chosen is the one keyed.
  if (FTargetName != Text("LessonName") || FTargetLines.empty() || FRunning) {
    FTargetLines = LessonLines(static_cast<TSendingAlphabet>(ComboBoxAlphabet->currentIndex()),
                               AnsiToOem(Text("LessonHeader")));
    FTargetName = Text("LessonName");
  }
  Name = FTargetName;
  return FTargetLines;
}

void TFormSending::InputChanged() {
  const auto input = static_cast<TKeyInput>(ComboBoxInput->currentIndex());
  // The capture is told first because ShowKeys, at the end, asks it for the input rather than the
  // box.
  FKeys->SetInput(input);
  ComboBoxMode->setEnabled(IsPaddles(input));
  ButtonKeys->setEnabled(input == TKeyInput::KeyboardStraight ||
                         input == TKeyInput::KeyboardPaddles);
  KeyPad->setVisible(input == TKeyInput::MouseStraight || input == TKeyInput::MousePaddles);
  ShowKeys();
}

// Qt's key code is the same for the left and the right Control, so the native code tells them
// apart: 0xffe3 is odd and adds the word for left, 0xffe4 is even and adds the word for right.
std::string TFormSending::KeyName(const TKeyChoice& Key) const {
  std::string name = QStringToAnsi(QKeySequence(Key.Key).toString(QKeySequence::NativeText));
  // The keysyms of the left and right keys of a pair differ in their lowest bit.
  if (Key.Native >= 0xffe1 && Key.Native <= 0xffee)
    name += " " + Text(Key.Native % 2 == 1 ? "KeyLeft" : "KeyRight");
  return name;
}

void TFormSending::ShowKeys() {
  switch (FKeys->Input()) {
  case TKeyInput::KeyboardStraight:
    LabelKeys->setText(Q(Replace(Text("KeysStraight"), "%key%", KeyName(FKeys->StraightKey))));
    break;
  case TKeyInput::KeyboardPaddles:
    LabelKeys->setText(Q(Replace(Replace(Text("KeysPaddles"), "%dot%", KeyName(FKeys->DotKey)),
                                 "%dash%", KeyName(FKeys->DashKey))));
    break;
  case TKeyInput::MouseStraight:
    LabelKeys->setText(Q(Text("KeysMouseStraight")));
    break;
  case TKeyInput::MousePaddles:
    LabelKeys->setText(Q(Text("KeysMousePaddles")));
    break;
  case TKeyInput::Sound:
    LabelKeys->setText(Q(Text("KeysSound")));
    break;
  }
}

void TFormSending::ButtonKeysClick() {
  if (FRunning)
    return;
  // The button is enabled for the two keyboard inputs only, so whatever is not paddles here is the
  // straight key.
  const bool paddles = FKeys->Input() == TKeyInput::KeyboardPaddles;
  FKeys->ChooseKey(paddles ? 1 : 0);
  LabelState->setText(Q(Text(paddles ? "ChooseDot" : "ChooseStraight")));
}

// Clears the last attempt, opens the input and only then sets FRunning; edges and samples that
// come earlier are dropped by the handlers. When the sound input does not open, the method leaves
// before that point, so no attempt is begun and the start button stays enabled for another try.
void TFormSending::ButtonStartClick() {
  if (FRunning)
    ButtonStopClick();
  const auto input = static_cast<TKeyInput>(ComboBoxInput->currentIndex());
  const auto alphabet = static_cast<TSendingAlphabet>(ComboBoxAlphabet->currentIndex());
  FTargetLines = ChosenTarget(FTargetName);
  MemoTarget->setPlainText(OemLinesText(FTargetLines, 1));
  FDecoder = TSendingDecoder(alphabet, SpinSpeed->value());
  // A keyer of its own: the last attempt's keyer has run on to the end of its last element.
  FKeyer = TIambicKeyer();
  // The mode is read here only; a change of it during an attempt takes effect at the next start,
  // unlike the speed.
  FKeyer.SetMode(static_cast<TPaddleMode>(ComboBoxMode->currentIndex()));
  FKeyer.SetSpeed(SpinSpeed->value());
  FTone.Reset();
  FDecoded.clear();
  // Two starts are kept: the calendar time goes into the kept attempt as its date, and the clock's
  // time serves to work out how long it lasted.
  FStartedAt = QDateTime::currentSecsSinceEpoch();
  FStartedUs = FClock();
  // The mean then covers this attempt alone; a negative mean is taken everywhere here as nothing
  // measured.
  FSidetone->ClearLatency();
  FNotice.clear();
  FReportLines.clear();
  FMeasure = TSendingMeasure();
  MemoDecoded->clear();
  MemoReport->clear();
  Strip->SetSigns({}, 0);
  ButtonSave->setEnabled(false);

  if (input == TKeyInput::Sound) {
    // The system's default input: the settings name no input device.
    if (!FSoundInput->Start(TSoundInput::InputDevice())) {
      Tell(Text("NoInput"));
      ModalUI().ErrorBox(this, Application().Title, Text("NoInput"));
      return;
    }
  } else {
    // Either hook may be unset; default options and the system's default output then serve. A
    // sound input does not come this way and gets no sidetone.
    const TMorseOptions options = FrameMorseOptions ? FrameMorseOptions() : TMorseOptions();
    const QAudioDevice device =
        FrameOutputDevice ? FrameOutputDevice() : QMediaDevices::defaultAudioOutput();
    // Keying goes on without a sidetone; the trainee is told.
    if (!FSidetone->Start(device, options.Tone, options.Volume))
      FNotice = Text("NoSidetone");
  }
  // The copy opens with the target's first line as its header, the same line ShowCopy puts back at
  // each rewrite. Without the hook FCopy is left as it was.
  if (FrameOpenCopy) {
    FCopy = FrameOpenCopy(Text("CopyCaption"), FTargetLines.empty() ? "" : FTargetLines.front());
    // The trainee keys here, not in the copy.
    activateWindow();
  }
  FRunning = true;
  // With a sound input the capture stays off, so that stray keys or mouse clicks do not mix their
  // edges with those of the tone.
  FKeys->SetEnabled(input != TKeyInput::Sound);
  FTick->start();
  ButtonStart->setEnabled(false);
  ButtonStop->setEnabled(true);
  ShowState();
}

void TFormSending::ButtonStopClick() {
  if (FRunning)
    Finish(std::string());
}

// A straight key's edges carry the trainee's own timing, so they go on as they come, past the
// keyer.
void TFormSending::StraightEdge(bool Down, std::int64_t TimeUs) {
  KeyPad->SetDown(Down);
  if (FRunning)
    FeedEdges({{Down, TimeUs}}, true);
}

void TFormSending::PaddlesChanged(bool Dot, bool Dash, std::int64_t TimeUs) {
  if (!FRunning)
    return;
  // The keyer learns of the contacts at the time they changed and is then run up to the present,
  // or to that same time should the clock read less, so it is never asked to go back before the
  // change.
  FKeyer.Paddles(Dot, Dash, TimeUs);
  // The first element starts at once, not at the next pass.
  FeedEdges(FKeyer.Advance(std::max(TimeUs, FClock())), true);
}

void TFormSending::Sound(const std::int16_t* Samples, std::size_t Count, int Rate,
                         std::int64_t StartUs) {
  if (!FRunning)
    return;
  // The edges bear the times at which the tone rose and fell, so the lateness of a block does not
  // alter the lengths of the marks.
  FeedEdges(FTone.Feed(Samples, Count, Rate, StartUs), false);
}

// The sound comes in blocks, late by what the input holds: its pauses are told by its own time,
// and only as far as the tone detector has settled, since it tells the first signs only once it
// has found their tone, and every edge a window of its own after the edge's sample.
std::int64_t TFormSending::KeyingNow() const {
  return FKeys->Input() == TKeyInput::Sound ? FTone.SettledUs() : FClock();
}

// Every edge of an attempt passes here, in order of time within the list. The text is collected
// once after the whole list, not after each edge, which saves redrawing when the keyer returns
// several at once.
void TFormSending::FeedEdges(const TKeyEdges& Edges, bool Sidetone) {
  for (const TKeyEdge& edge : Edges) {
    FDecoder.Feed(edge);
    if (Sidetone)
      FSidetone->Key(edge.Down);
    KeyPad->SetDown(edge.Down);
  }
  if (!Edges.empty())
    TakeDecoded();
}

void TFormSending::Tick() {
  if (!FRunning)
    return;
  // Read once, so that the keyer, the decoder and the test for a pause all judge by the same
  // moment.
  const std::int64_t now = KeyingNow();
  // The keyer goes first: an element that has begun or ended by now must reach the decoder before
  // the decoder judges how long the silence has lasted.
  FeedEdges(FKeyer.Advance(now), true);
  FDecoder.Idle(now);
  TakeDecoded();
  // A key held down or an element still sounding is no pause, however long it lasts, so both are
  // ruled out before the decoder is asked.
  if (!FKeyer.Busy() && !FKeys->StraightDown() && FDecoder.Paused(now, PauseWordGaps))
    Finish(std::string());
}

// Tick calls this every few milliseconds, so it leaves at once when there is no new text.
// Otherwise the pieces are added to FDecoded, from which the memo and the copy are both rebuilt.
void TFormSending::TakeDecoded() {
  const std::string text = FDecoder.TakeText();
  if (text.empty())
    return;

  FDecoded += text;
  MemoDecoded->setPlainText(OemToDisplayQString(FDecoded));
  // Setting the text puts the cursor back at the start; moving it to the end keeps the latest
  // words in view.
  MemoDecoded->moveCursor(QTextCursor::End);
  ShowCopy();
  ShowState();
}

void TFormSending::ShowCopy() {
  if (!FCopy)
    return;
  const std::string header = FTargetLines.empty() ? std::string() : FTargetLines.front();
  // The whole text is replaced each time, so anything typed into the copy during the attempt is
  // lost with the next decoded piece. DecodedRows works from all of FDecoded, which keeps the rows
  // full however the pieces arrive.
  FCopy->Memo->Lines()->SetText(header + "\r\n" + DecodedRows(FDecoded) + "\r\n");
  FCopy->Modified = true;
}

// Ends the attempt with what was decoded; a message (ANSI) tells why when it did not end by the
// trainee's wish.
void TFormSending::Finish(const std::string& Notice) {
  // FRunning stays true until the last signs are decoded, so the state line meanwhile still speaks
  // of keying.
  FKeys->SetEnabled(false);
  const std::int64_t now = KeyingNow();
  // The element under way, and the one the keyer remembers, sound to their ends.
  FKeyer.Paddles(false, false, now);
  FeedEdges(FKeyer.Advance(now), true);
  // Each turn jumps to the keyer's next event instead of waiting for it, so these edges may bear
  // times the clock has not reached yet. The limit of 8 turns keeps a keyer that stays busy from
  // holding up the window.
  for (int k = 0; k < 8 && FKeyer.Busy(); ++k)
    FeedEdges(FKeyer.Advance(FKeyer.NextEventUs()), true);
  // A drained element may end after now, and the flush must not come before it: with now at
  // 10,000,000 and a last sign ending at 10,150,000, the second is used. With no signs at all, now
  // serves.
  FDecoder.Flush(std::max(now, FDecoder.Signs().empty() ? now : FDecoder.Signs().back().EndUs));
  // The flush may complete a last letter, which has to be in FDecoded before the attempt is
  // measured and kept.
  TakeDecoded();
  FTick->stop();
  FSidetone->Stop();
  FSoundInput->Stop();
  FRunning = false;
  KeyPad->SetDown(false);
  ButtonStart->setEnabled(true);
  ButtonStop->setEnabled(false);
  // An empty notice leaves the earlier one in place, such as the word that there is no sidetone.
  if (!Notice.empty())
    FNotice = Notice;
  // The order carries data: ShowResults fills FMeasure, KeepAttempt copies from it and may put a
  // problem into FNotice, and ShowState comes last to show that.
  ShowResults();
  KeepAttempt();
  ShowState();
}

void TFormSending::ShowResults() {
  TSendingMeasureOptions options;
  FMeasure = MeasureSending(FDecoder.Signs(), FTargetLines, options);
  // The texts are OEM already, but the target's name is kept in ANSI and is converted on the way
  // in.
  FReportLines =
      SendingReportLines(FMeasure, FReportTexts, FCopyTexts, AnsiToOem(FTargetName), FDecimalPoint);
  // What the output held ahead of the sidetone at the key's edges; the sound server's own
  // latency comes on top.
  if (FSidetone->MeanLatencyMs() >= 0) {
    // Rounds to the nearest whole number, halves upwards: 12.4 gives "12" and 12.5 gives "13".
    // Adding 0.5 before the cut is right only for values not below zero, which the test above
    // makes sure of for the mean.
    const auto ms = [](double Value) { return std::to_string(static_cast<int>(Value + 0.5)); };
    FReportLines.push_back(std::string());
    FReportLines.push_back(AnsiToOem(
        Replace(Replace(Text("ReportLatency"), "%latency%", ms(FSidetone->MeanLatencyMs())),
                "%most%", ms(FSidetone->MostLatencyMs()))));
  }
  MemoReport->setPlainText(OemLinesText(FReportLines, 0));
  ShowChart();
  Strip->SetSigns(FMeasure.Strip, FMeasure.UnitUs);
  ButtonSave->setEnabled(!FReportLines.empty());
}

// An attempt in which no sign was measured leaves no record, nor does any attempt when the hook is
// unset.
void TFormSending::KeepAttempt() {
  if (!FrameKeepAttempt || FMeasure.Signs == 0)
    return;
  TSendingAttempt attempt;
  attempt.StartedAt = FStartedAt;
  attempt.TargetName = FTargetName;
  attempt.Decoded = FDecoded;
  attempt.Input = QStringToAnsi(ComboBoxInput->currentText());
  const TCopyCheckResult& check = FMeasure.Check;
  attempt.SymbolsSent = check.SymbolsSent;
  attempt.SymbolsWrong = check.SymbolsWrong;
  attempt.SymbolsMissed = check.SymbolsMissed;
  attempt.SymbolsExtra = check.SymbolsExtra;
  // Held at 0 from below, so an error percent of 130 gives 0 and not -30. With no symbols sent
  // there is nothing to compare, and the accuracy is 0 as well.
  attempt.Accuracy = check.SymbolsSent > 0 ? std::max(0.0, 100 - check.ErrorPercent()) : 0;
  attempt.SpeedCpm = FMeasure.SpeedCpm;
  attempt.SpeedSpreadCpm = FMeasure.SpeedSpreadCpm;
  attempt.OverallCpm = FMeasure.OverallCpm;
  attempt.DashDotRatio = FMeasure.DashDotRatio;
  attempt.MarkWeight = FMeasure.MarkWeight;
  attempt.ElementGapUnits = FMeasure.ElementGapUnits;
  attempt.LetterGapUnits = FMeasure.LetterGapUnits;
  attempt.WordGapUnits = FMeasure.WordGapUnits;
  // Runs from the start button to this moment, so it takes in the wait before the first sign and
  // the closing pause. Microseconds are cut to whole milliseconds: 65,432,100 gives 65432.
  attempt.DurationMs = static_cast<int>((FClock() - FStartedUs) / 1000);
  // The hook answers with a message when the attempt could not be kept, and with an empty string
  // otherwise.
  const std::string problem = FrameKeepAttempt(attempt);
  if (!problem.empty())
    FNotice = problem;
}

void TFormSending::ShowChart() {
  auto* chart = new QChart;
  chart->setTitle(Q(Text("ChartTitle")));
  auto* dots = new QScatterSeries(chart);
  auto* dashes = new QScatterSeries(chart);
  auto* idealDot = new QLineSeries(chart);
  auto* idealDash = new QLineSeries(chart);
  dots->setName(Q(Text("ChartDots")));
  dashes->setName(Q(Text("ChartDashes")));
  idealDot->setName(Q(Text("ChartIdealDot")));
  idealDash->setName(Q(Text("ChartIdealDash")));
  dots->setMarkerSize(7);
  dashes->setMarkerSize(7);
  // Starts at 1, not 0, so that the vertical axis has some height even when there are no marks.
  double most = 1;
  const double count = static_cast<double>(FMeasure.Marks.size());
  for (size_t k = 0; k < FMeasure.Marks.size(); ++k) {
    // Dots and dashes share one count along the axis, so each point stands at its mark's place in
    // the attempt, and the gaps in one series are filled by the other.
    const TMarkPoint& mark = FMeasure.Marks[k];
    const double x = static_cast<double>(k + 1);
    (mark.Dash ? dashes : dots)->append(x, static_cast<double>(mark.LengthUs) / 1000);
    (mark.Dash ? idealDash : idealDot)->append(x, static_cast<double>(mark.IdealUs) / 1000);
    most = std::max({most, static_cast<double>(mark.LengthUs) / 1000,
                     static_cast<double>(mark.IdealUs) / 1000});
  }
  // The ideal lines are added first, so the points of the marks are drawn over them.
  for (QXYSeries* series : std::initializer_list<QXYSeries*>{idealDot, idealDash, dots, dashes})
    chart->addSeries(series);
  auto* axisX = new QValueAxis(chart);
  axisX->setTitleText(Q(Text("ChartAxisX")));
  // Leaves a free place at either end: 20 marks, at 1 to 20, get the range 0 to 21, and an empty
  // attempt gets 0 to 2.
  axisX->setRange(0, std::max(1.0, count) + 1);
  axisX->setLabelFormat(QStringLiteral("%d"));
  auto* axisY = new QValueAxis(chart);
  axisY->setTitleText(Q(Text("ChartAxisY")));
  // Leaves 15 percent free above the longest value: with a mark of 300 ms the axis ends at 345.
  axisY->setRange(0, most * 1.15);
  axisY->setLabelFormat(QStringLiteral("%d"));
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  // A series can be attached only to an axis its chart already has, so this follows the calls of
  // addAxis and addSeries.
  for (QAbstractSeries* series : chart->series()) {
    series->attachAxis(axisX);
    series->attachAxis(axisY);
  }
  // The view takes over the new chart and gives up the old one to the caller, so the old one is
  // fetched beforehand and deleted here; otherwise each attempt would leave a chart behind.
  QChart* old = ChartMarks->chart();
  ChartMarks->setChart(chart);
  delete old;
}

// Builds one line from up to three parts: the state, then "; " and the latency if it was measured,
// then ". " and the notice if there is one.
void TFormSending::ShowState() {
  std::string text;
  if (FRunning)
    text = FDecoder.Signs().empty()
               ? Text("StateReady")
               : Replace(Text("StateKeying"), "%speed%", std::to_string(FDecoder.SpeedCpm()));
  else
    text = Text("StateDone");
  if (FSidetone->MeanLatencyMs() >= 0)
    text += "; " + Replace(Text("StateLatency"), "%latency%",
                           std::to_string(static_cast<int>(FSidetone->MeanLatencyMs() + 0.5)));
  if (!FNotice.empty())
    text += ". " + FNotice;
  LabelState->setText(Q(text));
}

// The notice is kept, not just shown, so later refreshes of the state line repeat it until another
// replaces it or the next start clears it.
void TFormSending::Tell(const std::string& Notice) {
  FNotice = Notice;
  ShowState();
}

// The window stays with what was decoded; the message comes once the input's own signal has
// returned.
void TFormSending::SoundLost() {
  if (!FRunning)
    return;
  Finish(Text("InputLost"));
  // With this window as the timer's context, the message is dropped if the window is deleted
  // before the timer fires.
  QTimer::singleShot(0, this,
                     [this] { ModalUI().ErrorBox(this, Application().Title, Text("InputLost")); });
}

// The report is radiogram text, as the copy check's report is.
void TFormSending::ButtonSaveClick() {
  Application().Run(
      [this] { SaveReportFile(this, Text("SaveTitle"), Text("SaveFilterUtf8"), FReportLines); },
      this);
}
