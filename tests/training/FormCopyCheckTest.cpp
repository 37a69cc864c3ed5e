// The copy check in the frame: the command, the choice of the sent radiogram, the report and its
// copy and file, the marks in the received radiogram and the drill handed to the generator.
#include "AnsiText.h"
#include "CodePages.h"
#include "GenerateAnalizeData.h"
#include "ScriptedModalUI.h"
#include "Unit_DialogAutomation.h"
#include "Unit_FormCopyCheck.h"
#include "app/FrameTest.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Memo text and report lines hold OEM bytes, so expected text is converted before it is compared
// with them.
std::string Oem(const char* Utf8) {
  return AnsiToOem(AnsiText(Utf8));
}

// A file that can't be opened gives a marker text, so a save that wrote nothing fails the
// comparison instead of passing for an empty file.
std::string ReadBytes(const std::string& Path) {
  QFile file(AnsiToQString(Path));
  if (!file.open(QIODevice::ReadOnly))
    return "<missing>";
  return file.readAll().toStdString();
}

// ASSERT_TRUE needs a function returning void. When it fails it ends this helper, not the calling
// test.
void WriteBytes(const std::string& Path, const std::string& Bytes) {
  QFile file(AnsiToQString(Path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

using TMarks = std::map<std::pair<int, int>, TColor>;

// Fixture with the frame, the generator's dialog and the copy check attached to each other. A
// typical test opens the sent radiogram first and the received one last, because the command
// checks the active one, then executes TransmissionCheck and calls WaitForCheck before it reads
// the result, the report or the marks.
class CopyCheckTest : public TFrameTest {
protected:
  // The base goes first because Frame is used right after it; both forms are attached before the
  // frame is shown.
  void SetUp() override {
    TFrameTest::SetUp();
    Automation = std::make_unique<TDialogAutomation>();
    Frame->AttachDialogAutomation(Automation.get());
    Check = std::make_unique<TFormCopyCheck>();
    Frame->AttachFormCopyCheck(Check.get());
    Frame->show();
  }
  // The forms go in reverse order of creation, and before the base's own teardown.
  void TearDown() override {
    Check.reset();
    Automation.reset();
    TFrameTest::TearDown();
  }

  // The check runs beside the interface: its result comes through the event loop.
  void WaitForCheck() {
    // qWaitFor processes events while it polls, which lets the result arrive; a plain loop on
    // Checking would block it. It returns at once when no check is running and gives up after 60
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Check->Checking(); }, 60000));
  }
  std::string Path(const std::string& Name) const { return QStringToAnsi(Dir.path()) + "/" + Name; }
  // A new radiogram holding Text (OEM, lines broken by LF); it becomes the active one.
  TFormChild* Radiogram(const std::string& Text) {
    Frame->FileNewExecute();
    TFormChild* child = Frame->ActiveChild();
    child->Memo->Lines()->SetText(Text);
    QApplication::processEvents();
    return child;
  }
  // This text is ANSI, unlike the OEM of ReportLines, so searches in it use AnsiText and not Oem.
  std::string Report() const { return QStringToAnsi(Check->MemoReport->toPlainText()); }

  std::unique_ptr<TDialogAutomation> Automation;
  std::unique_ptr<TFormCopyCheck> Check;
};

