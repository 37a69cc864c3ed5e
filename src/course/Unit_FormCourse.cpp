/*
 * Runs the course window: it shows a trainee's place in the course, keys a lesson or test, checks
 * the typed copy and records the result. A round goes from Idle or Checked through Introduction
 * and Lesson to Copying and back to Checked, and EnableButtons derives the controls' state from
 * that phase. BeginRound freezes the order, lesson and settings, so later steps use the round's
 * copies. Keying, the copy radiogram and the progress window are reached through Frame callbacks,
 * which may be unset. FFilling marks changes made by the program, so that signal handlers do not
 * store them as the user's.
 */
#include "Unit_FormCourse.h"

#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "CopyReport.h"
#include "IniFile.h"
#include "LessonText.h"
#include "ModalUI.h"
#include "Placement.h"
#include "SpeedSpinBox.h"
#include "Unit_FormCopyCheck.h"
#include "WordLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <random>

#include <pwd.h>
#include <unistd.h>

namespace {

const char* const Section = "FormCourse";
// The course's settings in the settings file, shared with the lesson command line.
const char* const SettingsSection = "Course";

// The window constructed last, handed out by FormCourse(); null when there is none.
TFormCourse* GFormCourse = nullptr;

const std::vector<std::pair<const char*, const char*>>& WindowTextDefaults() {
  static const std::vector<std::pair<const char*, const char*>> texts = {
      {"Caption", "Курс"},
      {"LabelTrainee", "&Ученик:"},
      {"LabelName", "&Имя:"},
      {"ButtonAdd", "&Добавить"},
      {"ButtonRename", "Переи&меновать"},
      {"LabelOrder", "&Порядок знаков:"},
      {"LabelOwnOrder", "Сво&й порядок:"},
      {"LabelLesson", "У&рок:"},
      {"LabelKind", "&Вид текста:"},
      {"KindGroups", "группы"},
      {"KindWords", "слова"},
      {"KindCallsigns", "позывные"},
      {"LabelCharSpeed", "Скорост&ь знаков:"},
      {"LabelOverallSpeed", "О&бщая скорость:"},
      {"LabelSpeedUnit", "Единиц&ы скорости:"},
      {"UnitCpm", "зн/мин"},
      {"UnitWpm", "сл/мин (PARIS)"},
      {"LabelPassMark", "Прох&одной балл, %:"},
      {"CheckBoxByErrors", "Доли знаков по о&шибкам"},
      {"ButtonStart", "&Начать урок"},
      {"ButtonCheck", "Пров&ерить"},
      {"ButtonNext", "С&ледующий урок"},
      {"ButtonProgress", "Про&гресс..."},
      {"GroupBoxTest", "Зачёт"},
      {"LabelTestMinutes", "Длительнос&ть, мин:"},
      {"LabelTestCharSpeed", "Скорость зн&аков:"},
      {"LabelTestOverallSpeed", "Об&щая скорость:"},
      {"LabelTestRule", "Правило оцен&ки:"},
      {"RuleErrors", "ошибки на текст"},
      {"RuleSolid", "слитный приём"},
      {"LabelTestMaxErrors", "Допу&стимо ошибок:"},
      {"ButtonTest", "Сдать за&чёт"},
      {"TestCopyCaption", "Приём: зачёт, урок %s"},
      {"TestKeying",
       "Передаётся зачёт по уроку %s. Принимайте в окно «%s»; Ctrl+Enter — проверить."},
      {"TestResult", "Урок %s: %s"},
      {"TestSentName", "зачёт, урок %s"},
      {"ButtonClose", "&Закрыть"},
      {"LabelSent", "Передано:"},
      {"MemoReport", "Результат проверки"},
      {"LessonSigns", "Знаки урока: %s"},
      {"Introduction", "Новый знак: %s"},
      {"Keying", "Передаётся урок %s. Принимайте в окно «%s»; Ctrl+Enter — проверить."},
      {"CopyCaption", "Приём: урок %s"},
      {"Result", "Урок %s: без ошибок %s %% знаков (%s из %s), проходной балл %s %%."},
      {"ResultPassed", "Урок сдан: можно переходить к уроку %s."},
      {"ResultLast", "Урок сдан: это последний урок порядка."},
      {"ResultFailed", "Урок не сдан."},
      {"NotStored", "Результат показан, но не сохранён: %s"},
      {"DefaultTrainee", "ученик"},
      {"SentName", "урок %s"},
  };
  return texts;
}

QString Q(const std::string& Ansi) {
  return AnsiToQString(Ansi);
}

// A caption's accessible name: its text without the mnemonic's mark or the trailing colon.
QString AccessibleOf(const std::string& Caption) {
  QString text = Q(Caption).remove(QChar('&'));
  if (text.endsWith(QChar(':')))
    text.chop(1);
  return text;
}

// Tries the environment first and then the account database; the result is empty when neither
// gives a name, and OpenStore then uses a default text.
std::string LoginName() {
  for (const char* variable : {"USER", "LOGNAME"}) {
    const QString name = qEnvironmentVariable(variable);
    if (!name.isEmpty())
      return QStringToAnsi(name);
  }
  const passwd* account = ::getpwuid(::getuid());
  return account && account->pw_name ? QStringToAnsi(QString::fromLocal8Bit(account->pw_name))
                                     : std::string();
}

std::vector<std::string> MemoLines(const TFormChild* Child) {
  std::vector<std::string> lines;
  const TStrings* memoLines = Child->Memo->Lines();
  for (int k = 0; k < memoLines->Count(); ++k)
    lines.push_back(memoLines->Get(k));
  return lines;
}

// The position here is also the index in ComboBoxOrder, where 3 stands for the trainee's own
// order. The two lists must be kept in step.
constexpr TCourseOrderKind BuiltInKinds[] = {TCourseOrderKind::Latin, TCourseOrderKind::Latin2,
                                             TCourseOrderKind::Russian};

TBandConditions BandOf(const TMorseOptions& Options) {
  TBandConditions band;
  band.Noise = Options.Noise;
  band.NoiseSnr = Options.NoiseSnr;
  band.Qsb = Options.Qsb;
  band.QsbDepth = Options.QsbDepth;
  band.QsbPeriod = Options.QsbPeriod;
  band.Qrm = Options.Qrm;
  band.QrmSpeed = Options.QrmSpeed;
  band.QrmOffset = Options.QrmOffset;
  band.QrmLevel = Options.QrmLevel;
  return band;
}

// Kept in words of their own, the same in every language: the rule with its bound, and the
// figures the judgement rests on.
TTestOutcome TestOutcomeOf(const TTestResult& Result) {
  // Three errors in 100 symbols with a limit of 5 give the rule "errors<=5" and the figures
  // "errors=3;sent=100".
  TTestOutcome outcome;
  const std::string sent = "sent=" + std::to_string(Result.SymbolsSent);
  if (Result.Rule == TTestRule::ErrorsPerText) {
    outcome.Rule = "errors<=" + std::to_string(Result.MaxErrors);
    outcome.Figures = "errors=" + std::to_string(Result.Errors) + ";" + sent;
  } else {
    outcome.Rule = "solid>=" + std::to_string(Result.RunNeeded);
    outcome.Figures = "run=" + std::to_string(Result.LongestRun) + ";" + sent;
  }
  outcome.Passed = Result.Passed;
  return outcome;
}

TLessonAttempt LessonAttemptOf(const TAttempt& Attempt) {
  TLessonAttempt attempt;
  attempt.SymbolsSent = Attempt.SymbolsSent;
  attempt.Errors = Attempt.SymbolsWrong + Attempt.SymbolsMissed + Attempt.SymbolsExtra;
  return attempt;
}

} // namespace

