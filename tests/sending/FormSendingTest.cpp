// The sending window in the frame, keyed through the real window's events on a clock of the
// test's own: a straight key on the space bar and paddles on left and right Ctrl key a radiogram
// that is decoded into a radiogram window as it comes; "Стоп", or a pause of several word gaps,
// gives the check and the keying figures; a key held for minutes or chattering every millisecond
// neither hangs nor floods the text; the report is saved through the save dialog.
#include "AccessibleControls.h"
#include "AnsiText.h"
#include "CodePages.h"
#include "MorseCode.h"
#include "SendingWidgets.h"
#include "Unit_FormSending.h"
#include "app/FrameTest.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using ::testing::HasSubstr;

// No sound server answers in this program: the sidetone stays silent, the keying goes on.
const bool NoSoundServer = [] {
  qputenv("PULSE_SERVER", "unix:/nonexistent/tumbel-test/native");
  return true;
}();

std::string Oem(const char* Utf8) {
  return AnsiToOem(AnsiText(Utf8));
}

constexpr std::int64_t Ms = 1000;
constexpr std::int64_t TickUs = 3 * Ms;

class FormSendingTest : public TFrameTest {
protected:
  void SetUp() override {
    ASSERT_TRUE(NoSoundServer);
    TFrameTest::SetUp();
    Frame->show();
    Window = std::make_unique<TFormSending>(nullptr, [this] { return Now; });
    Frame->AttachFormSending(Window.get());
  }
  void TearDown() override {
    Window.reset();
    TFrameTest::TearDown();
  }
  // An open radiogram, the active one.
  void OpenTarget(const char* Utf8Lines) {
    Frame->FileNewExecute();
    Frame->ActiveChild()->Memo->Lines()->SetText(Oem(Utf8Lines));
    Frame->ActiveChild()->SetCaption("target");
  }
  void Start(TKeyInput Input, int Cpm) {
    Window->ShowWindow();
    Window->ComboBoxInput->setCurrentIndex(static_cast<int>(Input));
    Window->SpinSpeed->setValue(Cpm);
    Window->ButtonStart->click();
    ASSERT_TRUE(Window->Running());
  }
  // Time passes with the window's passes every few milliseconds, as its timer runs them.
  void Wait(std::int64_t Us) {
    const std::int64_t end = Now + Us;
    while (Now < end && Window->Running()) {
      Now = std::min(end, Now + TickUs);
      Window->Tick();
    }
  }
  void Space(bool Down) {
    // To a control of the window, not the window: the focus may be anywhere in it.
    QWidget* to = Window->MemoTarget;
    if (Down)
      QTest::keyPress(to, Qt::Key_Space);
    else
      QTest::keyRelease(to, Qt::Key_Space);
  }
  void Paddle(bool Down, bool Dash) {
    QKeyEvent event(Down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                    Down ? Qt::ControlModifier : Qt::NoModifier, Dash ? 105 : 37,
                    Dash ? NativeControlRight : NativeControlLeft, 0);
    QApplication::sendEvent(Window->ComboBoxTarget, &event);
  }
  // The text keyed on the space bar at the unit given: dots, dashes and gaps in proportion,
  // a dash DashUnits long.
  void KeyStraight(const std::string& Text, std::int64_t UnitUs, double DashUnits = 3) {
    for (unsigned char ch : Text) {
      if (ch == ' ') {
        Wait(4 * UnitUs);
        continue;
      }
      for (const char* e = MorseSign(ch); *e; ++e) {
        Space(true);
        Wait(*e == '-' ? static_cast<std::int64_t>(DashUnits * UnitUs) : UnitUs);
        Space(false);
        Wait(UnitUs);
      }
      Wait(2 * UnitUs);
    }
  }
  // The text keyed on the paddles: each element's paddle pressed and let go while it sounds, the
  // keyer timing it; the letter gap waited out with both paddles open.
  void KeyPaddles(const std::string& Text, std::int64_t UnitUs) {
    for (unsigned char ch : Text) {
      if (ch == ' ') {
        Wait(4 * UnitUs);
        continue;
      }
      for (const char* e = MorseSign(ch); *e; ++e) {
        const bool dash = *e == '-';
        Paddle(true, dash);
        Wait(UnitUs / 2);
        Paddle(false, dash);
        Wait((dash ? 3 : 1) * UnitUs + UnitUs - UnitUs / 2);
      }
      Wait(2 * UnitUs);
    }
  }
  std::string CopyLine(int Line) const {
    const TStrings* lines = Window->Copy()->Memo->Lines();
    return Line < lines->Count() ? lines->Get(Line) : std::string();
  }

  std::int64_t Now = 5000 * Ms;
  std::unique_ptr<TFormSending> Window;
};

