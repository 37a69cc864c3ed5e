// The course window in the frame, with a real database file: a round keys the newest sign, then
// the lesson (groups, words or callsigns) unseen into a copy radiogram; the check stores the
// round's figures, or shows them and says why they were not stored; a pass offers the next
// lesson; a test round is judged by its rule and stored as a test; the speeds read in either
// unit; the trainee's own order is refused for its faults; the progress window opens for the
// trainee.
#include "AnsiText.h"
#include "CodePages.h"
#include "IniFile.h"
#include "Unit_DialogMorse.h"
#include "Unit_FormCourse.h"
#include "Unit_FormProgress.h"
#include "UnwritableFolder.h"
#include "app/FrameTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// No sound server answers in this program: the frame's keying can only refuse.
const bool NoSoundServer = [] {
  qputenv("PULSE_SERVER", "unix:/nonexistent/tumbel-test/native");
  return true;
}();

std::string Ansi(const QString& Text) {
  return QStringToAnsi(Text);
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines)
    text += line + "\n";
  return text;
}

class FormCourseTest : public TFrameTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(NoSoundServer);
    TFrameTest::SetUp();
    Frame->show();
    Course = std::make_unique<TFormCourse>(TFormCourseFiles{
        Frame->IniFileName, Frame->LanguageFileName, Ansi(Dir.filePath("course"))});
    Frame->AttachFormCourse(Course.get());
    // What the frame would key, and its end told when the test says, as the player tells it.
    Course->FrameKey = [this](std::shared_ptr<const TRadiogramLines> Lines,
                              const TMorseOptions& Options, std::function<void()> OnFinished) {
      Keyed.push_back(*Lines);
      KeyedOptions.push_back(Options);
      Pending = std::move(OnFinished);
      return true;
    };
    Course->FrameStopKeying = [this] { EndKeying(); };
  }
  void TearDown() override {
    Course.reset();
    TFrameTest::TearDown();
  }
  std::string DbFile() const { return Ansi(Dir.filePath("Tumbel2.sqlite")); }
  void EndKeying() {
    if (auto done = std::exchange(Pending, nullptr))
      done();
  }
  // Starts a round and keys it to its end: the newest sign, then the lesson.
  void StartRound() {
    Course->ButtonStart->click();
    ASSERT_EQ(Course->Phase(), TFormCourse::TPhase::Introduction);
    EndKeying();
    ASSERT_EQ(Course->Phase(), TFormCourse::TPhase::Lesson);
    ASSERT_NE(Course->Copy(), nullptr);
    EndKeying();
  }
  // The sent groups as the trainee's copy, after the copy's own header line; Change alters
  // the groups' text first.
  void TypeCopy(const std::function<void(std::string&)>& Change = {}) {
    std::vector<std::string> lines = Course->SentLines();
    std::string groups = Joined({lines.begin() + 1, lines.end()});
    if (Change)
      Change(groups);
    Course->Copy()->Memo->Lines()->SetText(lines.front() + "\n" + groups);
  }
  // As the trainee picks from the list.
  static void Choose(QComboBox* Box, int Index) {
    Box->setCurrentIndex(Index);
    emit Box->activated(Index);
  }
  void WriteFile(const QString& Name, const std::string& Bytes) {
    QFile file(Dir.filePath(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }
  TAttempt LastAttempt() {
    const auto history = Course->Store()->AccuracyHistory(Course->Trainee().Id);
    return history.empty() ? TAttempt() : Course->Store()->Attempt(history.back().AttemptId);
  }
  int Errors() const {
    return static_cast<int>(std::count_if(UI.Calls.begin(), UI.Calls.end(),
                                          [](const auto& Call) { return Call.Kind == "error"; }));
  }
  std::string LastError() const {
    for (auto call = UI.Calls.rbegin(); call != UI.Calls.rend(); ++call)
      if (call->Kind == "error")
        return call->Text;
    return std::string();
  }

  std::unique_ptr<TFormCourse> Course;
  std::vector<TRadiogramLines> Keyed;
  std::vector<TMorseOptions> KeyedOptions;
  std::function<void()> Pending;
};

// The first group's first sign turned into another sign of lesson 1 (K M).
void OneSignWrong(std::string& Groups) {
  const size_t first = Groups.find_first_of("KM");
  Groups[first] = Groups[first] == 'K' ? 'M' : 'K';
}

// The first sign of every Every-th group turned into the other sign of lesson 1, Count times at
// most: one wrong symbol in each such group.
void GroupsWrong(std::string& Groups, int Count, int Every = 1) {
  int group = 0;
  for (size_t i = 0; i < Groups.size() && Count > 0; ++i) {
    const bool starts = Groups[i] != ' ' && Groups[i] != '\n' &&
                        (i == 0 || Groups[i - 1] == ' ' || Groups[i - 1] == '\n');
    if (starts && group++ % Every == 0) {
      Groups[i] = Groups[i] == 'K' ? 'M' : 'K';
      --Count;
    }
  }
}

// The groups of a sent text, after its header.
std::vector<std::string> SentGroups(const std::vector<std::string>& Lines) {
  std::vector<std::string> groups;
  for (size_t i = 1; i < Lines.size(); ++i) {
    std::istringstream row(Lines[i]);
    for (std::string group; row >> group;)
      groups.push_back(group);
  }
  return groups;
}

TEST_F(FormCourseTest, ARoundKeysTheNewestSignThenTheUnseenLessonAndStoresItsFigures) {
  Course->OpenStore(DbFile());
  ASSERT_NE(Course->Store(), nullptr);
  const TTrainee trainee = Course->Trainee();
  EXPECT_FALSE(trainee.Name.empty());
  Course->SpinCharSpeed->setValue(120);
  Course->SpinOverallSpeed->setValue(80);
  emit Course->SpinCharSpeed->editingFinished();

  Course->ButtonStart->click();
  ASSERT_EQ(Keyed.size(), 1u);
  // Lesson 1 of the Koch order brings in M: keyed alone five times, its name in the window.
  EXPECT_EQ(Keyed[0].back(), "M M M M M");
  EXPECT_THAT(Ansi(Course->LabelState->text()), HasSubstr("M"));
  EXPECT_EQ(Course->Copy(), nullptr);

  EndKeying();
  ASSERT_EQ(Keyed.size(), 2u);
  EXPECT_EQ(Keyed[1], Course->SentLines());
  TFormChild* copy = Course->Copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_THAT(copy->Caption(), HasSubstr(AnsiText("урок 1")));
  // The sent groups are in no window before the check.
  const std::string groups = Course->SentLines()[1];
  for (TFormChild* child : Frame->Children())
    EXPECT_THAT(child->Memo->Lines()->GetText(), Not(HasSubstr(groups)));
  EXPECT_TRUE(Course->MemoSent->toPlainText().isEmpty());

  EndKeying();
  TypeCopy(OneSignWrong);
  Course->ButtonCheck->click();
  ASSERT_EQ(Course->Phase(), TFormCourse::TPhase::Checked);
  EXPECT_EQ(Errors(), 0) << LastError();
  EXPECT_THAT(Ansi(Course->MemoSent->toPlainText()), HasSubstr(OemToAnsi(groups)));
  EXPECT_EQ(copy->SymbolMarks().size(), 1u);

  const auto history = Course->Store()->AccuracyHistory(trainee.Id);
  ASSERT_EQ(history.size(), 1u);
  const TAttempt attempt = Course->Store()->Attempt(history[0].AttemptId);
  const TCopyCheckResult& result = Course->Result();
  EXPECT_EQ(attempt.Order, trainee.Order);
  EXPECT_EQ(attempt.Lesson, 1);
  EXPECT_EQ(attempt.CharSpeed, 120);
  EXPECT_EQ(attempt.OverallSpeed, 80);
  EXPECT_GT(attempt.StartedAt, 0);
  EXPECT_EQ(attempt.SymbolsSent, result.SymbolsSent);
  EXPECT_GT(attempt.SymbolsSent, 10);
  EXPECT_EQ(attempt.SymbolsWrong, 1);
  EXPECT_EQ(attempt.SymbolsMissed, 0);
  EXPECT_DOUBLE_EQ(attempt.Accuracy, 100.0 * (attempt.SymbolsSent - 1) / attempt.SymbolsSent);
  int sent = 0, right = 0, takenFor = 0;
  for (const TSignResult& sign : attempt.Signs) {
    EXPECT_TRUE(sign.Sign == 'K' || sign.Sign == 'M') << sign.Sign;
    sent += sign.Sent;
    right += sign.CopiedRight;
    for (const auto& [other, count] : sign.TakenFor)
      takenFor += count;
  }
  EXPECT_EQ(sent, attempt.SymbolsSent);
  EXPECT_EQ(right, attempt.SymbolsSent - 1);
  EXPECT_EQ(takenFor, 1);
}

TEST_F(FormCourseTest, APassOffersTheNextLessonAndAFailDoesNot) {
  Course->OpenStore(DbFile());
  const TRecordId id = Course->Trainee().Id;
  StartRound();
  TypeCopy([](std::string& Groups) { Groups.clear(); });
  Course->ButtonCheck->click();
  EXPECT_FALSE(Course->ButtonNext->isEnabled());
  EXPECT_THAT(Ansi(Course->LabelHowFar->text()), HasSubstr(AnsiText("не хватает")));

  StartRound();
  TypeCopy();
  Course->ButtonCheck->click();
  ASSERT_TRUE(Course->ButtonNext->isEnabled());
  EXPECT_THAT(Ansi(Course->LabelState->text()), HasSubstr(AnsiText("уроку 2")));
  Course->ButtonNext->click();
  EXPECT_EQ(Course->SpinLesson->value(), 2);
  EXPECT_EQ(Course->Store()->Trainee(id).Lesson, 2);
  EXPECT_EQ(Errors(), 0) << LastError();
}

TEST_F(FormCourseTest, CtrlEnterInTheCopyChecksIt) {
  Course->OpenStore(DbFile());
  StartRound();
  TypeCopy();
  TFormChild* copy = Course->Copy();
  QApplication::setActiveWindow(Frame.get());
  copy->Memo->setFocus();
  QTest::keyClick(copy->Memo, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(Course->Phase(), TFormCourse::TPhase::Checked);
  EXPECT_EQ(Course->Store()->AccuracyHistory(Course->Trainee().Id).size(), 1u);
}

TEST_F(FormCourseTest, AStoreThatCannotBeWrittenStillShowsTheResultAndSaysWhy) {
  Course->OpenStore(DbFile());
  const TRecordId id = Course->Trainee().Id;
  const TUnwritableFile locked(Dir.filePath("Tumbel2.sqlite"));
  ASSERT_TRUE(locked.Active());
  Course->OpenStore(DbFile());
  ASSERT_EQ(Course->Trainee().Id, id);
  StartRound();
  TypeCopy(OneSignWrong);
  const std::string copied = Course->Copy()->Memo->Lines()->GetText();
  Course->ButtonCheck->click();

  ASSERT_EQ(Errors(), 1) << LastError() << " / " << UI.Calls.front().Text;
  EXPECT_THAT(LastError(), HasSubstr(AnsiText("не сохранён")));
  EXPECT_THAT(LastError(), HasSubstr(TStoreTexts().Text("ReasonReadOnly")));
  EXPECT_THAT(Ansi(Course->LabelState->text()), HasSubstr(AnsiText("Урок 1")));
  EXPECT_FALSE(Course->MemoSent->toPlainText().isEmpty());
  ASSERT_NE(Course->Copy(), nullptr);
  EXPECT_EQ(Course->Copy()->Memo->Lines()->GetText(), copied);
  // The session still counts the round it could not keep.
  EXPECT_THAT(Ansi(Course->LabelHowFar->text()), Not(HasSubstr(AnsiText("ещё не было"))));
  EXPECT_EQ(Course->Store()->AccuracyHistory(id).size(), 0u);
}

TEST_F(FormCourseTest, SharesByErrorsAreOnByDefaultFromTheThirdAttempt) {
  Course->OpenStore(DbFile());
  for (int round = 0; round < 3; ++round) {
    Course->OpenStore(DbFile());
    EXPECT_FALSE(Course->CheckBoxByErrors->isChecked()) << round;
    StartRound();
    TypeCopy();
    Course->ButtonCheck->click();
  }
  Course->OpenStore(DbFile());
  EXPECT_TRUE(Course->CheckBoxByErrors->isChecked());
}

TEST_F(FormCourseTest, TheTraineesOwnOrderIsRefusedForItsFaults) {
  Course->OpenStore(DbFile());
  Course->ComboBoxOrder->setCurrentIndex(3);
  const struct {
    const char* Line;
    const char* Message; // the start of the refusal, empty for a valid order
  } cases[] = {
      {"K M K", "Знак «K» встречается"},
      {"K", "В порядке должно быть не меньше двух"},
      {"K # M", "Для знака «#» нет кода"},
      {"k r m", ""},
  };
  for (const auto& c : cases) {
    UI.Calls.clear();
    Keyed.clear();
    Course->EditOwnOrder->setText(QString::fromUtf8(c.Line));
    Course->ButtonStart->click();
    if (*c.Message) {
      EXPECT_THAT(LastError(), HasSubstr(AnsiText(c.Message))) << c.Line;
      EXPECT_TRUE(Keyed.empty()) << c.Line;
    } else {
      EXPECT_EQ(Errors(), 0) << LastError();
      ASSERT_EQ(Keyed.size(), 1u);
      EXPECT_EQ(Keyed[0].back(), "R R R R R");
      EXPECT_EQ(Course->Store()->Trainee(Course->Trainee().Id).Order, "KRM");
    }
  }
}

TEST_F(FormCourseTest, TraineesAreAddedAndRenamedEachWithTheirOwnLesson) {
  Course->OpenStore(DbFile());
  const TRecordId first = Course->Trainee().Id;
  Course->SpinLesson->setValue(3);
  Course->EditName->setText(QString::fromUtf8("Пётр"));
  Course->ButtonAdd->click();
  const TRecordId second = Course->Trainee().Id;
  ASSERT_NE(second, first);
  EXPECT_EQ(Course->SpinLesson->value(), 1);
  Course->EditName->setText(QString::fromUtf8("Пётр И."));
  Course->ButtonRename->click();
  EXPECT_EQ(Course->Store()->Trainee(second).Name, AnsiText("Пётр И."));
  EXPECT_EQ(Course->Store()->Trainee(first).Lesson, 3);
  Course->EditName->setText(QString::fromUtf8("Пётр И."));
  Course->ButtonAdd->click();
  EXPECT_THAT(LastError(), HasSubstr(AnsiText("Пётр И.")));
  EXPECT_EQ(Course->ComboBoxTrainee->count(), 2);
}

// A program folder that cannot be written must not stop a start that never asks for the course.
TEST_F(FormCourseTest, TheDatabaseIsOpenedWhenTheWindowFirstShows) {
  Course->StoreFileName = DbFile();
  QApplication::processEvents();
  EXPECT_FALSE(QFileInfo::exists(Dir.filePath("Tumbel2.sqlite")));
  Frame->ServiceCourse->Execute();
  ASSERT_NE(Course->Store(), nullptr);
  EXPECT_TRUE(QFileInfo::exists(Dir.filePath("Tumbel2.sqlite")));
  EXPECT_EQ(Errors(), 0) << LastError();
}

TEST_F(FormCourseTest, ProgressOpensTheTraineesProgressWindowWhichGoesWithTheStore) {
  Course->OpenStore(DbFile());
  StartRound();
  TypeCopy();
  Course->ButtonCheck->click();
  ASSERT_TRUE(Course->ButtonProgress->isEnabled());
  Course->ButtonProgress->click();
  QPointer<TFormProgress> progress = Course->findChild<TFormProgress*>();
  ASSERT_TRUE(progress);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_THAT(Ansi(progress->windowTitle()), HasSubstr(Course->Trainee().Name));
  Course->OpenStore(DbFile());
  EXPECT_FALSE(progress);
}

TEST_F(FormCourseTest, WithoutSoundTheFrameSaysSoAndNoRoundBegins) {
  Frame->AttachFormCourse(Course.get());
  Course->OpenStore(DbFile());
  Course->ButtonStart->click();
  EXPECT_EQ(Course->Phase(), TFormCourse::TPhase::Idle);
  EXPECT_EQ(LastError(), Frame->TransmissionText("NoAudio"));
  EXPECT_TRUE(Frame->Children().empty());
}

// Words come from the lists of the folder the window is given, only those the lesson's signs
// make; callsigns are a prefix, a digit and a suffix of the lesson's signs; the copy check counts
// each as a group, and the trainee keeps the kind chosen.
TEST_F(FormCourseTest, EachKindOfLessonIsMadeOfTheLessonsSignsAndKeptForTheTrainee) {
  ASSERT_TRUE(QDir(Dir.path()).mkpath("course"));
  WriteFile("course/mine.txt", "; the trainee's own list\nMARS roof\nHELLO ZOO\n");
  Course->OpenStore(DbFile());
  const TRecordId id = Course->Trainee().Id;
  const std::string order = Course->Trainee().Order;
  enum { Groups, Words, Callsigns };
  const struct {
    int Kind;
    int Lesson; // Koch order: lesson 17 holds K .. F and the digit 0
    const char* Refusal;
  } cases[] = {
      {Groups, 17, ""},
      {Words, 17, ""},
      {Callsigns, 17, ""},
      {Words, 1, "не складывается ни одно слово"},
      {Callsigns, 1, "хотя бы одна буква и одна цифра"},
  };
  const QRegularExpression callsign("^[A-Z.]{1,2}0[A-Z.]{1,3}$");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Kind) + " in lesson " + std::to_string(c.Lesson));
    UI.Calls.clear();
    Keyed.clear();
    Course->SpinLesson->setValue(c.Lesson);
    Choose(Course->ComboBoxKind, c.Kind);
    EXPECT_EQ(Course->Store()->Trainee(id).TextKind, c.Kind);
    if (*c.Refusal) {
      Course->ButtonStart->click();
      EXPECT_THAT(LastError(), HasSubstr(AnsiText(c.Refusal)));
      EXPECT_TRUE(Keyed.empty());
      continue;
    }
    StartRound();
    const std::vector<std::string> groups = SentGroups(Course->SentLines());
    ASSERT_FALSE(groups.empty());
    const std::string signs = LessonSigns(order, c.Lesson);
    std::set<std::string> kinds;
    for (const std::string& group : groups) {
      EXPECT_EQ(group.find_first_not_of(signs), std::string::npos) << group;
      if (c.Kind == Groups) {
        EXPECT_EQ(group.size(), 5u) << group;
      }
      if (c.Kind == Callsigns) {
        EXPECT_TRUE(callsign.match(QString::fromStdString(group)).hasMatch()) << group;
      }
      kinds.insert(group);
    }
    if (c.Kind == Words) {
      EXPECT_EQ(kinds, (std::set<std::string>{"MARS", "ROOF"}));
    }
    TypeCopy();
    Course->ButtonCheck->click();
    EXPECT_EQ(Course->Result().GroupsSent, static_cast<int>(groups.size()));
    EXPECT_EQ(Course->Result().GroupsCorrect, static_cast<int>(groups.size()));
    EXPECT_EQ(LastAttempt().SymbolsWrong, 0);
    EXPECT_EQ(Errors(), 0) << LastError();
  }
  Course->OpenStore(DbFile());
  EXPECT_EQ(Course->ComboBoxKind->currentIndex(), int(Callsigns));
}