TFormCourse* FormCourse() {
  return GFormCourse;
}

// The order of steps matters: InitLanguage writes to the controls and shows FSettings in them, so
// both the controls and the settings must be ready before it runs.
TFormCourse::TFormCourse(const TFormCourseFiles& Files, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      FFiles(Files) {
  setObjectName(QString::fromLatin1(Section));
  setModal(false);
  CreateComponents();
  GFormCourse = this;
  const TIniFile ini(FFiles.IniFileName);
  CourseSettingsRead(ini, SettingsSection, FSettings);
  FSettings = ValidCourseSettings(FSettings);
  InitLanguage(FFiles.LanguageFileName);
  // This fires valueChanged, whose handler calls ShowHowFar; that returns early as long as the
  // trainee has no order.
  SpinPassMark->setValue(FSettings.PassMark);
  // Until the settings file places it, the window keeps to the right of the screen, off the
  // copy radiogram the trainee types into; its size follows its texts.
  resize(sizeHint().expandedTo(QSize(640, 620)));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Leaves 20 pixels at the right edge; max keeps the left edge on the screen when the window is
    // wider than the free area.
    move(std::max(area.left(), area.right() - width() - 20), area.top() + 40);
  }
  PlacementRead(FFiles.IniFileName, this, Section);
}

TFormCourse::~TFormCourse() {
  // A window constructed later may have taken over the pointer, which then has to stay.
  if (GFormCourse == this)
    GFormCourse = nullptr;
}