TEST_F(FormSendingTest, StraightKeyIsDecodedIntoARadiogramAndStopGivesTheReport) {
  OpenTarget("ТРЕНИРОВКА 1\r\nПАРИЖ ТОКИО");
  std::vector<TSendingAttempt> kept;
  Window->FrameKeepAttempt = [&](TSendingAttempt& Attempt) {
    kept.push_back(Attempt);
    return std::string();
  };
  Start(TKeyInput::KeyboardStraight, 60);
  ASSERT_NE(Window->Copy(), nullptr);
  EXPECT_EQ(CopyLine(0), Oem("ТРЕНИРОВКА 1"));
  KeyStraight(Oem("ПАРИЖ"), 100 * Ms);
  // Decoded as it comes: the word is there before any stop.
  Wait(5 * 100 * Ms);
  EXPECT_EQ(Window->Decoded(), Oem("ПАРИЖ"));
  EXPECT_EQ(CopyLine(1), Oem("ПАРИЖ"));
  KeyStraight(Oem("ТОКИО"), 100 * Ms);
  ASSERT_TRUE(Window->Running());
  Window->ButtonStop->click();
  EXPECT_FALSE(Window->Running());
  EXPECT_EQ(Window->Decoded(), Oem("ПАРИЖ ТОКИО"));
  EXPECT_EQ(CopyLine(1), Oem("ПАРИЖ ТОКИО"));
  EXPECT_EQ(Window->Measure().Check.GroupsCorrect, 2);
  EXPECT_NEAR(Window->Measure().DashDotRatio, 3, 0.1);
  EXPECT_NEAR(Window->Measure().SpeedCpm, 60, 3);
  EXPECT_FALSE(Window->ReportLines().empty());
  // The report's lines as lines, no line break drawn as a character.
  EXPECT_EQ(Window->MemoReport->toPlainText().split(QChar('\n')).size(),
            static_cast<qsizetype>(Window->ReportLines().size()));
  EXPECT_EQ(Window->Strip->Signs().size(), 10u);
  EXPECT_TRUE(Window->ButtonSave->isEnabled());
  // The attempt is handed on for the trainee's history with its figures.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Decoded, Oem("ПАРИЖ ТОКИО"));
  EXPECT_EQ(kept[0].TargetName, "target");
  EXPECT_EQ(kept[0].SymbolsSent, 10);
  EXPECT_DOUBLE_EQ(kept[0].Accuracy, 100);
  EXPECT_DOUBLE_EQ(kept[0].DashDotRatio, Window->Measure().DashDotRatio);
  EXPECT_GT(kept[0].DurationMs, 0);
}

// After an attempt on the straight key, so that nothing of the one before carries over.
TEST_F(FormSendingTest, LeftAndRightControlArePaddlesThroughTheKeyer) {
  OpenTarget("ТРЕНИРОВКА 2\r\nТЕСТ");
  Start(TKeyInput::KeyboardStraight, 60);
  KeyStraight(Oem("Е"), 100 * Ms);
  Space(true);
  Wait(50 * Ms);
  Window->ButtonStop->click();
  Window->ComboBoxMode->setCurrentIndex(static_cast<int>(TPaddleMode::IambicB));
  Start(TKeyInput::KeyboardPaddles, 100);
  KeyPaddles(Oem("ТЕСТ"), 60 * Ms);
  Window->ButtonStop->click();
  EXPECT_EQ(Window->Decoded(), Oem("ТЕСТ"));
  // The keyer times every element: the ratio is the keyer's, whatever the hand did.
  EXPECT_NEAR(Window->Measure().DashDotRatio, 3, 0.05);
}

TEST_F(FormSendingTest, PauseOfSeveralWordGapsStopsByItself) {
  OpenTarget("ТРЕНИРОВКА 3\r\nМИР");
  Start(TKeyInput::KeyboardStraight, 60);
  // Waiting before the first sign is no pause: the trainee has not begun.
  Wait(10 * 700 * Ms);
  ASSERT_TRUE(Window->Running());
  KeyStraight(Oem("МИР"), 100 * Ms);
  Wait(6 * 700 * Ms);
  EXPECT_FALSE(Window->Running());
  EXPECT_EQ(Window->Decoded(), Oem("МИР"));
  EXPECT_EQ(Window->Measure().Check.GroupsCorrect, 1);
}

// Escape hides the window: the attempt ends there with what was keyed, no key left listening.
TEST_F(FormSendingTest, EscapeEndsTheAttemptWithTheWindow) {
  OpenTarget("ТРЕНИРОВКА 3\r\nМИР");
  Start(TKeyInput::KeyboardStraight, 60);
  KeyStraight(Oem("МИ"), 100 * Ms);
  QTest::keyClick(Window->MemoTarget, Qt::Key_Escape);
  EXPECT_FALSE(Window->isVisible());
  EXPECT_FALSE(Window->Running());
  EXPECT_EQ(Window->Decoded(), Oem("МИ"));
  EXPECT_FALSE(Window->ReportLines().empty());
}

