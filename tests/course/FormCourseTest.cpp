// The course window in the frame, with a real database file: a round keys the newest sign, then
// the lesson unseen into a copy radiogram; the check stores the round's figures, or shows them
// and says why they were not stored; a pass offers the next lesson; the trainee's own order is
// refused for its faults; the progress window opens for the trainee.
#include "AnsiText.h"
#include "CodePages.h"
#include "SpeedSpinBox.h"
#include "Unit_FormCourse.h"
#include "Unit_FormProgress.h"
#include "UnwritableFolder.h"
#include "app/FrameTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
        Frame->IniFileName, Frame->LanguageFileName, TUMBEL_SOURCE_DIR "/resources/course"});
    Frame->AttachFormCourse(Course.get());
    // What the frame would key, and its end told when the test says, as the player tells it.
    Course->FrameKey = [this](std::shared_ptr<const TRadiogramLines> Lines, const TMorseOptions&,
                              std::function<void()> OnFinished) {
      Keyed.push_back(*Lines);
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
  std::function<void()> Pending;
};

// The first group's first sign turned into another sign of lesson 1 (K M).
void OneSignWrong(std::string& Groups) {
  const size_t first = Groups.find_first_of("KM");
  Groups[first] = Groups[first] == 'K' ? 'M' : 'K';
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

} // namespace