// Builds the controls, the layout, the tab order and the connections, but no texts: the captions
// and the combo box items come from InitLanguage. Spin boxes report changes made by the program
// too, whereas a combo box's activated signal comes only from the user, so mainly the spin box
// handlers depend on FFilling.
void TFormCourse::CreateComponents() {
  // The buddy serves the mnemonic, and InitLanguage also uses it to give the control its
  // accessible name.
  const auto label = [this](QWidget* Buddy) {
    auto* caption = new QLabel(this);
    caption->setBuddy(Buddy);
    return caption;
  };
  const auto spin = [this](int Min, int Max) {
    auto* box = new QSpinBox(this);
    box->setRange(Min, Max);
    return box;
  };
  const auto speed = [this] {
    auto* box = new TSpeedSpinBox(this);
    box->setRange(MinMorseSpeed, MaxMorseSpeed);
    return box;
  };
  ComboBoxTrainee = new QComboBox(this);
  LabelTrainee = label(ComboBoxTrainee);
  EditName = new QLineEdit(this);
  LabelName = label(EditName);
  ButtonAdd = new QPushButton(this);
  ButtonRename = new QPushButton(this);
  ComboBoxOrder = new QComboBox(this);
  LabelOrder = label(ComboBoxOrder);
  EditOwnOrder = new QLineEdit(this);
  LabelOwnOrder = label(EditOwnOrder);
  // A placeholder range; ShowTrainee and OrderChanged set it to the lesson count of the order.
  SpinLesson = spin(1, 1);
  LabelLesson = label(SpinLesson);
  LabelLessonSigns = new QLabel(this);
  ComboBoxKind = new QComboBox(this);
  LabelKind = label(ComboBoxKind);
  SpinCharSpeed = speed();
  LabelCharSpeed = label(SpinCharSpeed);
  SpinOverallSpeed = speed();
  LabelOverallSpeed = label(SpinOverallSpeed);
  ComboBoxSpeedUnit = new QComboBox(this);
  LabelSpeedUnit = label(ComboBoxSpeedUnit);
  SpinPassMark = spin(MinPassMark, MaxPassMark);
  LabelPassMark = label(SpinPassMark);
  CheckBoxByErrors = new QCheckBox(this);
  GroupBoxTest = new QGroupBox(this);
  SpinTestMinutes = spin(MinLessonMinutes, MaxLessonMinutes);
  LabelTestMinutes = label(SpinTestMinutes);
  SpinTestCharSpeed = speed();
  LabelTestCharSpeed = label(SpinTestCharSpeed);
  SpinTestOverallSpeed = speed();
  LabelTestOverallSpeed = label(SpinTestOverallSpeed);
  ComboBoxTestRule = new QComboBox(this);
  LabelTestRule = label(ComboBoxTestRule);
  SpinTestMaxErrors = spin(0, 999);
  LabelTestMaxErrors = label(SpinTestMaxErrors);
  ButtonTest = new QPushButton(this);
  ButtonStart = new QPushButton(this);
  ButtonStart->setDefault(true);
  ButtonCheck = new QPushButton(this);
  ButtonNext = new QPushButton(this);
  ButtonNext->setEnabled(false);
  ButtonProgress = new QPushButton(this);
  LabelState = new QLabel(this);
  LabelState->setWordWrap(true);
  LabelHowFar = new QLabel(this);
  LabelHowFar->setWordWrap(true);
  MemoSent = new QPlainTextEdit(this);
  MemoSent->setReadOnly(true);
  MemoSent->setLineWrapMode(QPlainTextEdit::NoWrap);
  LabelSent = label(MemoSent);
  MemoReport = new QPlainTextEdit(this);
  MemoReport->setReadOnly(true);
  MemoReport->setLineWrapMode(QPlainTextEdit::NoWrap);
  ButtonClose = new QPushButton(this);
  for (QPlainTextEdit* memo : {MemoSent, MemoReport}) {
    QFont font = memo->font();
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    memo->setFont(font);
    memo->setTabChangesFocus(true);
    // A caret the arrows move shows where the focus is and reads the text line by line.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }

  auto* grid = new QGridLayout;
  grid->addWidget(LabelTrainee, 0, 0);
  grid->addWidget(ComboBoxTrainee, 0, 1, 1, 3);
  grid->addWidget(LabelName, 1, 0);
  grid->addWidget(EditName, 1, 1);
  grid->addWidget(ButtonAdd, 1, 2);
  grid->addWidget(ButtonRename, 1, 3);
  grid->addWidget(LabelOrder, 2, 0);
  grid->addWidget(ComboBoxOrder, 2, 1, 1, 3);
  grid->addWidget(LabelOwnOrder, 3, 0);
  grid->addWidget(EditOwnOrder, 3, 1, 1, 3);
  grid->addWidget(LabelLesson, 4, 0);
  grid->addWidget(SpinLesson, 4, 1);
  grid->addWidget(LabelLessonSigns, 4, 2, 1, 2);
  grid->addWidget(LabelKind, 5, 0);
  grid->addWidget(ComboBoxKind, 5, 1);
  grid->addWidget(LabelCharSpeed, 6, 0);
  grid->addWidget(SpinCharSpeed, 6, 1);
  grid->addWidget(LabelSpeedUnit, 6, 2);
  grid->addWidget(ComboBoxSpeedUnit, 6, 3);
  grid->addWidget(LabelOverallSpeed, 7, 0);
  grid->addWidget(SpinOverallSpeed, 7, 1);
  grid->addWidget(LabelPassMark, 8, 0);
  grid->addWidget(SpinPassMark, 8, 1);
  grid->addWidget(CheckBoxByErrors, 8, 2, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* test = new QGridLayout(GroupBoxTest);
  const std::pair<QLabel*, QWidget*> testRows[] = {{LabelTestMinutes, SpinTestMinutes},
                                                   {LabelTestCharSpeed, SpinTestCharSpeed},
                                                   {LabelTestOverallSpeed, SpinTestOverallSpeed},
                                                   {LabelTestRule, ComboBoxTestRule},
                                                   {LabelTestMaxErrors, SpinTestMaxErrors}};
  for (const auto& [caption, control] : testRows) {
    // The row count is taken once, before adding, so that the caption and its control land in the
    // same row.
    const int row = test->rowCount();
    test->addWidget(caption, row, 0);
    test->addWidget(control, row, 1);
  }
  test->addWidget(ButtonTest, test->rowCount(), 1);
  // The empty row after the button takes the spare height and keeps the test's controls together
  // at the top.
  test->setRowStretch(test->rowCount(), 1);
  auto* settings = new QHBoxLayout;
  settings->addLayout(grid, 1);
  settings->addWidget(GroupBoxTest);
  auto* round = new QHBoxLayout;
  round->addWidget(ButtonStart);
  round->addWidget(ButtonCheck);
  round->addWidget(ButtonNext);
  round->addStretch(1);
  round->addWidget(ButtonProgress);
  auto* sides = new QHBoxLayout;
  auto* sent = new QVBoxLayout;
  sent->addWidget(LabelSent);
  sent->addWidget(MemoSent, 1);
  sides->addLayout(sent, 1);
  sides->addWidget(MemoReport, 1);
  auto* close = new QHBoxLayout;
  close->addStretch(1);
  close->addWidget(ButtonClose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(settings);
  layout->addLayout(round);
  layout->addWidget(LabelState);
  layout->addWidget(LabelHowFar);
  layout->addLayout(sides, 1);
  layout->addLayout(close);

  // The tab order follows the grid and not the order of creation: the speed unit, for one, stands
  // between the two lesson speeds.
  QWidget* order[] = {ComboBoxTrainee,  EditName,          ButtonAdd,         ButtonRename,
                      ComboBoxOrder,    EditOwnOrder,      SpinLesson,        ComboBoxKind,
                      SpinCharSpeed,    ComboBoxSpeedUnit, SpinOverallSpeed,  SpinPassMark,
                      CheckBoxByErrors, SpinTestMinutes,   SpinTestCharSpeed, SpinTestOverallSpeed,
                      ComboBoxTestRule, SpinTestMaxErrors, ButtonTest,        ButtonStart,
                      ButtonCheck,      ButtonNext,        ButtonProgress,    MemoSent,
                      MemoReport,       ButtonClose};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);

  // FTrainee is a copy of the list entry; KeepTrainee writes changes back to the list.
  connect(ComboBoxTrainee, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    if (Index >= 0 && Index < static_cast<int>(FTrainees.size())) {
      FTrainee = FTrainees[static_cast<size_t>(Index)];
      ShowTrainee();
    }
  });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { ButtonAddClick(); });
  connect(ButtonRename, &QPushButton::clicked, this, [this] { ButtonRenameClick(); });
  connect(ComboBoxOrder, qOverload<int>(&QComboBox::activated), this, [this] { OrderChanged(); });
  // editingFinished also comes when the line merely loses focus, so only text the user edited
  // counts; setText clears the modified mark. The mark is cleared before OrderChanged because its
  // error box takes the focus and can raise the signal again.
  connect(EditOwnOrder, &QLineEdit::editingFinished, this, [this] {
    if (!FFilling && EditOwnOrder->isModified()) {
      EditOwnOrder->setModified(false);
      OrderChanged();
    }
  });
  // The speeds are kept only when editing ends, so half-typed numbers do not reach the store.
  for (QSpinBox* box :
       std::initializer_list<QSpinBox*>{SpinLesson, SpinCharSpeed, SpinOverallSpeed})
    connect(box, &QSpinBox::editingFinished, this, [this] {
      if (!FFilling)
        KeepTrainee();
    });
  // The lesson is also kept at each step, so that its signs and the progress line follow the
  // arrows. A later editingFinished with the same value saves nothing, because KeepTrainee
  // compares with FKept.
  connect(SpinLesson, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
    if (!FFilling)
      KeepTrainee();
  });
  connect(ComboBoxKind, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    // The index doubles as the TLessonTextKind value. KeepTrainee does not read this combo box, so
    // the kind has to be set before the call.
    FTrainee.TextKind = Index;
    KeepTrainee();
  });
  connect(ComboBoxSpeedUnit, qOverload<int>(&QComboBox::activated), this,
          [this] { SpeedUnitChanged(); });
  // No FFilling test is needed in these handlers, as KeepTestSettings makes it itself.
  for (QSpinBox* box : std::initializer_list<QSpinBox*>{SpinTestMinutes, SpinTestCharSpeed,
                                                        SpinTestOverallSpeed, SpinTestMaxErrors})
    connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this] { KeepTestSettings(); });
  connect(ComboBoxTestRule, qOverload<int>(&QComboBox::activated), this,
          [this] { KeepTestSettings(); });
  connect(ButtonTest, &QPushButton::clicked, this, [this] { ButtonTestClick(); });
  connect(SpinPassMark, qOverload<int>(&QSpinBox::valueChanged), this, [this](int Value) {
    FSettings.PassMark = Value;
    ShowHowFar();
  });
  connect(ButtonStart, &QPushButton::clicked, this, [this] { ButtonStartClick(); });
  connect(ButtonCheck, &QPushButton::clicked, this, [this] { ButtonCheckClick(); });
  connect(ButtonNext, &QPushButton::clicked, this, [this] { ButtonNextClick(); });
  connect(ButtonProgress, &QPushButton::clicked, this, [this] { ButtonProgressClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
  EnableButtons();
}

// Loads the texts and applies them to the window. It can be run again for another file: the combo
// boxes keep their choice, and the settings and the trainee are shown anew at the end.
void TFormCourse::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  for (const auto& [key, utf8] : WindowTextDefaults())
    FWindowTexts[key] = language.ReadString(Section, key, AnsiText(utf8));
  FTexts = ReadCourseTexts(FileName);
  // These texts come from the copy check window's section, and are held in OEM because the report
  // is composed in OEM.
  for (const TCopyReportText& text : CopyReportTextDefaults())
    FReportTexts[text.Key] =
        AnsiToOem(language.ReadString("FormCopyCheck", text.Key, AnsiText(text.Utf8Default)));
  const QString point =
      QLocale(Q(language.ReadString("LanguageFile", "Locale", "ru"))).decimalPoint();
  // Only a single ASCII character fits the char used in the reports; a locale with some other sign
  // gets a comma.
  FDecimalPoint =
      point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : ',';
  FStoreTexts.Read(FileName);
  setWindowTitle(Q(Text("Caption")));
  const std::pair<QWidget*, const char*> captions[] = {
      {LabelTrainee, "LabelTrainee"},
      {LabelName, "LabelName"},
      {ButtonAdd, "ButtonAdd"},
      {ButtonRename, "ButtonRename"},
      {LabelOrder, "LabelOrder"},
      {LabelOwnOrder, "LabelOwnOrder"},
      {LabelLesson, "LabelLesson"},
      {LabelKind, "LabelKind"},
      {LabelSpeedUnit, "LabelSpeedUnit"},
      {LabelCharSpeed, "LabelCharSpeed"},
      {LabelOverallSpeed, "LabelOverallSpeed"},
      {LabelPassMark, "LabelPassMark"},
      {CheckBoxByErrors, "CheckBoxByErrors"},
      {ButtonStart, "ButtonStart"},
      {ButtonCheck, "ButtonCheck"},
      {ButtonNext, "ButtonNext"},
      {ButtonProgress, "ButtonProgress"},
      {LabelTestMinutes, "LabelTestMinutes"},
      {LabelTestCharSpeed, "LabelTestCharSpeed"},
      {LabelTestOverallSpeed, "LabelTestOverallSpeed"},
      {LabelTestRule, "LabelTestRule"},
      {LabelTestMaxErrors, "LabelTestMaxErrors"},
      {ButtonTest, "ButtonTest"},
      {ButtonClose, "ButtonClose"},
      {LabelSent, "LabelSent"}};
  for (const auto& [widget, key] : captions) {
    const QString text = Q(Text(key));
    if (auto* caption = qobject_cast<QLabel*>(widget)) {
      caption->setText(text);
      // A label carries the caption but the control takes the focus, so the name goes to the
      // control.
      if (caption->buddy())
        caption->buddy()->setAccessibleName(AccessibleOf(Text(key)));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(text);
      button->setAccessibleName(AccessibleOf(Text(key)));
    }
  }
  MemoReport->setAccessibleName(AccessibleOf(Text("MemoReport")));
  // The title has to be set before the loop below, which puts it in front of the names. The names
  // were reset just above, so a second run does not double the prefix.
  GroupBoxTest->setTitle(Q(Text("GroupBoxTest")));
  // The test's speeds read as the lesson's do; their names tell them apart.
  for (QWidget* control :
       std::initializer_list<QWidget*>{SpinTestMinutes, SpinTestCharSpeed, SpinTestOverallSpeed,
                                       ComboBoxTestRule, SpinTestMaxErrors})
    control->setAccessibleName(GroupBoxTest->title() + QStringLiteral(": ") +
                               control->accessibleName());
  // Refilling the boxes must not count as a choice. The flag is lowered before ShowTestSettings
  // and ShowTrainee, which manage it themselves and end in updates that need it lowered.
  FFilling = true;
  const auto fill = [](QComboBox* Box, const QStringList& Items) {
    // clear() loses the choice, so the index is saved first. An empty box reports -1, which max
    // turns into the first item.
    const int chosen = Box->currentIndex();
    Box->clear();
    Box->addItems(Items);
    Box->setCurrentIndex(std::max(chosen, 0));
  };
  QStringList orders;
  // These keys must keep the order of BuiltInKinds, with the own order last at index 3.
  for (const char* key : {"OrderLatin", "OrderLatin2", "OrderRussian", "OrderOwn"})
    orders << Q(CourseText(FTexts, key));
  fill(ComboBoxOrder, orders);
  fill(ComboBoxKind, {Q(Text("KindGroups")), Q(Text("KindWords")), Q(Text("KindCallsigns"))});
  fill(ComboBoxSpeedUnit, {Q(Text("UnitCpm")), Q(Text("UnitWpm"))});
  fill(ComboBoxTestRule, {Q(Text("RuleErrors")), Q(Text("RuleSolid"))});
  FFilling = false;
  ShowTestSettings();
  ShowTrainee();
}