// A bias a trainee has: dashes too short still read, and the ratio measured is the one keyed.
TEST_F(FormSendingTest, ShortDashesReadAndMeasured) {
  OpenTarget("ТРЕНИРОВКА 4\r\nОКНО ТОН");
  Start(TKeyInput::KeyboardStraight, 60);
  KeyStraight(Oem("ОКНО ТОН"), 80 * Ms, 2.2);
  Window->ButtonStop->click();
  EXPECT_EQ(Window->Decoded(), Oem("ОКНО ТОН"));
  EXPECT_NEAR(Window->Measure().DashDotRatio, 2.2, 0.15);
}

TEST_F(FormSendingTest, HeldKeyAndChatterNeitherHangNorFlood) {
  OpenTarget("ТРЕНИРОВКА 5\r\nЕ");
  Start(TKeyInput::KeyboardStraight, 60);
  Space(true);
  Wait(3 * 60 * 1000 * Ms);
  Space(false);
  Wait(2 * 100 * Ms);
  for (int k = 0; k < 2000; ++k) {
    Space(k % 2 == 0);
    Wait(Ms);
  }
  Space(false);
  Wait(10 * 700 * Ms);
  Window->ButtonStop->click();
  // The held mark is no sign; the chatter is bounce, at most a sign or two.
  EXPECT_THAT(Window->Decoded(), HasSubstr("*"));
  EXPECT_LE(Window->Decoded().size(), 4u);
  EXPECT_FALSE(Window->Running());
}

TEST_F(FormSendingTest, MenuCommandOffersTheActiveRadiogramFirstAndAGeneratedLesson) {
  OpenTarget("ТРЕНИРОВКА 6\r\nАБВГД");
  OpenTarget("ТРЕНИРОВКА 7\r\nЕЖЗИЙ");
  Frame->ServiceSending->trigger();
  ASSERT_TRUE(Window->isVisible());
  ASSERT_EQ(Window->ComboBoxTarget->count(), 3);
  EXPECT_THAT(Window->MemoTarget->toPlainText().toStdString(), HasSubstr("ЕЖЗИЙ"));
  // The lesson: ten groups of five Russian letters under its own header.
  Window->ComboBoxTarget->setCurrentIndex(2);
  Window->ButtonStart->click();
  ASSERT_EQ(Window->TargetLines().size(), 3u);
  for (size_t k = 1; k < Window->TargetLines().size(); ++k) {
    const std::string& line = Window->TargetLines()[k];
    ASSERT_EQ(line.size(), 29u) << line;
    for (size_t i = 0; i < line.size(); ++i)
      if (i % 6 == 5)
        EXPECT_EQ(line[i], ' ');
      else
        EXPECT_TRUE(static_cast<unsigned char>(line[i]) >= 0x80 &&
                    static_cast<unsigned char>(line[i]) <= 0x9F);
  }
}

TEST_F(FormSendingTest, ReportIsSavedThroughTheSaveDialog) {
  OpenTarget("ТРЕНИРОВКА 8\r\nДОМ");
  // Before the first attempt there is nothing to stop, nor a report to save.
  Window->ShowWindow();
  EXPECT_FALSE(Window->ButtonStop->isEnabled());
  EXPECT_FALSE(Window->ButtonSave->isEnabled());
  Start(TKeyInput::KeyboardStraight, 60);
  KeyStraight(Oem("ДОМ"), 100 * Ms);
  Window->ButtonStop->click();
  const QString path = Dir.filePath("report.txt");
  UI.SaveAnswers.push_back({true, QStringToAnsi(path), 0});
  Window->ButtonSave->click();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  std::string expected;
  for (const std::string& line : Window->ReportLines())
    expected += line + "\r\n";
  EXPECT_EQ(file.readAll().toStdString(), expected);
  // A folder that takes no file: the platform's error, the window stays.
  UI.SaveAnswers.push_back({true, QStringToAnsi(Dir.filePath("none/report.txt")), 0});
  Window->ButtonSave->click();
  ASSERT_FALSE(UI.Calls.empty());
  EXPECT_EQ(UI.Calls.back().Kind, "error");
  EXPECT_THAT(UI.Calls.back().Text, HasSubstr("Cannot create file"));
}