// A test brings no new sign: its text is keyed at the test's speeds into a copy, judged by the
// rule chosen, named with its figures, and kept as a test that offers no next lesson.
TEST_F(FormCourseTest, ATestIsJudgedByItsRuleAndStoredAsATest) {
  Course->OpenStore(DbFile());
  EXPECT_EQ(Course->SpinTestMaxErrors->value(), 5);
  Course->SpinTestCharSpeed->setValue(120);
  Course->SpinTestOverallSpeed->setValue(60);
  enum { ErrorsPerText, SolidCopy };
  const struct {
    const char* Name;
    int Rule;
    int Minutes;
    int Wrong, Every; // groups with one wrong sign, at every Every-th group
    bool Passed;
    const char* Said;
    const char* Stored; // the rule as the database keeps it
  } cases[] = {
      {"5 errors", ErrorsPerText, 1, 5, 1, true,
       "Зачёт по числу ошибок: 5 ош., допускается не больше 5. Зачёт сдан.", "errors<=5"},
      {"6 errors", ErrorsPerText, 1, 6, 1, false,
       "Зачёт по числу ошибок: 6 ош., допускается не больше 5. Зачёт не сдан.", "errors<=5"},
      {"solid", SolidCopy, 2, 0, 1, true, "нужно не меньше 60. Зачёт сдан.", "solid>=60"},
      {"broken every 8 groups", SolidCopy, 2, 100, 8, false, "нужно не меньше 60. Зачёт не сдан.",
       "solid>=60"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Keyed.clear();
    KeyedOptions.clear();
    Choose(Course->ComboBoxTestRule, c.Rule);
    EXPECT_EQ(Course->SpinTestMaxErrors->isEnabled(), c.Rule == ErrorsPerText);
    Course->SpinTestMinutes->setValue(c.Minutes);
    Course->ButtonTest->click();
    ASSERT_EQ(Keyed.size(), 1u);
    EXPECT_EQ(Keyed[0], Course->SentLines());
    EXPECT_THAT(OemToAnsi(Keyed[0][0]), HasSubstr(AnsiText("ЗАЧЁТ, УРОК 1")));
    EXPECT_EQ(KeyedOptions[0].CharSpeed, 120);
    EXPECT_TRUE(KeyedOptions[0].Farnsworth);
    EXPECT_EQ(KeyedOptions[0].OverallSpeed, 60);
    ASSERT_NE(Course->Copy(), nullptr);
    EXPECT_THAT(Course->Copy()->Caption(), HasSubstr(AnsiText("зачёт")));
    EndKeying();
    TypeCopy([&](std::string& Groups) { GroupsWrong(Groups, c.Wrong, c.Every); });
    Course->ButtonCheck->click();

    const TTestResult& result = Course->TestResult();
    EXPECT_EQ(result.Passed, c.Passed);
    const std::string said = Ansi(Course->LabelState->text());
    EXPECT_THAT(said, HasSubstr(AnsiText(c.Said)));
    if (c.Rule == SolidCopy) {
      EXPECT_THAT(said, HasSubstr(std::to_string(result.LongestRun) + AnsiText(" знаков подряд")));
    }
    EXPECT_FALSE(Course->ButtonNext->isEnabled());
    const TAttempt attempt = LastAttempt();
    ASSERT_TRUE(attempt.Test.has_value());
    EXPECT_EQ(attempt.Test->Rule, c.Stored);
    EXPECT_EQ(attempt.Test->Figures,
              (c.Rule == ErrorsPerText ? "errors=" + std::to_string(result.Errors)
                                       : "run=" + std::to_string(result.LongestRun)) +
                  ";sent=" + std::to_string(result.SymbolsSent));
    EXPECT_EQ(attempt.Test->Passed, c.Passed);
    EXPECT_EQ(attempt.CharSpeed, 120);
    EXPECT_EQ(attempt.OverallSpeed, 60);
  }
  EXPECT_EQ(Errors(), 0) << LastError();
  // The tests are no attempts at the lesson.
  EXPECT_THAT(Ansi(Course->LabelHowFar->text()), HasSubstr(AnsiText("ещё не было")));
}

TEST_F(FormCourseTest, ATestThatCannotBeKeyedDoesNotBegin) {
  Frame->AttachFormCourse(Course.get());
  Course->OpenStore(DbFile());
  Course->ButtonTest->click();
  EXPECT_EQ(Course->Phase(), TFormCourse::TPhase::Idle);
  EXPECT_EQ(LastError(), Frame->TransmissionText("NoAudio"));
  EXPECT_TRUE(Frame->Children().empty());
  EXPECT_TRUE(Course->ButtonTest->isEnabled());
}

// The speeds are kept in characters per minute whichever unit shows them; the transmission
// settings show the unit the course chose, and the settings file keeps it.
TEST_F(FormCourseTest, SpeedsShownInWordsPerMinuteKeepTheirCharactersPerMinute) {
  TDialogMorse morse;
  Course->OpenStore(DbFile());
  const TRecordId id = Course->Trainee().Id;
  Choose(Course->ComboBoxSpeedUnit, 1);
  EXPECT_EQ(Course->Settings().SpeedUnit, TSpeedUnit::Wpm);
  for (TSpeedSpinBox* box : {Course->SpinCharSpeed, Course->SpinTestOverallSpeed,
                             morse.SpinEditCharSpeed, morse.SpinEditQrmSpeed})
    for (int cpm = box->minimum(); cpm <= box->maximum(); ++cpm) {
      box->setValue(cpm);
      const QString shown = box->text();
      box->findChild<QLineEdit*>()->setText(shown);
      box->interpretText();
      ASSERT_EQ(box->value(), cpm) << Ansi(shown);
    }
  const struct {
    int Cpm;
    const char* Shown;
  } shown[] = {{100, "20 сл/мин"}, {103, "20,6 сл/мин"}, {599, "119,8 сл/мин"}};
  for (const auto& c : shown) {
    Course->SpinCharSpeed->setValue(c.Cpm);
    morse.SpinEditOverallSpeed->setValue(c.Cpm);
    EXPECT_EQ(Course->SpinCharSpeed->text(), QString::fromUtf8(c.Shown));
    EXPECT_EQ(morse.SpinEditOverallSpeed->text(), QString::fromUtf8(c.Shown));
  }
  // Typed in words, kept in characters.
  const auto type = [](QSpinBox* Box, const char* Text) {
    Box->selectAll();
    QTest::keyClicks(Box, QString::fromUtf8(Text));
    QTest::keyClick(Box, Qt::Key_Return);
  };
  type(Course->SpinCharSpeed, "24");
  EXPECT_EQ(Course->Store()->Trainee(id).CharSpeed, 120);
  type(morse.SpinEditCharSpeed, "18,4");
  morse.CheckBoxFarnsworth->setChecked(true);
  type(morse.SpinEditOverallSpeed, "12.2");
  morse.ButtonOk->click();
  EXPECT_EQ(morse.Options().CharSpeed, 92);
  EXPECT_EQ(morse.Options().OverallSpeed, 61);

  Choose(Course->ComboBoxSpeedUnit, 0);
  EXPECT_EQ(Course->SpinCharSpeed->text(), QString::fromUtf8("120 зн/мин"));
  EXPECT_EQ(morse.SpinEditCharSpeed->text(), QString::fromUtf8("92 зн/мин"));
  Choose(Course->ComboBoxSpeedUnit, 1);
  Course->FormDestroy();
  EXPECT_EQ(TIniFile(Frame->IniFileName).ReadInteger("Course", "SpeedUnit", 0), 1);
}

// What the window reads comes from the files its caller names, not from the frame's.
TEST_F(FormCourseTest, TheWindowReadsTheSettingsAndLanguageFilesItIsGiven) {
  QTemporaryDir other;
  ASSERT_TRUE(other.isValid());
  const std::string ini = Ansi(other.filePath("Other.ini"));
  const std::string language = Ansi(other.filePath("Other.lng"));
  {
    TIniFile settings(ini);
    settings.WriteInteger("Course", "TestMaxErrors", 7);
    settings.WriteInteger("Course", "SpeedUnit", 1);
    settings.UpdateFile();
    TIniFile texts(language);
    texts.WriteString("FormCourse", "ButtonTest", "&Exam");
    texts.UpdateFile();
  }
  auto window = std::make_unique<TFormCourse>(TFormCourseFiles{ini, language, ""});
  EXPECT_EQ(window->SpinTestMaxErrors->value(), 7);
  EXPECT_EQ(window->ButtonTest->text(), "&Exam");
  EXPECT_EQ(window->SpinCharSpeed->suffix(), QString::fromUtf8(" сл/мин"));
  window->SpinTestMaxErrors->setValue(3);
  window->FormDestroy();
  window.reset();
  EXPECT_EQ(TIniFile(ini).ReadInteger("Course", "TestMaxErrors", 0), 3);
  EXPECT_EQ(TIniFile(Frame->IniFileName).ReadInteger("Course", "TestMaxErrors", 0), 0);
}

// The check's report reads in the language file's words and figures, as the copy check window's does.
TEST_F(FormCourseTest, TheReportTakesTheCopyChecksTextsOfTheLanguageFile) {
  TIniFile language(Ansi(Dir.filePath("Mine.lng")));
  language.WriteString("LanguageFile", "Locale", "en");
  language.WriteString("FormCopyCheck", "TableTitle", "ERRORS BY SIGN");
  language.UpdateFile();
  Course->InitLanguage(Ansi(Dir.filePath("Mine.lng")));
  Course->OpenStore(DbFile());
  StartRound();
  TypeCopy(OneSignWrong);
  Course->ButtonCheck->click();
  EXPECT_THAT(Ansi(Course->MemoReport->toPlainText()), HasSubstr("ERRORS BY SIGN"));
  // One wrong sign of some tens: a share with the language's decimal point.
  EXPECT_THAT(Ansi(Course->MemoReport->toPlainText()), testing::ContainsRegex("[0-9]\\.[0-9]"));
  // So do the result and how far the next lesson is.
  for (const QLabel* label : {Course->LabelState, Course->LabelHowFar}) {
    EXPECT_THAT(Ansi(label->text()), testing::ContainsRegex("[0-9]\\.[0-9]"));
    EXPECT_THAT(Ansi(label->text()), testing::Not(testing::ContainsRegex("[0-9],[0-9]")));
  }
}

// Every control with a caption is reached by a letter of its own, and named for a screen reader.
TEST_F(FormCourseTest, EveryCaptionHasAMnemonicOfItsOwnAndEveryControlAName) {
  std::map<QChar, QString> letters;
  for (QWidget* widget : Course->findChildren<QWidget*>()) {
    QString caption;
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy())
      caption = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      caption = button->text();
    const qsizetype mark = caption.indexOf(QChar('&'));
    if (mark >= 0 && mark + 1 < caption.size()) {
      const QChar letter = caption[mark + 1].toLower();
      EXPECT_FALSE(letters.count(letter))
          << Ansi(caption) << " and " << Ansi(letters[letter]) << " share a letter";
      letters[letter] = caption;
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) {
      EXPECT_FALSE(label->buddy()->accessibleName().isEmpty()) << Ansi(label->text());
    }
  }
  EXPECT_GE(letters.size(), 20u);
  EXPECT_NE(Course->SpinTestCharSpeed->accessibleName(), Course->SpinCharSpeed->accessibleName());
}

} // namespace