void TFormCourse::ShowTestSettings() {
  // Without the flag the first setValue would run KeepTestSettings, which would overwrite the
  // remaining test settings with the old contents of the other boxes.
  FFilling = true;
  ComboBoxSpeedUnit->setCurrentIndex(FSettings.SpeedUnit == TSpeedUnit::Wpm ? 1 : 0);
  SpinTestMinutes->setValue(FSettings.TestMinutes);
  SpinTestCharSpeed->setValue(FSettings.TestCharSpeed);
  SpinTestOverallSpeed->setValue(FSettings.TestOverallSpeed);
  ComboBoxTestRule->setCurrentIndex(FSettings.TestRule == TTestRule::SolidCopy ? 1 : 0);
  SpinTestMaxErrors->setValue(FSettings.TestMaxErrors);
  FFilling = false;
  EnableButtons();
  SpeedUnitChanged();
}

void TFormCourse::KeepTestSettings() {
  if (FFilling)
    return;
  FSettings.TestMinutes = SpinTestMinutes->value();
  FSettings.TestCharSpeed = SpinTestCharSpeed->value();
  FSettings.TestOverallSpeed = SpinTestOverallSpeed->value();
  // Farnsworth spacing has no control of its own: overall 75 with characters at 100 turns it on,
  // while 100 with 100 turns it off.
  FSettings.TestFarnsworth = FSettings.TestOverallSpeed < FSettings.TestCharSpeed;
  FSettings.TestRule =
      ComboBoxTestRule->currentIndex() == 1 ? TTestRule::SolidCopy : TTestRule::ErrorsPerText;
  FSettings.TestMaxErrors = SpinTestMaxErrors->value();
  EnableButtons();
}

// Every speed of the window in the unit chosen; the transmission settings follow.
void TFormCourse::SpeedUnitChanged() {
  FSettings.SpeedUnit = ComboBoxSpeedUnit->currentIndex() == 1 ? TSpeedUnit::Wpm : TSpeedUnit::Cpm;
  // An empty value leaves just the unit with its leading blank, so the pattern "%s зн/мин" gives
  // the suffix " зн/мин".
  const QString suffix =
      Q(CourseText(FTexts, FSettings.SpeedUnit == TSpeedUnit::Wpm ? "SpeedWpm" : "SpeedCpm", {""}));
  for (TSpeedSpinBox* box :
       {SpinCharSpeed, SpinOverallSpeed, SpinTestCharSpeed, SpinTestOverallSpeed})
    box->SetUnit(FSettings.SpeedUnit, suffix);
  if (FrameSpeedUnitChanged)
    FrameSpeedUnitChanged(FSettings.SpeedUnit);
}

// Looks in the loaded texts first and then in the built-in ones. The text found goes to CourseText
// in a map of one entry, so that the "%s" marks are filled by the same rules as in the course's
// texts.
std::string TFormCourse::Text(const std::string& Key,
                              std::initializer_list<std::string> Values) const {
  TCourseTexts texts;
  const auto found = FWindowTexts.find(Key);
  if (found != FWindowTexts.end())
    texts[Key] = found->second;
  else
    for (const auto& [key, utf8] : WindowTextDefaults())
      if (Key == key)
        texts[Key] = AnsiText(utf8);
  return CourseText(texts, Key, Values);
}

// Saves the window's place and the course settings. The trainee's lesson and speeds are not part
// of this, as KeepTrainee puts them in the store when they change.
void TFormCourse::FormDestroy() {
  Application().Run(
      [this] {
        PlacementWrite(FFiles.IniFileName, this, Section);
        TIniFile ini(FFiles.IniFileName);
        CourseSettingsWrite(ini, SettingsSection, FSettings);
        ini.UpdateFile();
      },
      this);
}

void TFormCourse::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // The store is opened when the window is first shown and not at construction, so its messages
  // appear over a visible window.
  if (!FStoreOpened && !StoreFileName.empty())
    OpenStore(StoreFileName);
}

