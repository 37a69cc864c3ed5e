#include "Unit_FormCourse.h"

#include "AnsiText.h"
#include "Application.h"
#include "CodePages.h"
#include "CopyReport.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "LessonText.h"
#include "ModalUI.h"
#include "Placement.h"
#include "Unit_FormCopyCheck.h"
#include "WordLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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
      {"LabelCharSpeed", "Скорость &знаков, зн/мин:"},
      {"LabelOverallSpeed", "О&бщая скорость, зн/мин:"},
      {"LabelPassMark", "Прох&одной балл, %:"},
      {"CheckBoxByErrors", "Доли знаков по о&шибкам"},
      {"ButtonStart", "&Начать урок"},
      {"ButtonCheck", "Пров&ерить"},
      {"ButtonNext", "С&ледующий урок"},
      {"ButtonProgress", "Про&гресс..."},
      {"ButtonClose", "Закрыть"},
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

TFormCourse::TFormCourse(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QString::fromLatin1(Section));
  setModal(false);
  CreateComponents();
  GFormCourse = this;
  // Until the settings file places it, the window keeps to the right of the screen, off the
  // copy radiogram the trainee types into.
  resize(sizeHint().expandedTo(QSize(640, 620)));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(std::max(area.left(), area.right() - width() - 20), area.top() + 40);
  }
  PlacementRead(FormMain()->IniFileName, this, Section);
  const TIniFile ini(FormMain()->IniFileName);
  CourseSettingsRead(ini, SettingsSection, FSettings);
  FSettings = ValidCourseSettings(FSettings);
  InitLanguage(FormMain()->LanguageFileName);
  SpinPassMark->setValue(FSettings.PassMark);
}

TFormCourse::~TFormCourse() {
  if (GFormCourse == this)
    GFormCourse = nullptr;
}

void TFormCourse::CreateComponents() {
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
  SpinLesson = spin(1, 1);
  LabelLesson = label(SpinLesson);
  LabelLessonSigns = new QLabel(this);
  SpinCharSpeed = spin(MinMorseSpeed, MaxMorseSpeed);
  LabelCharSpeed = label(SpinCharSpeed);
  SpinOverallSpeed = spin(MinMorseSpeed, MaxMorseSpeed);
  LabelOverallSpeed = label(SpinOverallSpeed);
  SpinPassMark = spin(MinPassMark, MaxPassMark);
  LabelPassMark = label(SpinPassMark);
  CheckBoxByErrors = new QCheckBox(this);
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
  grid->addWidget(LabelCharSpeed, 5, 0);
  grid->addWidget(SpinCharSpeed, 5, 1);
  grid->addWidget(LabelOverallSpeed, 6, 0);
  grid->addWidget(SpinOverallSpeed, 6, 1);
  grid->addWidget(LabelPassMark, 7, 0);
  grid->addWidget(SpinPassMark, 7, 1);
  grid->addWidget(CheckBoxByErrors, 7, 2, 1, 2);
  grid->setColumnStretch(1, 1);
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
  layout->addLayout(grid);
  layout->addLayout(round);
  layout->addWidget(LabelState);
  layout->addWidget(LabelHowFar);
  layout->addLayout(sides, 1);
  layout->addLayout(close);

  QWidget* order[] = {ComboBoxTrainee,  EditName,     ButtonAdd,        ButtonRename,
                      ComboBoxOrder,    EditOwnOrder, SpinLesson,       SpinCharSpeed,
                      SpinOverallSpeed, SpinPassMark, CheckBoxByErrors, ButtonStart,
                      ButtonCheck,      ButtonNext,   ButtonProgress,   MemoSent,
                      MemoReport,       ButtonClose};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);

  connect(ComboBoxTrainee, qOverload<int>(&QComboBox::activated), this, [this](int Index) {
    if (Index >= 0 && Index < static_cast<int>(FTrainees.size())) {
      FTrainee = FTrainees[static_cast<size_t>(Index)];
      ShowTrainee();
    }
  });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { ButtonAddClick(); });
  connect(ButtonRename, &QPushButton::clicked, this, [this] { ButtonRenameClick(); });
  connect(ComboBoxOrder, qOverload<int>(&QComboBox::activated), this, [this] { OrderChanged(); });
  connect(EditOwnOrder, &QLineEdit::editingFinished, this, [this] {
    if (!FFilling && EditOwnOrder->isModified()) {
      EditOwnOrder->setModified(false);
      OrderChanged();
    }
  });
  for (QSpinBox* box : {SpinLesson, SpinCharSpeed, SpinOverallSpeed})
    connect(box, &QSpinBox::editingFinished, this, [this] {
      if (!FFilling)
        KeepTrainee();
    });
  connect(SpinLesson, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
    if (!FFilling)
      KeepTrainee();
  });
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