TEST_F(CopyCheckTest, CommandChecksTheActiveRadiogramAgainstTheOtherOneAndMarksIt) {
  TFormChild* sent = Radiogram("\n12345 67890 ABCDE FGHIJ");
  TFormChild* received = Radiogram("\n12X45 ABCDE FGHIJ");
  ASSERT_EQ(Frame->TransmissionCheck->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
  // Update refreshes the enabled state, so it runs before isEnabled is read.
  Frame->TransmissionCheck->Update();
  ASSERT_TRUE(Frame->TransmissionCheck->isEnabled());
  Frame->TransmissionCheck->Execute();
  WaitForCheck();

  EXPECT_TRUE(Check->isVisible());
  EXPECT_EQ(Check->Received(), received);
  EXPECT_EQ(Check->ComboBoxSent->currentText(), sent->windowTitle());
  // 67890 is lost as a whole and counts as one missed group. Its five symbols don't add to
  // SymbolsWrong, which holds just the X copied for 3.
  EXPECT_EQ(Check->Result().GroupsMissed, 1);
  EXPECT_EQ(Check->Result().SymbolsWrong, 1);
  EXPECT_NE(Report().find(AnsiText("     групп передано: 4")), std::string::npos);
  // Keys are the line counted from 0 and the column counted from 1: the X is at {1, 3}, and the
  // missed group is marked on the space at column 6, before ABCDE.
  EXPECT_EQ(received->SymbolMarks(),
            (TMarks{{{1, 3}, ColorOfWrongMark}, {{1, 6}, ColorOfGapMark}}));
  EXPECT_TRUE(sent->SymbolMarks().empty());

  // The mark's background stays when the character is selected; only its text turns.
  for (bool selected : {false, true}) {
    TColor text = clBlack, background = clBlack;
    received->MemoGetSymbolColor(nullptr, 'X', 1, 3, selected, text, background);
    EXPECT_EQ(background, ColorOfWrongMark);
    EXPECT_EQ(text, selected ? received->ColorOfWorkSpace : received->ColorOfLatinText);
  }
}

TEST_F(CopyCheckTest, MarksGoWhenTheTextIsEditedOrTheCheckIsClosed) {
  Radiogram("\n12345 67890");
  TFormChild* received = Radiogram("\n12X45 67890");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  ASSERT_FALSE(received->SymbolMarks().empty());
  // An insertion can shift the columns the marks are keyed by, so one edit drops them all.
  received->Memo->InsertText("1");
  QApplication::processEvents();
  EXPECT_TRUE(received->SymbolMarks().empty());

  // The edited text still differs from the sent one, so a new check brings marks back for the
  // closing part of the test.
  Check->ButtonCheckClick();
  WaitForCheck();
  ASSERT_FALSE(received->SymbolMarks().empty());
  Check->ButtonCloseClick();
  EXPECT_FALSE(Check->isVisible());
  EXPECT_TRUE(received->SymbolMarks().empty());
}

// A reader moving through the copy hears each mark's kind from the text's attributes; the rest
// of the text has none, and the marks' attributes go with the marks.
TEST_F(CopyCheckTest, MarksReadAsTextAttributesOfTheirCharacters) {
  Radiogram("H\n12345 67890 ABCDE FGHIJ");
  TFormChild* received = Radiogram("H\n12X45 ABCDE FGHIJJ");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  QAccessibleTextInterface* text =
      QAccessible::queryAccessibleInterface(received->Memo)->textInterface();
  ASSERT_NE(text, nullptr);
  // Returns the attributes at an offset with the bounds of their run. The end is exclusive: 4 to 5
  // covers the X alone.
  const auto attributes = [&](int Offset) {
    int start = -1, end = -1;
    const QString found = text->attributes(Offset, &start, &end);
    return std::make_tuple(found.toStdString(), start, end);
  };
  // The second line starts at offset 2: the wrong X, the gap before ABCDE and the extra J.
  using TRun = std::tuple<std::string, int, int>;
  EXPECT_EQ(attributes(4), TRun("invalid:неверный знак;background-color:rgb(235,80,80);"
                                "mark:wrong;mark-name:неверный знак;",
                                4, 5));
  // Offset 7 is the space before ABCDE, which carries the mark for the missed 67890.
  EXPECT_EQ(attributes(7), TRun("invalid:перед знаком пропуск;background-color:rgb(245,170,40);"
                                "mark:missing-before;mark-name:перед знаком пропуск;",
                                7, 8));
  // FGHIJJ takes offsets 14 to 19, so of the two equal letters the first J, at 18, is the one
  // reported as extra.
  EXPECT_EQ(attributes(18), TRun("invalid:лишний знак;background-color:rgb(235,80,80);"
                                 "mark:extra;mark-name:лишний знак;",
                                 18, 19));
  for (int unmarked : {0, 1, 3, 5, 17})
    EXPECT_EQ(std::get<0>(attributes(unmarked)), "") << unmarked;

  received->Memo->InsertText("1");
  QApplication::processEvents();
  // With the marks gone the whole text is a single run without attributes; the count is read after
  // the insertion and includes the new character.
  EXPECT_EQ(attributes(4), TRun("", 0, text->characterCount()));
}

TEST_F(CopyCheckTest, SentRadiogramFromAFileAndTheErrorOfAnUnreadableOne) {
  // The first line is a heading and adds no group, which is why GroupsSent is 2 below.
  WriteBytes(Path("sent.txt"), "header\r\n12345 67890\r\n");
  Radiogram("\n12345");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  EXPECT_FALSE(Check->ButtonCheck->isEnabled()); // no other radiogram open

  // The answer has to be queued before the click, since the scripted dialog takes it while the
  // click is handled. Choosing a file also starts a check, with no click on ButtonCheck.
  UI.OpenAnswers.push_back({true, Path("sent.txt")});
  Check->ButtonFileClick();
  WaitForCheck();
  EXPECT_EQ(Check->ComboBoxSent->currentText(), QStringLiteral("sent.txt"));
  EXPECT_EQ(Check->Result().GroupsSent, 2);
  EXPECT_EQ(Check->Result().GroupsMissed, 1);

  UI.OpenAnswers.push_back({true, Path("none.txt")});
  Check->ButtonFileClick();
  WaitForCheck();
  ASSERT_FALSE(UI.Calls.empty());
  EXPECT_EQ(UI.Calls.back().Kind, "error");
  EXPECT_EQ(UI.Calls.back().Text, "Cannot open file " + Path("none.txt"));
  // A file that can't be read is not added to the choice; sent.txt remains the single entry.
  EXPECT_EQ(Check->ComboBoxSent->count(), 1);
}

TEST_F(CopyCheckTest, FilesStayOfferedAndAClosedRadiogramIsNotCheckedAsEmpty) {
  WriteBytes(Path("sent.txt"), "header\r\n12345\r\n");
  TFormChild* other = Radiogram("\n67890");
  Radiogram("\n12345");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  UI.OpenAnswers.push_back({true, Path("sent.txt")});
  Check->ButtonFileClick();
  WaitForCheck();
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  // The entries are the other open radiogram and the file. Executing the command again keeps both
  // the file and its selection.
  ASSERT_EQ(Check->ComboBoxSent->count(), 2);
  EXPECT_EQ(Check->ComboBoxSent->currentText(), QStringLiteral("sent.txt"));
  EXPECT_EQ(Check->Result().GroupsCorrect, 1);

  // Entry 0 is the open radiogram, which is deleted while it is still the chosen one.
  Check->ComboBoxSent->setCurrentIndex(0);
  other->Modified = false;
  delete other;
  Check->ButtonCheckClick();
  WaitForCheck();
  EXPECT_EQ(Check->Result().GroupsSent, 1); // still the file's check
  // GroupsSent would be 1 for either source. GroupsCorrect tells them apart: 12345 matches the
  // file's group, while against 67890 it would be 0.
  EXPECT_EQ(Check->Result().GroupsCorrect, 1);
}

TEST_F(CopyCheckTest, ReportCopiedAsTextAndSavedAsARadiogramFile) {
  Radiogram("\n\x80\x81\x82\x83\x84"); // АБВГД
  Radiogram("\n\x80\x81\x82\x83\x85"); // АБВГЕ
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  // Every line ends with CR LF, the last one too; the clipboard and the saved file must both match
  // this byte for byte.
  std::string lines;
  for (const std::string& line : Check->ReportLines())
    lines += line + "\r\n";
  // Д was sent once and copied as Е, so 1 error of 1 gives 100,0.
  ASSERT_NE(lines.find(Oem("  Д   |    1     |   1    | 100,0  | Е:1")), std::string::npos);

  Check->ButtonCopyClick();
  EXPECT_EQ(Clip.GetAsText(), lines);

  // The name is answered without an extension, and the file is expected under report.txt.
  UI.SaveAnswers.push_back({true, Path("report")});
  Check->ButtonSaveClick();
  EXPECT_EQ(ReadBytes(Path("report.txt")), lines);
}

TEST_F(CopyCheckTest, HardSignForSoftSignCountsRightOnlyWithTheOption) {
  Radiogram("\n\x9A\x9A\x9A\x9A\x9A");
  Radiogram("\n\x9C\x9C\x9C\x9C\x9C");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  EXPECT_FALSE(Check->CheckBoxHardSign->isChecked());
  EXPECT_EQ(Check->Result().SymbolsWrong, 5);
  // Clicking the box starts a new check by itself. The same five pairs then count as right, which
  // turns the group into a correct one.
  Check->CheckBoxHardSign->click();
  WaitForCheck();
  EXPECT_EQ(Check->Result().SymbolsWrong, 0);
  EXPECT_EQ(Check->Result().GroupsCorrect, 1);
}

TEST_F(CopyCheckTest, DrillWeighsTheWeakSymbolsAndTheGeneratorWritesThemMoreOften) {
  // Two rows of five groups: the drill takes its volume of 10 and its 5 groups in a row from this
  // shape.
  Radiogram("\nAAAAA AAAAA BBBBB BBBBB CCCCC\nAAAAA AAAAA BBBBB BBBBB CCCCC");
  // A: 3 of 20 wrong, B: 1 of 20, C: none.
  Radiogram("\nAXAXA AAAAA BBBBX BBBBB CCCCC\nAAAAA AAXAA BBBBB BBBBB CCCCC");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  Check->ButtonDrillClick();

  const auto& symbols = GenerateData.Symbols;
  EXPECT_GT(symbols['A'].Weight, symbols['B'].Weight);
  EXPECT_GT(symbols['B'].Weight, symbols['C'].Weight);
  // C had no errors but keeps a share above zero, so it still turns up in the drill.
  EXPECT_GT(symbols['C'].Weight, 0.0);
  EXPECT_TRUE(symbols['C'].IsSelected);
  // X occurs in the received text alone. Selection follows the symbols that were sent, so a wrong
  // answer doesn't become part of the drill.
  EXPECT_FALSE(symbols['X'].IsSelected);
  EXPECT_EQ(SelectedVolume(GenerateData).Percent, 100);
  EXPECT_EQ(Automation->SpinEditTextVolume->Value(), 10);
  EXPECT_EQ(Automation->SpinEditGroupsInRow->Value(), 5);
  EXPECT_TRUE(Automation->isVisible());
  EXPECT_EQ(Automation->PageControl->currentWidget(), Automation->TabSheetGenerator);
  EXPECT_EQ(Automation->PageControl1->currentWidget(), Automation->TabSheetSetWeight);

  Automation->ButtonCreateClick();
  // The generated text is read from the active radiogram, so Create has to leave its new one
  // active.
  const std::string drill = Frame->ActiveChild()->Memo->Lines()->GetText();
  const auto count = [&](char Ch) { return std::count(drill.begin(), drill.end(), Ch); };
  EXPECT_GT(count('A'), count('B'));
  EXPECT_GT(count('B'), count('C'));
  EXPECT_GT(count('C'), 0);
}

// The drill takes the keyboard to the generator, whether it was showing or not.
TEST_F(CopyCheckTest, TheDrillHandsTheKeyboardToTheGenerator) {
  Radiogram("\nAAAAA BBBBB");
  Radiogram("\nAAAAA BBBBX");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  for (const bool shown : {false, true}) {
    Automation->setVisible(shown);
    // The check window is made active first, so that the later wait proves the drill moved the
    // keyboard even when the generator was already showing. Activation comes through the window
    // system, hence the waits.
    Check->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Check.get())) << shown;
    Check->ButtonDrillClick();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Automation.get())) << "showing before: " << shown;
  }
}

