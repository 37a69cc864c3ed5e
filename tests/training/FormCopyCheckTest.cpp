// The copy check in the frame: the command, the choice of the sent radiogram, the report and its
// copy and file, the marks in the received radiogram and the drill handed to the generator.
#include "AnsiText.h"
#include "Clipboard.h"
#include "GenerateAnalizeData.h"
#include "ScriptedModalUI.h"
#include "Unit_DialogAutomation.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"
#include "Unit_FormCopyCheck.h"
#include "Unit_FormMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string Oem(const char* Utf8) {
  return AnsiToOem(AnsiText(Utf8));
}

std::string ReadBytes(const std::string& Path) {
  QFile file(AnsiToQString(Path));
  if (!file.open(QIODevice::ReadOnly))
    return "<missing>";
  return file.readAll().toStdString();
}

void WriteBytes(const std::string& Path, const std::string& Bytes) {
  QFile file(AnsiToQString(Path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

using TMarks = std::map<std::pair<int, int>, TColor>;

class CopyCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetModalUI(&UI);
    SetClipboard(&Clip);
    Frame = std::make_unique<TFormMain>();
    Frame->FormCreate(Dir.filePath("Tumbel2"));
    Settings = std::make_unique<TDialogSettings>();
    Automation = std::make_unique<TDialogAutomation>();
    Frame->AttachDialogAutomation(Automation.get());
    Check = std::make_unique<TFormCopyCheck>();
    Frame->AttachFormCopyCheck(Check.get());
    Frame->show();
  }
  void TearDown() override {
    for (TFormChild* child : Frame->Children())
      child->Modified = false;
    Check.reset();
    Automation.reset();
    Settings.reset();
    Frame.reset();
    SetClipboard(nullptr);
    SetModalUI(nullptr);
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
  std::string Report() const { return QStringToAnsi(Check->MemoReport->toPlainText()); }

  QTemporaryDir Dir;
  TScriptedModalUI UI;
  TMemoryClipboard Clip;
  std::unique_ptr<TFormMain> Frame;
  std::unique_ptr<TDialogSettings> Settings;
  std::unique_ptr<TDialogAutomation> Automation;
  std::unique_ptr<TFormCopyCheck> Check;
};

TEST_F(CopyCheckTest, CommandChecksTheActiveRadiogramAgainstTheOtherOneAndMarksIt) {
  TFormChild* sent = Radiogram("\n12345 67890 ABCDE FGHIJ");
  TFormChild* received = Radiogram("\n12X45 ABCDE FGHIJ");
  ASSERT_EQ(Frame->TransmissionCheck->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F9));
  Frame->TransmissionCheck->Update();
  ASSERT_TRUE(Frame->TransmissionCheck->isEnabled());
  Frame->TransmissionCheck->Execute();

  EXPECT_TRUE(Check->isVisible());
  EXPECT_EQ(Check->Received(), received);
  EXPECT_EQ(Check->ComboBoxSent->currentText(), sent->windowTitle());
  EXPECT_EQ(Check->Result().GroupsMissed, 1);
  EXPECT_EQ(Check->Result().SymbolsWrong, 1);
  EXPECT_NE(Report().find(AnsiText("     групп передано: 4")), std::string::npos);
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
  ASSERT_FALSE(received->SymbolMarks().empty());
  received->Memo->InsertText("1");
  QApplication::processEvents();
  EXPECT_TRUE(received->SymbolMarks().empty());

  Check->ButtonCheckClick();
  ASSERT_FALSE(received->SymbolMarks().empty());
  Check->ButtonCloseClick();
  EXPECT_FALSE(Check->isVisible());
  EXPECT_TRUE(received->SymbolMarks().empty());
}

TEST_F(CopyCheckTest, SentRadiogramFromAFileAndTheErrorOfAnUnreadableOne) {
  WriteBytes(Path("sent.txt"), "header\r\n12345 67890\r\n");
  Radiogram("\n12345");
  Frame->TransmissionCheck->Execute();
  EXPECT_FALSE(Check->ButtonCheck->isEnabled()); // no other radiogram open

  UI.OpenAnswers.push_back({true, Path("sent.txt")});
  Check->ButtonFileClick();
  EXPECT_EQ(Check->ComboBoxSent->currentText(), QStringLiteral("sent.txt"));
  EXPECT_EQ(Check->Result().GroupsSent, 2);
  EXPECT_EQ(Check->Result().GroupsMissed, 1);

  UI.OpenAnswers.push_back({true, Path("none.txt")});
  Check->ButtonFileClick();
  ASSERT_FALSE(UI.Calls.empty());
  EXPECT_EQ(UI.Calls.back().Kind, "error");
  EXPECT_EQ(UI.Calls.back().Text, "Cannot open file " + Path("none.txt"));
  EXPECT_EQ(Check->ComboBoxSent->count(), 1);
}

TEST_F(CopyCheckTest, FilesStayOfferedAndAClosedRadiogramIsNotCheckedAsEmpty) {
  WriteBytes(Path("sent.txt"), "header\r\n12345\r\n");
  TFormChild* other = Radiogram("\n67890");
  Radiogram("\n12345");
  Frame->TransmissionCheck->Execute();
  UI.OpenAnswers.push_back({true, Path("sent.txt")});
  Check->ButtonFileClick();
  Frame->TransmissionCheck->Execute();
  ASSERT_EQ(Check->ComboBoxSent->count(), 2);
  EXPECT_EQ(Check->ComboBoxSent->currentText(), QStringLiteral("sent.txt"));
  EXPECT_EQ(Check->Result().GroupsCorrect, 1);

  Check->ComboBoxSent->setCurrentIndex(0);
  other->Modified = false;
  delete other;
  Check->ButtonCheckClick();
  EXPECT_EQ(Check->Result().GroupsSent, 1); // still the file's check
  EXPECT_EQ(Check->Result().GroupsCorrect, 1);
}

TEST_F(CopyCheckTest, ReportCopiedAsTextAndSavedAsARadiogramFile) {
  Radiogram("\n\x80\x81\x82\x83\x84"); // АБВГД
  Radiogram("\n\x80\x81\x82\x83\x85"); // АБВГЕ
  Frame->TransmissionCheck->Execute();
  std::string lines;
  for (const std::string& line : Check->ReportLines())
    lines += line + "\r\n";
  ASSERT_NE(lines.find(Oem("  Д   |    1     |   1    | 100,0  | Е:1")), std::string::npos);

  Check->ButtonCopyClick();
  EXPECT_EQ(Clip.GetAsText(), lines);

  UI.SaveAnswers.push_back({true, Path("report")});
  Check->ButtonSaveClick();
  EXPECT_EQ(ReadBytes(Path("report.txt")), lines);
}

TEST_F(CopyCheckTest, HardSignForSoftSignCountsRightOnlyWithTheOption) {
  Radiogram("\n\x9A\x9A\x9A\x9A\x9A");
  Radiogram("\n\x9C\x9C\x9C\x9C\x9C");
  Frame->TransmissionCheck->Execute();
  EXPECT_FALSE(Check->CheckBoxHardSign->isChecked());
  EXPECT_EQ(Check->Result().SymbolsWrong, 5);
  Check->CheckBoxHardSign->click();
  EXPECT_EQ(Check->Result().SymbolsWrong, 0);
  EXPECT_EQ(Check->Result().GroupsCorrect, 1);
}

TEST_F(CopyCheckTest, DrillWeighsTheWeakSymbolsAndTheGeneratorWritesThemMoreOften) {
  Radiogram("\nAAAAA AAAAA BBBBB BBBBB CCCCC\nAAAAA AAAAA BBBBB BBBBB CCCCC");
  // A: 3 of 20 wrong, B: 1 of 20, C: none.
  Radiogram("\nAXAXA AAAAA BBBBX BBBBB CCCCC\nAAAAA AAXAA BBBBB BBBBB CCCCC");
  Frame->TransmissionCheck->Execute();
  Check->ButtonDrillClick();

  const auto& symbols = GenerateData.Symbols;
  EXPECT_GT(symbols['A'].Weight, symbols['B'].Weight);
  EXPECT_GT(symbols['B'].Weight, symbols['C'].Weight);
  EXPECT_GT(symbols['C'].Weight, 0.0);
  EXPECT_TRUE(symbols['C'].IsSelected);
  EXPECT_FALSE(symbols['X'].IsSelected);
  EXPECT_EQ(SelectedVolume(GenerateData).Percent, 100);
  EXPECT_EQ(Automation->SpinEditTextVolume->Value(), 10);
  EXPECT_EQ(Automation->SpinEditGroupsInRow->Value(), 5);
  EXPECT_TRUE(Automation->isVisible());
  EXPECT_EQ(Automation->PageControl->currentWidget(), Automation->TabSheetGenerator);
  EXPECT_EQ(Automation->PageControl1->currentWidget(), Automation->TabSheetSetWeight);

  Automation->ButtonCreateClick();
  const std::string drill = Frame->ActiveChild()->Memo->Lines()->GetText();
  const auto count = [&](char Ch) { return std::count(drill.begin(), drill.end(), Ch); };
  EXPECT_GT(count('A'), count('B'));
  EXPECT_GT(count('B'), count('C'));
  EXPECT_GT(count('C'), 0);
}

TEST_F(CopyCheckTest, CommandNeedsARadiogram) {
  Frame->TransmissionCheck->Update();
  EXPECT_FALSE(Frame->TransmissionCheck->isEnabled());
}

TEST_F(CopyCheckTest, TextsFromTheLanguageFile) {
  WriteBytes(Path("Eng.lng"),
             "[Transmission]\r\nCheck=Check the copy...\r\n"
             "[FormCopyCheck]\r\nCaption=Copy check\r\nGroupsSent=groups sent:\r\n");
  Frame->InitLanguage(Path("Eng.lng"));
  Check->InitLanguage(Path("Eng.lng"));
  EXPECT_EQ(Frame->TransmissionCheck->text(), QStringLiteral("Check the copy..."));
  EXPECT_EQ(Check->windowTitle(), QStringLiteral("Copy check"));
  Radiogram("\n12345");
  Radiogram("\n12345");
  Frame->TransmissionCheck->Execute();
  EXPECT_NE(Report().find("        groups sent: 1"), std::string::npos);
}

} // namespace