void TFormCourse::InitLanguage(const std::string& FileName) {
  const TIniFile language(FileName);
  for (const auto& [key, utf8] : WindowTextDefaults())
    FWindowTexts[key] = language.ReadString(Section, key, AnsiText(utf8));
  FTexts = ReadCourseTexts(FileName);
  FStoreTexts.Read(FileName);
  setWindowTitle(Q(Text("Caption")));
  const std::pair<QWidget*, const char*> captions[] = {{LabelTrainee, "LabelTrainee"},
                                                       {LabelName, "LabelName"},
                                                       {ButtonAdd, "ButtonAdd"},
                                                       {ButtonRename, "ButtonRename"},
                                                       {LabelOrder, "LabelOrder"},
                                                       {LabelOwnOrder, "LabelOwnOrder"},
                                                       {LabelLesson, "LabelLesson"},
                                                       {LabelCharSpeed, "LabelCharSpeed"},
                                                       {LabelOverallSpeed, "LabelOverallSpeed"},
                                                       {LabelPassMark, "LabelPassMark"},
                                                       {CheckBoxByErrors, "CheckBoxByErrors"},
                                                       {ButtonStart, "ButtonStart"},
                                                       {ButtonCheck, "ButtonCheck"},
                                                       {ButtonNext, "ButtonNext"},
                                                       {ButtonProgress, "ButtonProgress"},
                                                       {ButtonClose, "ButtonClose"},
                                                       {LabelSent, "LabelSent"}};
  for (const auto& [widget, key] : captions) {
    const QString text = Q(Text(key));
    if (auto* caption = qobject_cast<QLabel*>(widget)) {
      caption->setText(text);
      if (caption->buddy())
        caption->buddy()->setAccessibleName(AccessibleOf(Text(key)));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      button->setText(text);
      button->setAccessibleName(AccessibleOf(Text(key)));
    }
  }
  MemoReport->setAccessibleName(AccessibleOf(Text("MemoReport")));
  FFilling = true;
  const int order = ComboBoxOrder->currentIndex();
  ComboBoxOrder->clear();
  for (const char* key : {"OrderLatin", "OrderLatin2", "OrderRussian", "OrderOwn"})
    ComboBoxOrder->addItem(Q(CourseText(FTexts, key)));
  ComboBoxOrder->setCurrentIndex(std::max(order, 0));
  FFilling = false;
  ShowTrainee();
}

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

void TFormCourse::FormDestroy() {
  Application().Run(
      [this] {
        PlacementWrite(FormMain()->IniFileName, this, Section);
        TIniFile ini(FormMain()->IniFileName);
        CourseSettingsWrite(ini, SettingsSection, FSettings);
        ini.UpdateFile();
      },
      this);
}

void TFormCourse::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!FStoreOpened && !StoreFileName.empty())
    OpenStore(StoreFileName);
}

void TFormCourse::OpenStore(const std::string& FileName) {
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
  if (FTrainees.empty()) {
    TTrainee trainee;
    trainee.Name = LoginName().empty() ? Text("DefaultTrainee") : LoginName();
    trainee.Order = BuiltInOrder(FSettings.Order == TCourseOrderKind::Own ? TCourseOrderKind::Latin
                                                                          : FSettings.Order);
    trainee.CharSpeed = FSettings.CharSpeed;
    trainee.OverallSpeed = FSettings.OverallSpeed;
    try {
      if (FStore)
        trainee = FStore->AddTrainee(trainee);
    } catch (const EStoreError& Error) {
      ModalUI().ErrorBox(this, Application().Title, FStoreTexts.Message(Error.Problem()));
    }
    FTrainees.push_back(trainee);
  }
  FTrainee = FTrainees.front();
  FillTrainees(FTrainee.Id);
  ShowTrainee();
  EnableButtons();
}