// A radiogram of Groups five-symbol groups, ten to a row.
std::string ManyGroups(int Groups, char Symbol) {
  // The symbol cycles through seven values: from 'A' the groups run AAAAA to GGGGG and start
  // again. Every tenth group, k = 9, 19 and so on, ends its row with LF instead of a space.
  std::string text = "\n";
  for (int k = 0; k < Groups; ++k)
    text += std::string(5, static_cast<char>(Symbol + k % 7)) + (k % 10 == 9 ? "\n" : " ");
  return text;
}

TEST_F(CopyCheckTest, CheckRunsBesideTheInterfaceWithItsProgressShown) {
  Radiogram(ManyGroups(3000, 'A'));
  // The received text is the sent one without its last 10 groups, which gives the GroupsMissed of
  // 10 below.
  TFormChild* received = Radiogram(ManyGroups(2990, 'A'));
  // The spy is connected before the command runs, so the first progress values are recorded too.
  QSignalSpy progress(Check->ProgressBarCheck, &QProgressBar::valueChanged);
  Frame->TransmissionCheck->Execute();
  // The state of a running check is read before WaitForCheck, because processing events could
  // deliver the result and end it.
  EXPECT_TRUE(Check->Checking());
  EXPECT_TRUE(Check->ProgressBarCheck->isVisibleTo(Check.get()));
  EXPECT_FALSE(Check->ButtonCheck->isEnabled());
  EXPECT_FALSE(Check->ButtonCopy->isEnabled());
  WaitForCheck();
  EXPECT_FALSE(Check->ProgressBarCheck->isVisibleTo(Check.get()));
  EXPECT_TRUE(Check->ButtonCheck->isEnabled());
  EXPECT_TRUE(Check->ButtonCopy->isEnabled());
  EXPECT_EQ(Check->Result().GroupsMissed, 10);
  EXPECT_FALSE(received->SymbolMarks().empty());
  ASSERT_FALSE(progress.isEmpty());
  // Progress may stand still but must not go back. The loop starts at 1 because each value is
  // compared with the one before it.
  for (int k = 1; k < progress.count(); ++k)
    EXPECT_GE(progress[k][0].toInt(), progress[k - 1][0].toInt());
  EXPECT_GT(progress.back()[0].toInt(), 0);

  // Closed while it runs, the check ends and leaves neither a report nor marks.
  Check->ButtonCheckClick();
  ASSERT_TRUE(Check->Checking());
  Check->ButtonCloseClick();
  EXPECT_FALSE(Check->Checking());
  // Gives anything still queued by the stopped check a chance to arrive, so a late result would
  // show up in the expectations below.
  QApplication::processEvents();
  EXPECT_FALSE(Check->ButtonCopy->isEnabled());
  EXPECT_TRUE(received->SymbolMarks().empty());
  EXPECT_TRUE(Report().empty() || Check->MemoReport->toPlainText().isEmpty());
}