TEST_F(FormSendingTest, ChoicesAreRememberedInTheSettingsFile) {
  Window->ComboBoxInput->setCurrentIndex(static_cast<int>(TKeyInput::KeyboardPaddles));
  Window->ComboBoxMode->setCurrentIndex(static_cast<int>(TPaddleMode::IambicA));
  Window->SpinSpeed->setValue(140);
  Window->Keys()->DotKey = {Qt::Key_Alt, 0xffe9};
  Window->FormDestroy();
  Window = std::make_unique<TFormSending>(nullptr, [this] { return Now; });
  EXPECT_EQ(Window->ComboBoxInput->currentIndex(), static_cast<int>(TKeyInput::KeyboardPaddles));
  EXPECT_EQ(Window->ComboBoxMode->currentIndex(), static_cast<int>(TPaddleMode::IambicA));
  EXPECT_EQ(Window->SpinSpeed->value(), 140);
  EXPECT_EQ(Window->Keys()->DotKey, (TKeyChoice{Qt::Key_Alt, 0xffe9}));
  EXPECT_EQ(Window->Keys()->DashKey, (TKeyChoice{Qt::Key_Control, NativeControlRight}));
}

// Every text the trainee meets, an attempt's report and chart included, comes from the language
// file; every control Tab reaches is named; no two captions share a mnemonic.
TEST_F(FormSendingTest, TextsNamesAndMnemonicsFollowTheLanguageFile) {
  const QString english = Dir.filePath("Eng.lng");
  ASSERT_TRUE(QFile::copy(QStringLiteral(TUMBEL_SOURCE_DIR "/resources/Eng.lng"), english));
  for (const QString& file : {Dir.filePath("none.lng"), english}) {
    SCOPED_TRACE(file.toStdString());
    // The frame's language brings the toolkit's own texts (key names, scroll buttons).
    Frame->InitLanguage(file.toStdString());
    Window->InitLanguage(file.toStdString());
    Window->ComboBoxAlphabet->setCurrentIndex(static_cast<int>(TSendingAlphabet::Latin));
    Start(TKeyInput::KeyboardStraight, 60);
    KeyStraight("PARIS", 100 * Ms);
    Window->ButtonStop->click();

    QStringList texts{Window->windowTitle(), Window->MemoReport->toPlainText()};
    std::multiset<QString> mnemonics;
    const auto caption = [&](const QString& Text) {
      texts << Text;
      if (!QKeySequence::mnemonic(Text).isEmpty())
        mnemonics.insert(QKeySequence::mnemonic(Text).toString());
    };
    for (const QLabel* label : Window->findChildren<QLabel*>())
      caption(label->text());
    for (const QPushButton* button : Window->findChildren<QPushButton*>())
      caption(button->text());
    for (int k = 0; k < Window->TabsResult->count(); ++k)
      caption(Window->TabsResult->tabText(k));
    // The target choice holds the radiograms' own captions beside the lesson.
    for (const QComboBox* box : Window->findChildren<QComboBox*>())
      for (int k = box == Window->ComboBoxTarget ? box->count() - 1 : 0; k < box->count(); ++k)
        texts << box->itemText(k);
    const QChart* chart = Window->ChartMarks->chart();
    texts << chart->title();
    for (const QAbstractAxis* axis : chart->axes())
      texts << axis->titleText();
    for (const QAbstractSeries* series : chart->series())
      texts << series->name();
    // The tab bar's scroll buttons keep the toolkit's names of the language they were made in.
    for (const QWidget* control : Window->findChildren<QWidget*>())
      if (!qobject_cast<const QTabBar*>(control->parentWidget()))
        texts << control->accessibleName();

    // A choice's popup list is the toolkit's own, named by its items.
    QStringList unnamed = UnnamedControls(Window.get());
    unnamed.removeIf(
        [](const QString& Control) { return Control.startsWith("QComboBoxListView"); });
    EXPECT_EQ(unnamed.join(", ").toStdString(), "");
    for (const QString& mnemonic : mnemonics)
      EXPECT_EQ(mnemonics.count(mnemonic), 1u) << mnemonic.toStdString();
    // The built-in texts are Russian: one left in the English window is a key the file lacks.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    if (file == english) {
      for (const QString& text : texts)
        EXPECT_FALSE(text.contains(cyrillic)) << text.toStdString();
    }
  }
}

// A read-only text reached by Tab shows where the focus is by its caret: the keyboard moves it.
TEST_F(FormSendingTest, ReadOnlyTextsTakeTheKeyboard) {
  OpenTarget("ТРЕНИРОВКА 9\r\nДОМ");
  Start(TKeyInput::KeyboardStraight, 60);
  KeyStraight(Oem("ДОМ"), 100 * Ms);
  Window->ButtonStop->click();
  for (QPlainTextEdit* memo : {Window->MemoTarget, Window->MemoDecoded, Window->MemoReport}) {
    SCOPED_TRACE(memo->accessibleName().toStdString());
    ASSERT_FALSE(memo->toPlainText().isEmpty());
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_TRUE(memo->textCursor().hasSelection());
  }
}

} // namespace