void TFormCourse::FillTrainees(TRecordId Select) {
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
        TTrainee trainee = FTrainee;
        trainee.Id = 0;
        trainee.Name = QStringToAnsi(EditName->text().trimmed());
        trainee.Lesson = 1;
        trainee = FStore->AddTrainee(trainee);
        FTrainees = FStore->Trainees();
        FTrainee = trainee;
        FillTrainees(trainee.Id);
        EditName->clear();
        ShowTrainee();
      },
      this);
}

void TFormCourse::ButtonRenameClick() {
  Application().Run(
      [this] {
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

void TFormCourse::ShowTrainee() {
  FKept = FTrainee;
  FFilling = true;
  int kind = 3;
  for (int i = 0; i < 3; ++i)
    if (FTrainee.Order == BuiltInOrder(BuiltInKinds[i]))
      kind = i;
  ComboBoxOrder->setCurrentIndex(kind);
  EditOwnOrder->setEnabled(kind == 3);
  LabelOwnOrder->setEnabled(kind == 3);
  if (kind == 3)
    EditOwnOrder->setText(Q(OemToAnsi(SignsCaption(FTrainee.Order))).remove(QChar(' ')));
  const int lessons = std::max(1, LessonCount(FTrainee.Order));
  SpinLesson->setRange(1, lessons);
  SpinLesson->setValue(std::clamp(FTrainee.Lesson, 1, lessons));
  SpinCharSpeed->setValue(FTrainee.CharSpeed);
  SpinOverallSpeed->setValue(FTrainee.OverallSpeed);
  FFilling = false;
  int attempts = 0;
  if (FStore && FTrainee.Id != 0)
    Application().Run(
        [&] { attempts = static_cast<int>(FStore->AccuracyHistory(FTrainee.Id).size()); }, this);
  CheckBoxByErrors->setChecked(SharesByErrorsByDefault(attempts));
  ShowHowFar();
}

// The signs are OEM bytes; the window shows them in the ANSI code page.
bool TFormCourse::ChosenOrder(std::string& Order) {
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

void TFormCourse::OrderChanged() {
  const bool own = ComboBoxOrder->currentIndex() == 3;
  EditOwnOrder->setEnabled(own);
  LabelOwnOrder->setEnabled(own);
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
  FTrainee.OverallSpeed = std::min(SpinOverallSpeed->value(), FTrainee.CharSpeed);
  for (TTrainee& trainee : FTrainees)
    if (trainee.Id == FTrainee.Id)
      trainee = FTrainee;
  const bool changed = FTrainee.Order != FKept.Order || FTrainee.Lesson != FKept.Lesson ||
                       FTrainee.CharSpeed != FKept.CharSpeed ||
                       FTrainee.OverallSpeed != FKept.OverallSpeed;
  if (FStore && FTrainee.Id != 0 && changed &&
      Application().Run([this] { FStore->SaveCourseState(FTrainee); }, this))
    FKept = FTrainee;
  ShowHowFar();
}

TSignSamples TFormCourse::Samples() {
  TSignSamples samples;
  if (FStore && FTrainee.Id != 0) {
    try {
      for (const TSignErrorRate& rate : FStore->SignErrorRates(FTrainee.Id, SampleWindow)) {
        const int wrong = static_cast<int>(std::lround(rate.ErrorRate * rate.Samples));
        std::vector<bool>& sign = samples[rate.Sign];
        sign.assign(static_cast<size_t>(rate.Samples - wrong), true);
        sign.insert(sign.end(), static_cast<size_t>(wrong), false);
      }
      return samples;
    } catch (const EStoreError&) {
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
  std::vector<TAttempt> attempts = FUnkept;
  if (FStore && FTrainee.Id != 0) {
    try {
      const std::vector<TAccuracyPoint> history = FStore->AccuracyHistory(FTrainee.Id);
      std::vector<TAttempt> kept;
      for (auto point = history.rbegin(); point != history.rend() && kept.size() < 3; ++point) {
        if (point->Test)
          continue;
        TAttempt attempt = FStore->Attempt(point->AttemptId);
        if (attempt.Order == FTrainee.Order && attempt.Lesson == FTrainee.Lesson)
          kept.insert(kept.begin(), attempt);
      }
      attempts.insert(attempts.begin(), kept.begin(), kept.end());
    } catch (const EStoreError&) {
    }
  }
  std::vector<TLessonAttempt> last;
  for (const TAttempt& attempt : attempts)
    if (attempt.TraineeId == FTrainee.Id && attempt.Order == FTrainee.Order &&
        attempt.Lesson == FTrainee.Lesson)
      last.push_back(LessonAttemptOf(attempt));
  return last;
}

void TFormCourse::ShowHowFar() {
  if (FFilling || FTrainee.Order.empty())
    return;
  LabelLessonSigns->setText(
      Q(Text("LessonSigns", {SignsCaption(LessonSigns(FTrainee.Order, FTrainee.Lesson))})));
  const THowFar howFar =
      HowFar(LastAttempts(), FSettings.PassMark, FTrainee.Order, FTrainee.Lesson, Samples());
  LabelHowFar->setText(Q(HowFarText(howFar, FTexts)));
}

void TFormCourse::EnableButtons() {
  const bool keying = FPhase == TPhase::Introduction || FPhase == TPhase::Lesson;
  for (QWidget* control : std::initializer_list<QWidget*>{
           ComboBoxTrainee, EditName, ButtonAdd, ButtonRename, ComboBoxOrder, EditOwnOrder,
           SpinLesson, SpinCharSpeed, SpinOverallSpeed})
    control->setEnabled(FPhase == TPhase::Idle || FPhase == TPhase::Checked);
  if (FPhase == TPhase::Idle || FPhase == TPhase::Checked)
    EditOwnOrder->setEnabled(ComboBoxOrder->currentIndex() == 3);
  ButtonAdd->setEnabled(ButtonAdd->isEnabled() && FStore);
  ButtonRename->setEnabled(ButtonRename->isEnabled() && FStore);
  ButtonStart->setEnabled(!keying && FPhase != TPhase::Copying);
  ButtonProgress->setEnabled(FrameShowProgress && FStore && FTrainee.Id != 0);
  ButtonCheck->setEnabled((FPhase == TPhase::Lesson || FPhase == TPhase::Copying) && FCopy);
}

void TFormCourse::ButtonStartClick() {
  if (FPhase == TPhase::Introduction || FPhase == TPhase::Lesson || FPhase == TPhase::Copying)
    return;
  std::string order;
  if (!ChosenOrder(order))
    return;
  if (order != FTrainee.Order)
    OrderChanged();
  KeepTrainee();
  FRoundOrder = FTrainee.Order;
  FRoundLesson = FTrainee.Lesson;
  TCourseSettings settings = FSettings;
  settings.Order = TCourseOrderKind::Own;
  settings.OwnOrder = FRoundOrder;
  settings.Lesson = FRoundLesson;
  settings.Kind = TLessonTextKind::Groups;
  settings.CharSpeed = FTrainee.CharSpeed;
  settings.OverallSpeed = FTrainee.OverallSpeed;
  settings.Farnsworth = FTrainee.OverallSpeed < FTrainee.CharSpeed;
  settings = ValidCourseSettings(settings);
  const TSignShares shares = CheckBoxByErrors->isChecked()
                                 ? LessonSharesByErrors(FRoundOrder, FRoundLesson, Samples())
                                 : LessonShares(FRoundOrder, FRoundLesson);
  const TLessonText text =
      MakeLessonText(settings, FRoundOrder, shares, {}, std::random_device{}(), FTexts);
  if (!text.Valid()) {
    ModalUI().ErrorBox(this, Application().Title, text.Message);
    return;
  }
  FSentLines = text.Lines;
  FRoundOptions =
      WithSpeeds(FrameMorseOptions ? FrameMorseOptions() : TMorseOptions(), LessonTiming(settings));
  FRoundOptions.HideText = false;
  FCopy = nullptr;
  FResult = TCopyCheckResult();
  MemoSent->clear();
  MemoReport->clear();
  ButtonNext->setEnabled(false);
  const unsigned char newest = NewestSign(FRoundOrder, FRoundLesson);
  auto introduction =
      std::make_shared<const TRadiogramLines>(IntroductionLines(FRoundOrder, FRoundLesson, FTexts));
  FPhase = TPhase::Introduction;
  EnableButtons();
  LabelState->setText(Q(Text("Introduction", {SignCaption(newest)})));
  if (!FrameKey || !FrameKey(introduction, FRoundOptions, [this] { StartLesson(); })) {
    FPhase = TPhase::Idle;
    LabelState->clear();
    EnableButtons();
  }
}

// After the newest sign: the lesson, and the radiogram its copy goes into.
void TFormCourse::StartLesson() {
  if (FPhase != TPhase::Introduction)
    return;
  FPhase = TPhase::Lesson;
  const std::string lesson = std::to_string(FRoundLesson);
  AttachCopy(FrameOpenCopy ? FrameOpenCopy(Text("CopyCaption", {lesson}), FSentLines.front())
                           : nullptr);
  FStartedAt = QDateTime::currentSecsSinceEpoch();
  FDuration.start();
  LabelState->setText(Q(Text("Keying", {lesson, Text("CopyCaption", {lesson})})));
  EnableButtons();
  auto lines = std::make_shared<const TRadiogramLines>(FSentLines);
  if (!FrameKey(lines, FRoundOptions, [this] {
        if (FPhase == TPhase::Lesson)
          FPhase = TPhase::Copying;
        EnableButtons();
      })) {
    FPhase = TPhase::Copying;
    EnableButtons();
  }
}

void TFormCourse::AttachCopy(TFormChild* Copy) {
  FCopy = Copy;
  if (!Copy)
    return;
  // Ctrl+Enter from the copy checks it, as the window's button does.
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* shortcut = new QShortcut(keys, Copy);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, Copy] {
      if (Copy == FCopy)
        ButtonCheckClick();
    });
  }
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

TAttempt TFormCourse::AttemptOfRound() const {
  TAttempt attempt;
  attempt.TraineeId = FTrainee.Id;
  attempt.StartedAt = FStartedAt;
  attempt.Order = FRoundOrder;
  attempt.Lesson = FRoundLesson;
  attempt.CharSpeed = FRoundOptions.CharSpeed;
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
  return attempt;
}

void TFormCourse::ButtonCheckClick() {
  if ((FPhase != TPhase::Lesson && FPhase != TPhase::Copying) || !FCopy)
    return;
  if (FPhase == TPhase::Lesson && FrameStopKeying)
    FrameStopKeying();
  FPhase = TPhase::Checked;
  FResult = CheckCopy(FSentLines, MemoLines(FCopy), TCheckOptions());
  ShowCopyMarks(*FCopy, FResult.Marks, ReadMarkWords(FormMain()->LanguageFileName));

  QStringList sent;
  for (const std::string& line : FSentLines)
    sent << Q(OemToAnsi(line));
  MemoSent->setPlainText(sent.join(QChar('\n')));
  const std::string lesson = std::to_string(FRoundLesson);
  QStringList report;
  for (const std::string& line :
       CopyReportLines(FResult, DefaultCopyReportTexts(), AnsiToOem(FCopy->Caption()),
                       AnsiToOem(Text("SentName", {lesson}))))
    report << Q(OemToAnsi(line));
  MemoReport->setPlainText(report.join(QChar('\n')));

  const TLessonAttempt attempt = AttemptOf(FResult);
  const bool passed = LessonPassed(attempt, FSettings.PassMark);
  std::string state =
      Text("Result", {lesson, PercentText(attempt.Accuracy()),
                      std::to_string(std::max(0, attempt.SymbolsSent - attempt.Errors)),
                      std::to_string(attempt.SymbolsSent), std::to_string(FSettings.PassMark)});
  const bool last = FRoundLesson >= LessonCount(FRoundOrder);
  state += " " + (!passed ? Text("ResultFailed")
                  : last  ? Text("ResultLast")
                          : Text("ResultPassed", {std::to_string(FRoundLesson + 1)}));
  LabelState->setText(Q(state));
  ButtonNext->setEnabled(passed && !last && FTrainee.Order == FRoundOrder);
  EnableButtons();
  StoreResult(AttemptOfRound());
  ShowHowFar();
  if (ButtonNext->isEnabled())
    ButtonNext->setFocus();
}

// A result that cannot be kept is still shown; the message says why it was not kept, and the
// session keeps it for the summary.
void TFormCourse::StoreResult(const TAttempt& Attempt) {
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
  SpinLesson->setValue(FTrainee.Lesson + 1);
  ButtonNext->setEnabled(false);
  KeepTrainee();
  ButtonStart->setFocus();
}

// One progress window at a time, for the trainee chosen now.
void TFormCourse::ButtonProgressClick() {
  if (!FrameShowProgress || !FStore || FTrainee.Id == 0)
    return;
  delete FProgress;
  FProgress = FrameShowProgress(*FStore, FTrainee.Id, FTrainee.Order, FSettings.PassMark);
}