// The generator's "=" before its first row is keyed but is no group, with the formatting on.
TEST_F(CopyCheckTest, GeneratorFramingIsNoGroup) {
  for (const bool formatting : {true, false}) {
    SCOPED_TRACE(formatting);
    // The setting is made before the check, which depends on it for what counts as framing.
    Automation->CheckBoxFormating->setChecked(formatting);
    Radiogram("\n=|12345|_|67890|_");
    Radiogram("\n= 12345 67890");
    Frame->TransmissionCheck->Execute();
    WaitForCheck();
    // Without formatting "=" is counted as a group next to 12345 and 67890, giving 3. The bars and
    // underscores add no group in either case.
    EXPECT_EQ(Check->Result().GroupsSent, formatting ? 2 : 3);
    EXPECT_EQ(Check->Result().Symbols['='].Sent, formatting ? 0 : 1);
    EXPECT_EQ(Frame->GeneratorFraming(),
              formatting ? std::vector<std::string>{"="} : std::vector<std::string>{});
  }
}

TEST_F(CopyCheckTest, ReportSaysWhenTheFirstLineWasTakenAsGroups) {
  Radiogram("\n12345 67890\nABCDE FGHIJ");
  Radiogram("12345 67890\nABCDE FGHIJ");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  // The received text has no heading, so all 4 groups can be right only if its first line was read
  // as groups.
  EXPECT_EQ(Check->Result().GroupsCorrect, 4);
  EXPECT_NE(Report().find(AnsiText("Первая строка принята как группы")), std::string::npos);
}