void TFormCourse::OpenStore(const std::string& FileName) {
  // Set before the attempt, so that a store that fails to open is not tried again each time the
  // window is shown.
  FStoreOpened = true;
  // The progress window reads the store it was given.
  delete FProgress;
  FStore.reset();
  FTrainees.clear();
  try {
    FStore = TCourseStore::OpenFile(FileName);
    if (FStore->OpenNotice())
      ModalUI().InfoBox(this, Application().Title, FStoreTexts.Message(*FStore->OpenNotice()));
    FTrainees = FStore->Trainees();
  } catch (const EStoreError& Error) {
    FStore.reset();
    ModalUI().ErrorBox(this, Application().Title, FStoreTexts.Message(Error.Problem()));
  }
  // An empty store and a failed opening both lead here, so at least one trainee exists afterwards.
  // A trainee that cannot be added is still used for the session; Id 0 marks one the store does
  // not hold.
  if (FTrainees.empty()) {
    TTrainee trainee;
    trainee.Name = LoginName().empty() ? Text("DefaultTrainee") : LoginName();
    // Own names no built-in signs, so a first trainee starts with the Latin order in that case.
    trainee.Order = BuiltInOrder(FSettings.Order == TCourseOrderKind::Own ? TCourseOrderKind::Latin
                                                                          : FSettings.Order);
    trainee.CharSpeed = FSettings.CharSpeed;
    trainee.OverallSpeed = FSettings.OverallSpeed;
    trainee.TextKind = static_cast<int>(FSettings.Kind);
    try {
      if (FStore)
        trainee = FStore->AddTrainee(trainee);
    } catch (const EStoreError& Error) {
      ModalUI().ErrorBox(this, Application().Title, FStoreTexts.Message(Error.Problem()));
    }
    FTrainees.push_back(trainee);
  }
  // front() relies on the list having been filled above.
  FTrainee = FTrainees.front();
  FillTrainees(FTrainee.Id);
  ShowTrainee();
  EnableButtons();
}

void TFormCourse::FillTrainees(TRecordId Select) {
  // Rebuilds the list from FTrainees and selects by Id, since names or positions may have changed.
  // If no Id matches, the first entry stays selected.
  FFilling = true;
  ComboBoxTrainee->clear();
  for (size_t i = 0; i < FTrainees.size(); ++i) {
    ComboBoxTrainee->addItem(Q(FTrainees[i].Name));
    if (FTrainees[i].Id == Select)
      ComboBoxTrainee->setCurrentIndex(static_cast<int>(i));
  }
  FFilling = false;
}

void TFormCourse::ButtonAddClick() {
  Application().Run(
      [this] {
        if (!FStore)
          return;
        // The new trainee starts as a copy of the current one, keeping the order, speeds and kind
        // of text, but begins at lesson 1. The copy returned by AddTrainee is used from then on,
        // because it carries the Id.
        TTrainee trainee = FTrainee;
        trainee.Id = 0;
        trainee.Name = QStringToAnsi(EditName->text().trimmed());
        trainee.Lesson = 1;
        trainee = FStore->AddTrainee(trainee);
        FTrainees = FStore->Trainees();
        FTrainee = trainee;
        FillTrainees(trainee.Id);
        // Reached only after the store has accepted the trainee; if it throws, the typed name
        // stays in the line.
        EditName->clear();
        ShowTrainee();
      },
      this);
}

void TFormCourse::ButtonRenameClick() {
  Application().Run(
      [this] {
        // A trainee with Id 0 has no record to rename.
        if (!FStore || FTrainee.Id == 0)
          return;
        FStore->RenameTrainee(FTrainee.Id, QStringToAnsi(EditName->text().trimmed()));
        FTrainee = FStore->Trainee(FTrainee.Id);
        FTrainees = FStore->Trainees();
        FillTrainees(FTrainee.Id);
        EditName->clear();
      },
      this);
}

// Puts FTrainee into the controls. The snapshot in FKept comes first, so that a later KeepTrainee
// sees only what the user changes from here on.
void TFormCourse::ShowTrainee() {
  FKept = FTrainee;
  FFilling = true;
  // The store holds the signs and not the kind of order, so the kind is found by comparison; 3,
  // the own order, remains when no built-in one matches.
  int kind = 3;
  for (int i = 0; i < 3; ++i)
    if (FTrainee.Order == BuiltInOrder(BuiltInKinds[i]))
      kind = i;
  ComboBoxOrder->setCurrentIndex(kind);
  ComboBoxKind->setCurrentIndex(std::clamp(FTrainee.TextKind, 0, ComboBoxKind->count() - 1));
  EditOwnOrder->setEnabled(kind == 3);
  LabelOwnOrder->setEnabled(kind == 3);
  // For a built-in order the line is left alone, so an own order typed earlier can be chosen
  // again.
  if (kind == 3)
    EditOwnOrder->setText(Q(OemToAnsi(SignsCaption(FTrainee.Order))).remove(QChar(' ')));
  const int lessons = std::max(1, LessonCount(FTrainee.Order));
  // The range has to come before the value: with the range still at 1 to 1, lesson 7 would be cut
  // to 1.
  SpinLesson->setRange(1, lessons);
  SpinLesson->setValue(std::clamp(FTrainee.Lesson, 1, lessons));
  SpinCharSpeed->setValue(FTrainee.CharSpeed);
  SpinOverallSpeed->setValue(FTrainee.OverallSpeed);
  FFilling = false;
  // Stays 0 without a store or for a trainee it does not hold; the count only decides how the
  // check box is preset.
  int attempts = 0;
  if (FStore && FTrainee.Id != 0)
    Application().Run(
        [&] { attempts = static_cast<int>(FStore->AccuracyHistory(FTrainee.Id).size()); }, this);
  CheckBoxByErrors->setChecked(SharesByErrorsByDefault(attempts));
  ShowHowFar();
}

// The signs are OEM bytes; the window shows them in the ANSI code page.
bool TFormCourse::ChosenOrder(std::string& Order) {
  // Order is written only on success. A fault in an own order is reported here and the focus goes
  // back to the line, so callers just stop on false.
  const int kind = ComboBoxOrder->currentIndex();
  if (kind >= 0 && kind < 3) {
    Order = BuiltInOrder(BuiltInKinds[kind]);
    return true;
  }
  const TOrderCheck check = CheckOrder(AnsiToOem(QStringToAnsi(EditOwnOrder->text())));
  if (!check.Valid()) {
    ModalUI().ErrorBox(this, Application().Title, OrderFaultMessage(check, FTexts));
    EditOwnOrder->setFocus();
    return false;
  }
  Order = check.Signs;
  return true;
}

// Applies a newly chosen or typed order. A different one starts again at lesson 1, while choosing
// the same signs again keeps the lesson.
void TFormCourse::OrderChanged() {
  const bool own = ComboBoxOrder->currentIndex() == 3;
  EditOwnOrder->setEnabled(own);
  LabelOwnOrder->setEnabled(own);
  // Choosing the own order with nothing typed yet is not an error: the line gets the focus, and
  // the trainee's order stays until it is filled in.
  if (own && EditOwnOrder->text().trimmed().isEmpty()) {
    EditOwnOrder->setFocus();
    return;
  }
  std::string order;
  if (!ChosenOrder(order))
    return;
  if (order != FTrainee.Order) {
    FTrainee.Order = order;
    FTrainee.Lesson = 1;
  }
  // Narrowing the range can change the value and fire valueChanged. With the flag up this does not
  // save an intermediate state, and the single KeepTrainee below does the work.
  FFilling = true;
  SpinLesson->setRange(1, std::max(1, LessonCount(order)));
  SpinLesson->setValue(FTrainee.Lesson);
  FFilling = false;
  KeepTrainee();
}