// The English file's texts and its locale's decimal point.
TEST_F(CopyCheckTest, EnglishReportSpeaksOfSymbolsWithADecimalPoint) {
  Check->InitLanguage(TUMBEL_SOURCE_DIR "/resources/Eng.lng");
  Radiogram("\n\x80\x81\x82\x83\x84");
  Radiogram("\n\x80\x81\x82\x83\x85");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  EXPECT_NE(Report().find("symbol|   sent   | errors |"), std::string::npos) << Report();
  // One wrong symbol of 5 sent gives 20.0.
  EXPECT_NE(Report().find("errors (%): 20.0"), std::string::npos) << Report();
  EXPECT_EQ(Report().find("20,0"), std::string::npos);
}

TEST_F(CopyCheckTest, CopyIsToldInTheStatusBarAndTheReportSavedAsUtf8WhenChosen) {
  Radiogram("\n\x80\x81\x82\x83\x84");
  Radiogram("\n\x80\x81\x82\x83\x85");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  Check->ButtonCopyClick();
  EXPECT_EQ(Frame->StatusPanels[2]->text(),
            QString::fromUtf8("Отчёт о проверке скопирован в буфер обмена"));

  // This first save has two uses: it writes report.txt for the comparison of bytes below, and its
  // recorded call supplies the file filter.
  UI.SaveAnswers.push_back({true, Path("report"), 0});
  Check->ButtonSaveClick();
  const std::string filter = UI.Calls.back().FileOptions.Filter;
  EXPECT_EQ(filter, Frame->RadiogramFileFilter + AnsiText("|Текст UTF-8|*.txt"));
  // A filter is a row of name and pattern pairs, so n bars make (n + 1) / 2 entries, and less 1
  // gives the index of the last, the UTF-8 one. With 3 bars that is 2 entries and index 1.
  const int utf8 = static_cast<int>(std::count(filter.begin(), filter.end(), '|') + 1) / 2 - 1;
  UI.SaveAnswers.push_back({true, Path("report-utf8.txt"), utf8});
  Check->ButtonSaveClick();
  QString expected;
  for (const std::string& line : Check->ReportLines())
    expected += OemToDisplayQString(line) + "\r\n";
  EXPECT_EQ(QString::fromUtf8(ReadBytes(Path("report-utf8.txt")).c_str()), expected);
  // Both files hold the same report, so different bytes show that the chosen filter changed the
  // encoding.
  EXPECT_NE(ReadBytes(Path("report-utf8.txt")), ReadBytes(Path("report.txt")));
  // Guards the expected text itself: if the conversion garbled it, the comparison above could
  // still match.
  EXPECT_NE(expected.indexOf(QString::fromUtf8("ПРОВЕРКА ПРИЁМА")), -1);
}

TEST_F(CopyCheckTest, CommandNeedsARadiogram) {
  Frame->TransmissionCheck->Update();
  EXPECT_FALSE(Frame->TransmissionCheck->isEnabled());
}

TEST_F(CopyCheckTest, TextsFromTheLanguageFile) {
  WriteBytes(Path("Eng.lng"),
             "[Transmission]\r\nCheck=Check the copy...\r\n"
             "[FormCopyCheck]\r\nCaption=Copy check\r\nGroupsSent=groups sent:\r\n");
  // The frame and the form each load their own texts, so both need the call: the command's text is
  // in one section, the caption and report labels in the other.
  Frame->InitLanguage(Path("Eng.lng"));
  Check->InitLanguage(Path("Eng.lng"));
  EXPECT_EQ(Frame->TransmissionCheck->text(), QStringLiteral("Check the copy..."));
  EXPECT_EQ(Check->windowTitle(), QStringLiteral("Copy check"));
  Radiogram("\n12345");
  Radiogram("\n12345");
  Frame->TransmissionCheck->Execute();
  WaitForCheck();
  // The label from the file is aligned like the built-in ones: 8 spaces and 12 characters make the
  // 20 columns.
  EXPECT_NE(Report().find("        groups sent: 1"), std::string::npos);
}

} // namespace