// The trainee's place in the course is kept as soon as it is changed.
void TFormCourse::KeepTrainee() {
  FTrainee.Lesson = SpinLesson->value();
  FTrainee.CharSpeed = SpinCharSpeed->value();
  // The overall speed cannot exceed the character speed: 120 entered with characters at 100 is
  // kept as 100.
  FTrainee.OverallSpeed = std::min(SpinOverallSpeed->value(), FTrainee.CharSpeed);
  // The list entry is refreshed too; otherwise choosing this trainee again from the box would
  // bring back old values.
  for (TTrainee& trainee : FTrainees)
    if (trainee.Id == FTrainee.Id)
      trainee = FTrainee;
  const bool changed = FTrainee.Order != FKept.Order || FTrainee.Lesson != FKept.Lesson ||
                       FTrainee.CharSpeed != FKept.CharSpeed ||
                       FTrainee.OverallSpeed != FKept.OverallSpeed ||
                       FTrainee.TextKind != FKept.TextKind;
  // FKept moves on only after a successful save, so after a failure the difference remains and the
  // next call tries again.
  if (FStore && FTrainee.Id != 0 && changed &&
      Application().Run([this] { FStore->SaveCourseState(FTrainee); }, this))
    FKept = FTrainee;
  ShowHowFar();
}

// Gives, for each sign, a list of right and wrong copies for the shares and the progress line. The
// store is used when it can be read; otherwise the attempts kept in this session serve.
TSignSamples TFormCourse::Samples() {
  TSignSamples samples;
  if (FStore && FTrainee.Id != 0) {
    try {
      for (const TSignErrorRate& rate : FStore->SignErrorRates(FTrainee.Id, SampleWindow)) {
        // The rate is turned back into a count: 0.15 of 20 samples is 3 wrong, hence 17 true and 3
        // false. Rounding to the nearest is needed because the product may come out just under 3.
        // The order within the list says nothing about time.
        const int wrong = static_cast<int>(std::lround(rate.ErrorRate * rate.Samples));
        std::vector<bool>& sign = samples[rate.Sign];
        sign.assign(static_cast<size_t>(rate.Samples - wrong), true);
        sign.insert(sign.end(), static_cast<size_t>(wrong), false);
      }
      return samples;
    } catch (const EStoreError&) {
      // Entries read before the failure are dropped, so that they are not mixed with the session's
      // attempts added below.
      samples.clear();
    }
  }
  for (const TAttempt& attempt : FUnkept)
    for (const TSignResult& sign : attempt.Signs) {
      std::vector<bool>& kept = samples[sign.Sign];
      kept.insert(kept.end(), static_cast<size_t>(sign.CopiedRight), true);
      kept.insert(kept.end(), static_cast<size_t>(sign.Sent - sign.CopiedRight), false);
    }
  return samples;
}

// The latest attempts at the trainee's lesson of the order now, oldest first.
std::vector<TLessonAttempt> TFormCourse::LastAttempts() {
  // The session's unsaved attempts come last and the stored ones are put in front of them.
  std::vector<TAttempt> attempts = FUnkept;
  if (FStore && FTrainee.Id != 0) {
    try {
      const std::vector<TAccuracyPoint> history = FStore->AccuracyHistory(FTrainee.Id);
      std::vector<TAttempt> kept;
      // The walk goes back from the newest point and stops at three matches; inserting at the
      // front restores the order, so D, C, B are returned as B, C, D. Points of tests are skipped
      // before their full attempt is loaded.
      for (auto point = history.rbegin(); point != history.rend() && kept.size() < 3; ++point) {
        if (point->Test)
          continue;
        TAttempt attempt = FStore->Attempt(point->AttemptId);
        if (attempt.Order == FTrainee.Order && attempt.Lesson == FTrainee.Lesson)
          kept.insert(kept.begin(), attempt);
      }
      // Done only after the whole walk succeeded; if reading throws, the session's attempts are
      // used alone.
      attempts.insert(attempts.begin(), kept.begin(), kept.end());
    } catch (const EStoreError&) {
    }
  }
  std::vector<TLessonAttempt> last;
  // FUnkept can hold tests, other trainees and other lessons, so the filter has to run over the
  // joined list.
  for (const TAttempt& attempt : attempts)
    if (!attempt.Test && attempt.TraineeId == FTrainee.Id && attempt.Order == FTrainee.Order &&
        attempt.Lesson == FTrainee.Lesson)
      last.push_back(LessonAttemptOf(attempt));
  return last;
}

// Recomputes the progress from the stored attempts on each call, so it has to run after a result
// has been stored. It does nothing while the controls are being filled or before a trainee is set.
void TFormCourse::ShowHowFar() {
  if (FFilling || FTrainee.Order.empty())
    return;
  LabelLessonSigns->setText(
      Q(Text("LessonSigns", {SignsCaption(LessonSigns(FTrainee.Order, FTrainee.Lesson))})));
  const THowFar howFar =
      HowFar(LastAttempts(), FSettings.PassMark, FTrainee.Order, FTrainee.Lesson, Samples());
  LabelHowFar->setText(Q(HowFarText(howFar, FTexts, FDecimalPoint)));
}

// Sets the controls from the phase, the store and the choices made. The loop gives the general
// state first and the lines after it narrow it, so the order matters.
void TFormCourse::EnableButtons() {
  const bool keying = FPhase == TPhase::Introduction || FPhase == TPhase::Lesson;
  for (QWidget* control : std::initializer_list<QWidget*>{
           ComboBoxTrainee, EditName, ButtonAdd, ButtonRename, ComboBoxOrder, EditOwnOrder,
           SpinLesson, ComboBoxKind, SpinCharSpeed, SpinOverallSpeed, GroupBoxTest})
    control->setEnabled(FPhase == TPhase::Idle || FPhase == TPhase::Checked);
  // isEnabled also takes the group box into account, so the label greys out with it during a round
  // even if the error rule is chosen.
  SpinTestMaxErrors->setEnabled(ComboBoxTestRule->currentIndex() == 0);
  LabelTestMaxErrors->setEnabled(SpinTestMaxErrors->isEnabled());
  if (FPhase == TPhase::Idle || FPhase == TPhase::Checked)
    EditOwnOrder->setEnabled(ComboBoxOrder->currentIndex() == 3);
  // Combines the state the loop has just set with the presence of a store.
  ButtonAdd->setEnabled(ButtonAdd->isEnabled() && FStore);
  ButtonRename->setEnabled(ButtonRename->isEnabled() && FStore);
  ButtonStart->setEnabled(!keying && FPhase != TPhase::Copying);
  ButtonTest->setEnabled(ButtonStart->isEnabled());
  // Independent of the phase, so progress can be looked at during a round.
  ButtonProgress->setEnabled(FrameShowProgress && FStore && FTrainee.Id != 0);
  ButtonCheck->setEnabled((FPhase == TPhase::Lesson || FPhase == TPhase::Copying) && FCopy);
}

// The round takes the trainee's place in the course as the window shows it now.
bool TFormCourse::BeginRound() {
  // A round in progress has to be checked or given up before another can begin.
  if (FPhase == TPhase::Introduction || FPhase == TPhase::Lesson || FPhase == TPhase::Copying)
    return false;
  std::string order;
  if (!ChosenOrder(order))
    return false;
  // An own order may have been typed without the edit being finished; OrderChanged takes it over
  // and sets the lesson back to 1.
  if (order != FTrainee.Order)
    OrderChanged();
  KeepTrainee();
  KeepTestSettings();
  // From here the round works on its own copies, so that choosing another lesson or trainee
  // setting does not alter what is judged and stored.
  FRoundOrder = FTrainee.Order;
  FRoundLesson = FTrainee.Lesson;
  TCourseSettings& settings = FRoundSettings;
  settings = FSettings;
  // The round's signs are put in as an own order, whichever kind the trainee chose, since the
  // trainee's record holds only the signs.
  settings.Order = TCourseOrderKind::Own;
  settings.OwnOrder = FRoundOrder;
  settings.Lesson = FRoundLesson;
  settings.Kind = TLessonTextKind(FTrainee.TextKind);
  settings.CharSpeed = FTrainee.CharSpeed;
  settings.OverallSpeed = FTrainee.OverallSpeed;
  // As with the test's speeds, the spacing follows from the two speeds, and ValidCourseSettings
  // then clamps what came from the trainee's record.
  settings.Farnsworth = FTrainee.OverallSpeed < FTrainee.CharSpeed;
  settings = ValidCourseSettings(settings);
  return true;
}

// Clears what the previous round left. The callers run it only once they have a valid text, so a
// failed start leaves the last result on view.
void TFormCourse::PrepareRound(const std::vector<std::string>& Lines, const TMorseTiming& Timing,
                               bool Test) {
  FRoundIsTest = Test;
  FSentLines = Lines;
  // Tone, volume and band conditions come from the main window when it supplies them, and defaults
  // otherwise; the round's speeds replace theirs.
  FRoundOptions = WithSpeeds(FrameMorseOptions ? FrameMorseOptions() : TMorseOptions(), Timing);
  FRoundOptions.HideText = false;
  // The copy of the previous round is let go, so its shortcuts no longer start a check.
  FCopy = nullptr;
  FResult = TCopyCheckResult();
  FTestResult = TTestResult();
  MemoSent->clear();
  MemoReport->clear();
  ButtonNext->setEnabled(false);
}

// Prepares a lesson and keys the newest sign alone; StartLesson follows as the callback when that
// keying is done.
void TFormCourse::ButtonStartClick() {
  if (!BeginRound())
    return;
  const TSignShares shares = CheckBoxByErrors->isChecked()
                                 ? LessonSharesByErrors(FRoundOrder, FRoundLesson, Samples())
                                 : LessonShares(FRoundOrder, FRoundLesson);
  // Read for each lesson, so that a list the user replaced counts at once.
  const std::vector<std::string> words = FRoundSettings.Kind == TLessonTextKind::Words
                                             ? ReadWordLists(FFiles.WordListFolder)
                                             : std::vector<std::string>();
  const TLessonText text =
      MakeLessonText(FRoundSettings, FRoundOrder, shares, words, std::random_device{}(), FTexts);
  if (!text.Valid()) {
    ModalUI().ErrorBox(this, Application().Title, text.Message);
    return;
  }
  PrepareRound(text.Lines, LessonTiming(FRoundSettings), false);
  const unsigned char newest = NewestSign(FRoundOrder, FRoundLesson);
  // The lines are shared because keying goes on after this method has returned.
  auto introduction =
      std::make_shared<const TRadiogramLines>(IntroductionLines(FRoundOrder, FRoundLesson, FTexts));
  // The phase is set before keying begins, because StartLesson ignores a callback that arrives in
  // another phase. If keying is refused, the window goes back to Idle.
  FPhase = TPhase::Introduction;
  EnableButtons();
  LabelState->setText(Q(Text("Introduction", {SignCaption(newest)})));
  if (!FrameKey || !FrameKey(introduction, FRoundOptions, [this] { StartLesson(); })) {
    FPhase = TPhase::Idle;
    LabelState->clear();
    EnableButtons();
  }
}

// A test brings no new sign: its text is keyed at once.
void TFormCourse::ButtonTestClick() {
  if (!BeginRound())
    return;
  const TLessonText text =
      MakeTestText(FRoundSettings, FRoundOrder, std::random_device{}(), FTexts);
  if (!text.Valid()) {
    ModalUI().ErrorBox(this, Application().Title, text.Message);
    return;
  }
  PrepareRound(text.Lines, TestTiming(FRoundSettings), true);
  // No introduction is keyed here; the phase is set only because StartLesson requires it.
  FPhase = TPhase::Introduction;
  StartLesson();
}

// After the newest sign: the round's text, and the radiogram its copy goes into. A test that
// cannot be keyed does not begin.
void TFormCourse::StartLesson() {
  // Drops a late callback when the round has left the introduction in the meantime.
  if (FPhase != TPhase::Introduction)
    return;
  auto lines = std::make_shared<const TRadiogramLines>(FSentLines);
  FPhase = TPhase::Lesson;
  // The callback moves on only from Lesson: a copy checked while the text was still being keyed
  // has already set Checked, and that must stand.
  const bool keying = FrameKey && FrameKey(lines, FRoundOptions, [this] {
                        if (FPhase == TPhase::Lesson)
                          FPhase = TPhase::Copying;
                        EnableButtons();
                      });
  if (!keying && FRoundIsTest) {
    FPhase = TPhase::Idle;
    LabelState->clear();
    EnableButtons();
    return;
  }
  // A lesson that cannot be keyed still opens its copy, and goes straight to the phase after
  // keying so that it can be checked.
  if (!keying)
    FPhase = TPhase::Copying;
  const std::string lesson = std::to_string(FRoundLesson);
  const std::string caption = Text(FRoundIsTest ? "TestCopyCaption" : "CopyCaption", {lesson});
  // The first sent line is the header, so the copy receives it and the trainee types only the
  // groups.
  AttachCopy(FrameOpenCopy ? FrameOpenCopy(caption, FSentLines.front()) : nullptr);
  // The wall clock gives the date of the attempt and the timer its length, which AttemptOfRound
  // reads at the check.
  FStartedAt = QDateTime::currentSecsSinceEpoch();
  FDuration.start();
  LabelState->setText(Q(Text(FRoundIsTest ? "TestKeying" : "Keying", {lesson, caption})));
  EnableButtons();
}

void TFormCourse::AttachCopy(TFormChild* Copy) {
  FCopy = Copy;
  if (!Copy)
    return;
  // Ctrl+Enter from the copy checks it, as the window's button does.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, Copy);
    // The focus sits in a child of the copy window, such as its memo, so the shortcut has to cover
    // the children as well.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // Copies of earlier rounds may still be open with their shortcuts; only the current round's
    // copy starts a check.
    connect(shortcut, &QShortcut::activated, this, [this, Copy] {
      if (Copy == FCopy)
        ButtonCheckClick();
    });
  }
  // Closing the copy before the check gives the round up: keying is stopped, and nothing is judged
  // or stored. After a check only the buttons are refreshed.
  connect(Copy, &QObject::destroyed, this, [this] {
    if (FPhase == TPhase::Lesson || FPhase == TPhase::Copying) {
      if (FrameStopKeying && FPhase == TPhase::Lesson)
        FrameStopKeying();
      FPhase = TPhase::Idle;
      LabelState->clear();
    }
    EnableButtons();
  });
}

// Collects the record of the round for the store. It needs FResult, and for a test FTestResult as
// well, so it is called after the judgement.
TAttempt TFormCourse::AttemptOfRound() const {
  TAttempt attempt;
  attempt.TraineeId = FTrainee.Id;
  attempt.StartedAt = FStartedAt;
  attempt.Order = FRoundOrder;
  attempt.Lesson = FRoundLesson;
  attempt.CharSpeed = FRoundOptions.CharSpeed;
  // Without Farnsworth spacing the overall speed equals the character speed; the OverallSpeed in
  // the options is then not in use and may hold something else.
  attempt.OverallSpeed =
      FRoundOptions.Farnsworth ? FRoundOptions.OverallSpeed : FRoundOptions.CharSpeed;
  attempt.Band = BandOf(FRoundOptions);
  attempt.SymbolsSent = FResult.SymbolsSent;
  attempt.SymbolsWrong = FResult.SymbolsWrong;
  attempt.SymbolsMissed = FResult.SymbolsMissed;
  attempt.SymbolsExtra = FResult.SymbolsExtra;
  attempt.Accuracy = AttemptOf(FResult).Accuracy();
  attempt.DurationMs = static_cast<int>(FDuration.isValid() ? FDuration.elapsed() : 0);
  for (int code = 0; code < 256; ++code) {
    const TSymbolTally& tally = FResult.Symbols[static_cast<size_t>(code)];
    // Only signs that were sent get an entry, so a sign of the order that did not come up leaves
    // no trace in the statistics.
    if (tally.Sent == 0)
      continue;
    TSignResult sign;
    sign.Sign = static_cast<unsigned char>(code);
    sign.Sent = tally.Sent;
    sign.CopiedRight = tally.Sent - tally.Wrong;
    sign.Missed = tally.Missed;
    sign.TakenFor = tally.TakenFor;
    attempt.Signs.push_back(sign);
  }
  if (FRoundIsTest)
    attempt.Test = TestOutcomeOf(FTestResult);
  return attempt;
}

// Ends the round: it compares the copy with what was sent, marks the faults in it, shows the
// report and the verdict, and then stores the attempt.
void TFormCourse::ButtonCheckClick() {
  if ((FPhase != TPhase::Lesson && FPhase != TPhase::Copying) || !FCopy)
    return;
  // Checking early is allowed and cuts the keying short. The phase is set to Checked afterwards,
  // so it wins over a change made while keying stops.
  if (FPhase == TPhase::Lesson && FrameStopKeying)
    FrameStopKeying();
  FPhase = TPhase::Checked;
  FResult = CheckCopy(FSentLines, MemoLines(FCopy), TCheckOptions());
  ShowCopyMarks(*FCopy, FResult.Marks, ReadMarkWords(FFiles.LanguageFileName));

  // The sent text appears only now; PrepareRound left this box empty so that it could not be read
  // during the round.
  QStringList sent;
  for (const std::string& line : FSentLines)
    sent << Q(OemToAnsi(line));
  MemoSent->setPlainText(sent.join(QChar('\n')));
  const std::string lesson = std::to_string(FRoundLesson);
  QStringList report;
  for (const std::string& line : CopyReportLines(
           FResult, FReportTexts, AnsiToOem(FCopy->Caption()),
           AnsiToOem(Text(FRoundIsTest ? "TestSentName" : "SentName", {lesson})), FDecimalPoint))
    report << Q(OemToAnsi(line));
  MemoReport->setPlainText(report.join(QChar('\n')));

  // The verdict has to come before AttemptOfRound, which reads the test's result from FTestResult.
  if (FRoundIsTest)
    ShowTestResult(lesson);
  else
    ShowLessonResult(lesson);
  EnableButtons();
  // Stored before ShowHowFar, which reads the attempts again and so includes this one.
  StoreResult(AttemptOfRound());
  ShowHowFar();
  if (ButtonNext->isEnabled())
    ButtonNext->setFocus();
}

void TFormCourse::ShowTestResult(const std::string& Lesson) {
  // Judged by the round's own settings, so the limit in force at the start applies.
  FTestResult = JudgeTest(FResult, FRoundSettings);
  LabelState->setText(Q(Text("TestResult", {Lesson, TestResultText(FTestResult, FTexts)})));
}

void TFormCourse::ShowLessonResult(const std::string& Lesson) {
  const TLessonAttempt attempt = AttemptOf(FResult);
  const bool passed = LessonPassed(attempt, FSettings.PassMark);
  // Errors include extra symbols and can outnumber those sent, so the count of right ones stops at
  // 0. With 100 sent and 12 errors the text says 88 of 100.
  std::string state =
      Text("Result", {Lesson, PercentText(attempt.Accuracy(), FDecimalPoint),
                      std::to_string(std::max(0, attempt.SymbolsSent - attempt.Errors)),
                      std::to_string(attempt.SymbolsSent), std::to_string(FSettings.PassMark)});
  const bool last = FRoundLesson >= LessonCount(FRoundOrder);
  state += " " + (!passed ? Text("ResultFailed")
                  : last  ? Text("ResultLast")
                          : Text("ResultPassed", {std::to_string(FRoundLesson + 1)}));
  LabelState->setText(Q(state));
  // The next lesson is offered only if the trainee shown still has the round's order, because
  // ButtonNextClick advances that trainee.
  ButtonNext->setEnabled(passed && !last && FTrainee.Order == FRoundOrder);
}

// A result that cannot be kept is still shown; the message says why it was not kept, and the
// session keeps it for the summary.
void TFormCourse::StoreResult(const TAttempt& Attempt) {
  // LastAttempts and Samples read FUnkept, so a session without a store still shows progress.
  if (!FStore) {
    FUnkept.push_back(Attempt);
    return;
  }
  try {
    FStore->AddAttempt(Attempt);
  } catch (const EStoreError& Error) {
    FUnkept.push_back(Attempt);
    ModalUI().ErrorBox(this, Application().Title,
                       Text("NotStored", {FStoreTexts.Message(Error.Problem())}));
  }
}

void TFormCourse::ButtonNextClick() {
  if (!ButtonNext->isEnabled() || FTrainee.Lesson >= LessonCount(FTrainee.Order))
    return;
  // The change of value already saves the trainee through valueChanged. The later KeepTrainee then
  // finds nothing to save, unless that save failed, in which case it tries again.
  SpinLesson->setValue(FTrainee.Lesson + 1);
  ButtonNext->setEnabled(false);
  KeepTrainee();
  // With the focus on the start button, the keyboard can begin the new lesson at once.
  ButtonStart->setFocus();
}

// One progress window at a time, for the trainee chosen now.
void TFormCourse::ButtonProgressClick() {
  if (!FrameShowProgress || !FStore || FTrainee.Id == 0)
    return;
  // The old window goes first. The new one receives the store by reference, which is why OpenStore
  // also deletes it before replacing the store.
  delete FProgress;
  FProgress = FrameShowProgress(*FStore, FTrainee.Id, FTrainee.Order, FSettings.PassMark);
}
