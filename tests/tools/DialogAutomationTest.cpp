// The generator and analyser window inside the frame: the weights page, the generator's
// command, the analyser's report and hand-over, the settings and texts it keeps, its keys, its
// fonts and the frame's two commands.
#include "Unit_DialogAutomation.h"

#include "AccessibleControls.h"
#include "AnsiText.h"
#include "Clipboard.h"
#include "CodePages.h"
#include "IniFile.h"
#include "ScriptedModalUI.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"
#include "Unit_FormMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

std::string Oem(const char* Utf8) {
  return ConvertToOem(AnsiText(Utf8));
}

std::string Utf8(const QString& Text) {
  return Text.toStdString();
}

// Types the characters as a keyboard of any layout does: key events that carry their text.
void TypeText(QWidget* Widget, const QString& Text) {
  for (QChar ch : Text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(Widget, &press);
  }
}

class DialogAutomationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetModalUI(&UI);
    SetClipboard(&Clip);
    GenerateData = TGenerateAnalizeData();
    AnalizeData = TGenerateAnalizeData();
    Frame = std::make_unique<TFormMain>();
    Frame->FormCreate(Dir.filePath("Tumbel2"));
    Settings = std::make_unique<TDialogSettings>();
    Frame->show();
    CreateWindow();
  }
  void TearDown() override {
    for (TFormChild* child : Frame->Children())
      child->Modified = false;
    Window.reset();
    Settings.reset();
    Frame.reset();
    SetClipboard(nullptr);
    SetModalUI(nullptr);
  }
  void CreateWindow() {
    Window = std::make_unique<TDialogAutomation>();
    Frame->AttachDialogAutomation(Window.get());
    Window->RandomSeed = [] { return 4711u; };
  }
  // The window destroyed at exit and created again at the next start.
  void Restart() {
    Window->FormDestroy();
    Window.reset();
    CreateWindow();
  }
  void WriteIni(const std::string& Bytes) {
    QFile file(QString::fromStdString(Frame->IniFileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }
  std::string Setting(const char* Key) const {
    return TIniFile(Frame->IniFileName).ReadString("DialogAutomation", Key, "<missing>");
  }
  void Check(int Code, bool Checked = true) {
    Window->CheckListBoxSetSymbols->item(Code - 32)->setCheckState(Checked ? Qt::Checked
                                                                           : Qt::Unchecked);
  }
  void CheckDigits() {
    for (int code = '0'; code <= '9'; ++code)
      Check(code);
  }
  std::string WeightCell(int Row) const { return Window->StringGridSymbols->Cell(2, Row); }
  // Binds the weight edit to a grid row as a click in the grid does, then types.
  void TypeWeight(int Row, const QString& Keys) {
    Window->StringGridSymbols->SetRow(Row);
    Window->EditWeight->selectAll();
    QTest::keyClicks(Window->EditWeight, Keys);
  }
  TFormChild* NewDocument(const std::string& Text) {
    Frame->FileNewExecute();
    TFormChild* child = Frame->ActiveChild();
    child->Memo->Lines()->SetText(Text);
    return child;
  }
  std::vector<std::string> DocumentLines() const {
    std::vector<std::string> lines;
    TStrings* text = Frame->ActiveMemo()->Lines();
    for (int i = 0; i < text->Count(); ++i)
      lines.push_back(text->Get(i));
    return lines;
  }
  std::vector<std::string> StatisticLines() const {
    std::vector<std::string> lines;
    const std::string text = Window->MemoStatistic->OemText();
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
  }
  bool Checked(TAction* Command) {
    Command->Update();
    return Command->isChecked();
  }

  QTemporaryDir Dir;
  TScriptedModalUI UI;
  TMemoryClipboard Clip;
  std::unique_ptr<TFormMain> Frame;
  std::unique_ptr<TDialogSettings> Settings;
  std::unique_ptr<TDialogAutomation> Window;
};

TEST_F(DialogAutomationTest, StartsHiddenAtItsFixedSizeWithNoSymbolSelected) {
  EXPECT_FALSE(Window->isVisible());
  EXPECT_EQ(Window->size(), QSize(512, 428));
  EXPECT_TRUE(Window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Utf8(Window->windowTitle()), "Автоматизация");
  ASSERT_EQ(Window->CheckListBoxSetSymbols->count(), 224);
  EXPECT_EQ(Window->CheckListBoxSetSymbols->item(0)->text(), " ");
  EXPECT_EQ(DisplayToOem(Window->CheckListBoxSetSymbols->item(223)->text()), "\xFF");
  EXPECT_EQ(Utf8(Window->CheckListBoxSetSymbols->item(0x80 - 32)->text()), "А");
  EXPECT_TRUE(Window->StringGridSymbols->isHidden());
  EXPECT_FALSE(Window->Shape1->isHidden());
  EXPECT_FALSE(Window->EditWeight->isEnabled());
  EXPECT_EQ(Window->EditWeight->text(), "");
  EXPECT_FALSE(Window->Gauge->isHidden());
  EXPECT_EQ(Window->Gauge->value(), 0);
  EXPECT_TRUE(Window->LabelOverVolume->isHidden());
  EXPECT_EQ(Window->CurrentWeightRow, 0);
}

TEST_F(DialogAutomationTest, CheckingASymbolListsItWithWeightZeroAndUncheckingLosesTheWeight) {
  Check('A');
  ASSERT_FALSE(Window->StringGridSymbols->isHidden());
  ASSERT_EQ(Window->StringGridSymbols->RowCount(), 2);
  EXPECT_EQ(Window->StringGridSymbols->Cell(0, 0), Oem("№"));
  EXPECT_EQ(Window->StringGridSymbols->Cell(1, 0), Oem("знак"));
  EXPECT_EQ(Window->StringGridSymbols->Cell(2, 0), Oem("вес (%)"));
  EXPECT_EQ(Window->StringGridSymbols->Cell(0, 1), "65");
  EXPECT_EQ(Window->StringGridSymbols->Cell(1, 1), "A");
  EXPECT_EQ(WeightCell(1), "0");
  EXPECT_EQ(Window->CurrentWeightRow, 1);
  EXPECT_TRUE(Window->EditWeight->isEnabled());
  EXPECT_EQ(Window->EditWeight->text(), "0");

  TypeWeight(1, "40");
  EXPECT_EQ(GenerateData.Symbols['A'].Weight, 40);
  Check('A', false);
  EXPECT_EQ(GenerateData.Symbols['A'].Weight, 0);
  EXPECT_TRUE(Window->StringGridSymbols->isHidden());
  Check('A');
  EXPECT_EQ(GenerateData.Symbols['A'].Weight, 0);
  EXPECT_EQ(Window->EditWeight->text(), "0");
}

TEST_F(DialogAutomationTest, EqualisingThreeAndFourSymbols) {
  for (int code : {int('a'), int('b'), int('c')})
    Check(code);
  Window->ButtonSetWeightAuto->click();
  for (int row = 1; row <= 3; ++row)
    EXPECT_EQ(WeightCell(row), "33,3333333333333");
  EXPECT_EQ(Window->EditWeight->text(), "33,3333333333333");
  EXPECT_EQ(Window->Gauge->value(), 100);
  Check('d');
  Window->ButtonSetWeightAuto->click();
  for (int row = 1; row <= 4; ++row)
    EXPECT_EQ(WeightCell(row), "25");
  EXPECT_EQ(GenerateData.Symbols['d'].Weight, 25);
  EXPECT_EQ(Window->Gauge->value(), 100);
}

TEST_F(DialogAutomationTest, WeightEditTakesDigitsAndOneComma) {
  Check('A');
  TypeWeight(1, "12.5");
  EXPECT_EQ(Window->EditWeight->text(), "12,5");
  EXPECT_EQ(GenerateData.Symbols['A'].Weight, 12.5);
  EXPECT_EQ(WeightCell(1), "12,5");
  QTest::keyClicks(Window->EditWeight, ",x-");
  EXPECT_EQ(Window->EditWeight->text(), "12,5") << "a second comma and other keys are refused";
  QTest::keyClick(Window->EditWeight, Qt::Key_Backspace);
  EXPECT_EQ(Window->EditWeight->text(), "12,");
  EXPECT_EQ(GenerateData.Symbols['A'].Weight, 12);
  QTest::keyClick(Window->EditWeight, Qt::Key_Return);
  EXPECT_EQ(Window->EditWeight->selectedText(), "12,") << "Enter selects the whole text";

  // A paste is filtered after the fact.
  Window->EditWeight->selectAll();
  Window->EditWeight->insert("1a2,3b");
  EXPECT_EQ(Window->EditWeight->text(), "12,3");
  EXPECT_EQ(GenerateData.Symbols['A'].Weight, 12.3);

  TypeWeight(1, "150");
  EXPECT_EQ(Window->EditWeight->text(), "150");
  EXPECT_EQ(GenerateData.Symbols['A'].Weight, 100);
  EXPECT_EQ(WeightCell(1), "100");
}

TEST_F(DialogAutomationTest, WeightsOverAHundredShowByHowMuch) {
  Check('1');
  Check('2');
  TypeWeight(1, "60");
  TypeWeight(2, "70");
  EXPECT_TRUE(Window->Gauge->isHidden());
  ASSERT_FALSE(Window->LabelOverVolume->isHidden());
  EXPECT_EQ(Utf8(Window->LabelOverVolume->text()), "больше на 30%");
  EXPECT_EQ(Window->LabelOverVolume->x(), Window->LabelVolume->geometry().right() + 1);
  // Its box is the tool bar's band above the grid, and its text fits the box.
  const QRect label = Window->LabelOverVolume->geometry();
  const QFontMetrics metrics(Window->LabelOverVolume->font());
  EXPECT_GE(label.top(), 0);
  EXPECT_LE(label.bottom(), Window->StringGridSymbols->geometry().top() - 1);
  EXPECT_GE(label.height(), metrics.height());
  EXPECT_GE(label.width(), metrics.horizontalAdvance(Window->LabelOverVolume->text()));
  TypeWeight(2, "40");
  EXPECT_FALSE(Window->Gauge->isHidden());
  EXPECT_EQ(Window->Gauge->value(), 100);
  EXPECT_EQ(Window->Gauge->x(), Window->LabelVolume->geometry().right() + 1);
  EXPECT_TRUE(Window->LabelOverVolume->isHidden());
}

TEST_F(DialogAutomationTest, ResetClearsTheTableButKeepsTheParameters) {
  CheckDigits();
  Window->ButtonSetWeightAuto->click();
  Window->SpinEditTextVolume->SetValue(7);
  Window->ButtonSetDeafultOptions->click();
  for (int i = 0; i < Window->CheckListBoxSetSymbols->count(); ++i)
    EXPECT_EQ(Window->CheckListBoxSetSymbols->item(i)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(Window->StringGridSymbols->isHidden());
  EXPECT_FALSE(GenerateData.Symbols['5'].IsSelected);
  EXPECT_EQ(GenerateData.Symbols['5'].Weight, 0);
  EXPECT_EQ(Window->SpinEditTextVolume->Value(), 7);
  EXPECT_EQ(Window->Gauge->value(), 0);
}

TEST_F(DialogAutomationTest, DefaultGenerationOpensARadiogramOfFourLines) {
  CheckDigits();
  Window->ButtonSetWeightAuto->click();
  Window->ButtonCreate->click();
  ASSERT_EQ(Frame->Children().size(), 1u);
  const std::vector<std::string> lines = DocumentLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "");
  std::string all;
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].substr(0, 2), i == 1 ? "=|" : " |");
    EXPECT_EQ(lines[i].substr(lines[i].size() - 2), "|_");
    all += lines[i];
  }
  for (char digit = '0'; digit <= '9'; ++digit)
    EXPECT_EQ(std::count(all.begin(), all.end(), digit), 10) << digit;
  EXPECT_EQ(GenerateData.SymbolCount, 100);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Frame->ActiveChild()->Modified);
  // The same seed, the same text: the window's text is the generator's.
  TRandomSource random(4711);
  TGenerateAnalizeData data = GenerateData;
  EXPECT_EQ(
      Frame->ActiveMemo()->Lines()->GetText(), "\r\n" + [&] {
        std::string text = GenerateText(data, TGeneratorParameters(), random);
        std::string crlf;
        for (char c : text)
          crlf += c == '\r' ? std::string("\r\n") : std::string(1, c);
        return crlf;
      }());
}

TEST_F(DialogAutomationTest, NoVolumeGivesOneEmptyLineAndFormattingOffSpaces) {
  Window->SpinEditTextVolume->SetValue(0);
  Window->ButtonCreate->click();
  EXPECT_EQ(DocumentLines(), std::vector<std::string>{""});

  Check('x');
  Window->ButtonSetWeightAuto->click();
  Window->SpinEditTextVolume->SetValue(10);
  Window->CheckBoxFormating->click();
  EXPECT_FALSE(Window->Edit22->isEnabled());
  Window->ButtonCreate->click();
  const std::vector<std::string> expected = {"", " xxxxx xxxxx xxxxx xxxxx xxxxx ",
                                             " xxxxx xxxxx xxxxx xxxxx xxxxx "};
  EXPECT_EQ(DocumentLines(), expected);
}

TEST_F(DialogAutomationTest, WhatCannotBeBuiltIsRefusedBeforeAnyRadiogramOpens) {
  TGenerateAnalizeData huge;
  huge.Symbols['a'].IsSelected = true;
  huge.Symbols['a'].Weight = 1e9; // more than the weight edit takes, as another tool may hand
  const struct {
    const char* What;
    std::string Volume;
    int Groups;
    bool Huge;
    const QString* Message;
  } cases[] = {
      {"no groups in a row", "20", 0, false, &Window->MsgGroupsInRow},
      {"one group past the largest volume", std::to_string(MaxTextVolume + 1), 5, false,
       &Window->MsgTextVolume},
      {"the former largest volume", "429496729", 5, false, &Window->MsgTextVolume},
      {"a pool too long to draw from", "1000", 5, true, &Window->MsgPoolSize},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Window->SetGenerateData(c.Huge ? huge : TGenerateAnalizeData());
    Window->SpinEditTextVolume->SetText(QString::fromStdString(c.Volume));
    Window->SpinEditGroupsInRow->SetValue(c.Groups);
    UI.Calls.clear();
    Window->ButtonCreate->click();
    EXPECT_TRUE(Frame->Children().empty());
    ASSERT_EQ(UI.Calls.size(), 1u);
    EXPECT_EQ(UI.Calls[0].Kind, "error");
    EXPECT_EQ(UI.Calls[0].Text, QStringToAnsi(*c.Message));
  }
  EXPECT_EQ(Utf8(Window->MsgGroupsInRow), "Число групп в строке должно быть больше нуля.");
  EXPECT_TRUE(Window->MsgTextVolume.contains(QString::number(MaxTextVolume)))
      << "the message names the limit";
  EXPECT_TRUE(Window->MsgPoolSize.contains(QString::number(MaxPoolSize)));
}

// With its progress shown, the generation still gives the generator's text.
TEST_F(DialogAutomationTest, AGenerationWithItsProgressShownGivesTheGeneratorsText) {
  TGenerateAnalizeData letters;
  for (int code = 'A'; code <= 'Z'; ++code) {
    letters.Symbols[static_cast<size_t>(code)].IsSelected = true;
    letters.Symbols[static_cast<size_t>(code)].Weight = 100;
  }
  Window->SetGenerateData(letters);
  Window->SpinEditTextVolume->SetValue(5000);
  Window->QuietMilliseconds = 0;
  Window->ButtonCreate->click();
  ASSERT_EQ(Frame->Children().size(), 1u);
  TRandomSource random(4711);
  TGeneratorParameters parameters;
  parameters.TextVolume = 5000;
  std::string crlf = "\r\n";
  for (char c : GenerateText(letters, parameters, random))
    crlf += c == '\r' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Frame->ActiveMemo()->Lines()->Count(), 1 + 1000);
  EXPECT_EQ(Frame->ActiveMemo()->Lines()->GetText(), crlf);
  EXPECT_EQ(GenerateData.SymbolCount, 25000);
  EXPECT_EQ(Window->findChild<QProgressDialog*>("ProgressGenerate"), nullptr);
}

// Every code at 100 % and the largest volume: minutes of work, so that the progress dialog
// shows whatever the machine.
TEST_F(DialogAutomationTest, ALongGenerationShowsItsProgressAndCancelOpensNoRadiogram) {
  TGenerateAnalizeData all;
  for (TSymbolEntry& entry : all.Symbols) {
    entry.IsSelected = true;
    entry.Weight = 100;
  }
  Window->SetGenerateData(all);
  Window->SpinEditTextVolume->SetValue(MaxTextVolume);
  Window->show();
  QProgressDialog* seen = nullptr;
  QWidget* modal = nullptr;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* progress = Window->findChild<QProgressDialog*>("ProgressGenerate");
    if (seen || !progress || !progress->isVisible())
      return;
    seen = progress;
    modal = QApplication::activeModalWidget();
    EXPECT_EQ(progress->labelText(), Window->MsgGenerating);
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(Utf8(cancel->text()), "О&тмена");
    cancel->click();
  });
  watch.start(10);
  Window->ButtonCreate->click();
  watch.stop();
  ASSERT_NE(seen, nullptr) << "no progress dialog";
  EXPECT_EQ(modal, seen) << "nothing else takes input meanwhile";
  EXPECT_TRUE(Frame->Children().empty());
  EXPECT_TRUE(UI.Calls.empty());
  EXPECT_EQ(Window->findChild<QProgressDialog*>("ProgressGenerate"), nullptr);

  // The window goes on as before.
  Window->SetGenerateData(TGenerateAnalizeData());
  CheckDigits();
  Window->ButtonSetWeightAuto->click();
  Window->SpinEditTextVolume->SetValue(20);
  Window->ButtonCreate->click();
  EXPECT_EQ(Frame->Children().size(), 1u);
  EXPECT_EQ(DocumentLines().size(), 5u);
}

TEST_F(DialogAutomationTest, SpinEditsKeepOnlyDigits) {
  Window->SpinEditTextVolume->SetText("");
  QTest::keyClicks(Window->SpinEditTextVolume, "1a-2");
  EXPECT_EQ(Window->SpinEditTextVolume->Text(), "12");
  Window->SpinEditGroupsInRow->SetText("-5x");
  EXPECT_EQ(Window->SpinEditGroupsInRow->Text(), "5");
  Window->SpinEditGroupsInRow->SetText("99999999999");
  EXPECT_EQ(Window->SpinEditGroupsInRow->Value(), 0) << "not a 32-bit number";
  Window->SpinEditGroupsInRow->SetValue(0);
  Window->SpinEditGroupsInRow->stepBy(-1);
  EXPECT_EQ(Window->SpinEditGroupsInRow->Value(), 0);
  Window->SpinEditGroupsInRow->stepBy(3);
  EXPECT_EQ(Window->SpinEditGroupsInRow->Value(), 3);
}

TEST_F(DialogAutomationTest, SettingsComeBackWithTheirSpaces) {
  Window->SpinEditTextVolume->SetValue(33);
  Window->SpinEditGroupsInRow->SetValue(4);
  Window->CheckBoxFormating->click();
  Window->Edit11->SetOemText(" ");
  Window->Edit23->SetOemText(" x ");
  Window->MemoDevideSymbols->SetOemText(" ;");
  Restart();
  EXPECT_EQ(Setting("Format11"), " ");
  EXPECT_EQ(Setting("Format23"), " x ");
  EXPECT_EQ(Setting("DevideSymbols"), " ;");
  EXPECT_EQ(Setting("TextVolume"), "33");
  EXPECT_EQ(Setting("GroupsInRow"), "4");
  EXPECT_EQ(Setting("Formating"), "0");
  EXPECT_EQ(Window->SpinEditTextVolume->Value(), 33);
  EXPECT_EQ(Window->SpinEditGroupsInRow->Value(), 4);
  EXPECT_FALSE(Window->CheckBoxFormating->isChecked());
  EXPECT_FALSE(Window->Edit11->isEnabled()) << "a stored switch off greys the edits";
  EXPECT_EQ(Window->Edit11->OemText(), " ");
  EXPECT_EQ(Window->Edit23->OemText(), " x ");
  EXPECT_EQ(Window->Edit22->OemText(), "|_|");
  EXPECT_EQ(Window->MemoDevideSymbols->OemText(), " ;");
  QFile file(QString::fromStdString(Frame->IniFileName));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray ini = file.readAll();
  EXPECT_TRUE(ini.contains("Format21=\" |\"\r\n"));
  EXPECT_TRUE(ini.contains("TextVolume=33\r\n")) << "numbers are not quoted";
}

TEST_F(DialogAutomationTest, MissingOrDamagedSettingsGiveTheDefaults) {
  Window.reset();
  WriteIni("[DialogAutomation]\r\nTextVolume=lots\r\nFormat21= |\r\n");
  CreateWindow();
  EXPECT_EQ(Window->SpinEditTextVolume->Value(), 20);
  EXPECT_EQ(Window->SpinEditGroupsInRow->Value(), 5);
  EXPECT_TRUE(Window->CheckBoxFormating->isChecked());
  EXPECT_EQ(Window->Edit11->OemText(), "=|");
  EXPECT_EQ(Window->Edit21->OemText(), "|") << "unquoted, the leading space is trimmed";
  EXPECT_EQ(Window->Edit33->OemText(), "|_");
}

TEST_F(DialogAutomationTest, LanguageFileSetsTheCaptionsAndTheFrameTheCloseButtons) {
  QFile file(QString::fromStdString(Frame->LanguageFileName));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Other]\r\nButtonClose=Close\r\n[DialogAutomation]\r\nCaption=Automation\r\n"
             "TabSheetAnalizatorCaption=Analyser\r\nButtonSetWeightsAuto=Equalise\r\n"
             "GroupBoxParameters=\" Parameters: \"\r\nButtonAnalize=Analyse\r\n");
  file.close();
  Frame->InitLanguage(Frame->LanguageFileName);
  Window->InitLanguage(Frame->LanguageFileName);
  EXPECT_EQ(Window->windowTitle(), "Automation");
  EXPECT_EQ(Window->PageControl->tabText(1), "Analyser");
  EXPECT_EQ(Window->ButtonSetWeightAuto->text(), "Equalise");
  EXPECT_EQ(Window->GroupBoxParameters->title(), " Parameters: ");
  EXPECT_EQ(Window->ButtonAnalize->text(), "Analyse");
  EXPECT_EQ(Window->ButtonClose1->text(), "Close");
  EXPECT_EQ(Window->ButtonClose2->text(), "Close");
  EXPECT_EQ(Utf8(Window->ButtonCreate->text()), "&СОЗДАТЬ");
  EXPECT_EQ(Utf8(Window->LabelSymbolWeight->text()), "в&ес знака: ");
}

TEST_F(DialogAutomationTest, BuiltInCaptions) {
  EXPECT_EQ(Utf8(Window->PageControl->tabText(0)), "&Генератор");
  EXPECT_EQ(Utf8(Window->PageControl1->tabText(1)), "&Выбор знаков");
  EXPECT_EQ(Utf8(Window->GroupBoxParameters->title()), " Параметры:  ");
  EXPECT_EQ(Utf8(Window->CheckBoxFormating->text()), " &Форматирование:");
  EXPECT_EQ(Utf8(Window->ButtonClose1->text()), "&Закрыть");
  EXPECT_EQ(Utf8(Window->ButtonSendData->text()), "<= О&ТПРАВИТЬ ДАННЫЕ В ГЕНЕРАТОР");
  EXPECT_EQ(Utf8(Window->LabelTextVolume->text()), " &Объем текста (в группах)");
}

TEST_F(DialogAutomationTest, EnterMovesTheFocusAndTypedLettersAreStoredInOem) {
  Window->show();
  Window->PageControl->setCurrentWidget(Window->TabSheetGenerator);
  QApplication::setActiveWindow(Window.get());
  const std::pair<QWidget*, QWidget*> moves[] = {{Window->Edit13, Window->Edit21},
                                                 {Window->Edit33, Window->ButtonCreate},
                                                 {Window->Edit11, Window->Edit12}};
  for (const auto& [from, to] : moves) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), to) << Utf8(from->objectName());
  }
  Window->Edit21->SetOemText("");
  TypeText(Window->Edit21, QString::fromUtf8("Жж1"));
  EXPECT_EQ(Window->Edit21->OemText(), "\x86\xA6"
                                       "1");
  EXPECT_EQ(Utf8(Window->Edit21->text()), "Жж1") << "shown as the same letters";

  Window->PageControl->setCurrentWidget(Window->TabSheetAnalizator);
  Window->MemoDevideSymbols->setFocus();
  TypeText(Window->MemoDevideSymbols, QString::fromUtf8(" Я"));
  QTest::keyClick(Window->MemoDevideSymbols, Qt::Key_Return);
  EXPECT_EQ(Window->MemoDevideSymbols->OemText(), " \x9F") << "no line break";
  EXPECT_EQ(QApplication::focusWidget(), Window->ButtonSendData);
}

// Without the mouse: a page's Alt key takes the focus to its tabs and Tab into the page, Space
// checks the current symbol, the arrows move along the grid's rows with the weight edit bound to
// them, and Tab leaves the grid and the dividers field.
TEST_F(DialogAutomationTest, SymbolsAreChosenAndWeightedByKeys) {
  Window->show();
  Window->PageControl->setCurrentWidget(Window->TabSheetGenerator);
  QApplication::setActiveWindow(Window.get());
  Window->ButtonCreate->setFocus();
  QTest::sendKeyEvent(QTest::Click, Window->ButtonCreate, Qt::Key(0x412), QString::fromUtf8("в"),
                      Qt::AltModifier); // Выбор знаков
  ASSERT_EQ(Window->PageControl1->currentWidget(), Window->TabSheetSelSymbols);
  EXPECT_EQ(QApplication::focusWidget(), Window->PageControl1->tabBar());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QListWidget* list = Window->CheckListBoxSetSymbols;
  ASSERT_EQ(QApplication::focusWidget(), list);
  for (int code : {int('A'), int('B')}) {
    list->setCurrentRow(code - 32);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(code - 32)->checkState(), Qt::Checked) << code;
  }
  ASSERT_EQ(Window->StringGridSymbols->RowCount(), 3);

  Window->PageControl1->setCurrentWidget(Window->TabSheetSetWeight);
  TStringGrid* grid = Window->StringGridSymbols;
  grid->setFocus();
  grid->SetRow(1);
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(Window->CurrentWeightRow, 2);
  EXPECT_EQ(grid->Cell(1, 2), "B");
  QTest::keyClick(grid, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Window->ButtonSetWeightAuto);

  Window->PageControl->setCurrentWidget(Window->TabSheetAnalizator);
  Window->MemoDevideSymbols->SetOemText(" ");
  Window->MemoDevideSymbols->setFocus();
  QTest::keyClick(Window->MemoDevideSymbols, Qt::Key_Tab);
  EXPECT_EQ(Window->MemoDevideSymbols->OemText(), " ") << "no tab typed";
  EXPECT_EQ(QApplication::focusWidget(), Window->ButtonSendData);
}

TEST_F(DialogAutomationTest, FormatEditsPasteAndCopyTheClipboardBytesUnconverted) {
  Clip.SetAsText("\x86|");
  Window->Edit12->SetOemText("");
  QTest::keyClick(Window->Edit12, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Window->Edit12->OemText(), "\x86|");
  Window->Edit12->selectAll();
  Clip.SetAsText("");
  QTest::keyClick(Window->Edit12, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clip.GetAsText(), "\x86|");
}

TEST_F(DialogAutomationTest, AnalysisOfTheActiveSelection) {
  Window->ButtonAnalize->click();
  EXPECT_EQ(StatisticLines(), std::vector<std::string>{Oem("Выделите текст для анализа!")});

  TFormChild* child = NewDocument("12345 67890");
  child->Memo->SelectAll();
  Window->MemoDevideSymbols->SetOemText(" ");
  Window->ButtonAnalize->click();
  const std::vector<std::string> lines = StatisticLines();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "    " + Oem("знаков в тексте:") + " 11");
  EXPECT_EQ(lines[9], " 48  |  0   |    1     | 10      ");
  EXPECT_EQ(AnalizeData.RowGroupCount, 2);
  EXPECT_FALSE(Window->MemoStatistic->isHidden());
  EXPECT_EQ(Window->MemoStatistic->textCursor().position(), 0);

  child->Memo->ClearSelection();
  Window->ButtonAnalize->click();
  EXPECT_EQ(StatisticLines(), std::vector<std::string>{Oem("Выделите текст для анализа!")});
}

TEST_F(DialogAutomationTest, SendingTheAnalysisFillsTheGeneratorsTable) {
  std::string text;
  for (int row = 0; row < 3; ++row)
    text += "12345 67890 12345 67890 1234\t\r\n";
  NewDocument(text + "12345 67890 12345 67890 1234\t")->Memo->SelectAll();
  Window->MemoDevideSymbols->SetOemText(" ");
  Window->show();
  Window->PageControl->setCurrentWidget(Window->TabSheetAnalizator);
  Window->ButtonAnalize->click();
  Window->ButtonSendData->click();
  EXPECT_EQ(Window->SpinEditTextVolume->Value(), 20);
  EXPECT_EQ(Window->SpinEditGroupsInRow->Value(), 5);
  EXPECT_EQ(Window->PageControl->currentWidget(), Window->TabSheetGenerator);
  EXPECT_TRUE(Window->isVisible());
  for (int code = 32; code <= 255; ++code)
    EXPECT_EQ(Window->CheckListBoxSetSymbols->item(code - 32)->checkState() == Qt::Checked,
              code >= '0' && code <= '9')
        << code;
  // The tab has no check box, yet it leads the grid.
  ASSERT_EQ(Window->StringGridSymbols->RowCount(), 12);
  EXPECT_EQ(Window->StringGridSymbols->Cell(0, 1), "9");
  EXPECT_EQ(WeightCell(1), "4");
  EXPECT_EQ(WeightCell(2), "8");
  EXPECT_EQ(Window->Gauge->value(), 100);
  EXPECT_EQ(GenerateData.Text, AnalizeData.Text);
}

TEST_F(DialogAutomationTest, SendingBeforeAnyAnalysisClearsTheGeneratorsTable) {
  CheckDigits();
  Window->ButtonSendData->click();
  EXPECT_EQ(Window->SpinEditTextVolume->Value(), 0);
  EXPECT_EQ(Window->SpinEditGroupsInRow->Value(), 0);
  EXPECT_TRUE(Window->StringGridSymbols->isHidden());
  EXPECT_EQ(Window->CheckListBoxSetSymbols->item('5' - 32)->checkState(), Qt::Unchecked);
  EXPECT_FALSE(GenerateData.Symbols['5'].IsSelected);
}

TEST_F(DialogAutomationTest, ServiceCommandsToggleTheirTabsAndFollowTheWindow) {
  EXPECT_FALSE(Checked(Frame->ServiceGenerator));
  EXPECT_FALSE(Checked(Frame->ServiceAnalizator));
  Frame->ServiceGenerator->Execute();
  EXPECT_TRUE(Window->isVisible());
  EXPECT_TRUE(Checked(Frame->ServiceGenerator));
  EXPECT_FALSE(Checked(Frame->ServiceAnalizator));
  Frame->ServiceAnalizator->Execute();
  EXPECT_TRUE(Window->isVisible());
  EXPECT_EQ(Window->PageControl->currentWidget(), Window->TabSheetAnalizator);
  EXPECT_FALSE(Checked(Frame->ServiceGenerator));
  EXPECT_TRUE(Checked(Frame->ServiceAnalizator));
  Frame->ServiceAnalizator->Execute();
  EXPECT_FALSE(Window->isVisible());
  EXPECT_FALSE(Checked(Frame->ServiceAnalizator));
  Frame->ServiceGenerator->Execute();
  Window->ButtonClose1->click();
  EXPECT_FALSE(Window->isVisible());
  EXPECT_FALSE(Checked(Frame->ServiceGenerator));
}

TEST_F(DialogAutomationTest, AppliedEditorFontReachesTheThirteenControlsAndTheGridRows) {
  Check('A');
  UI.FontAnswers.push_back({true, "DejaVu Serif"});
  Settings->BitBtnFontClick();
  Settings->ButtonAplyClick();
  std::vector<QWidget*> controls = {Window->MemoDevideSymbols, Window->MemoStatistic,
                                    Window->CheckListBoxSetSymbols, Window->StringGridSymbols};
  for (TOemEdit* edit : Window->FormatEdits())
    controls.push_back(edit);
  for (QWidget* control : controls) {
    EXPECT_EQ(control->font().family(), "DejaVu Serif") << Utf8(control->objectName());
    EXPECT_EQ(control->font().pixelSize(), Settings->OptionsFont().Height())
        << Utf8(control->objectName());
  }
  EXPECT_NE(Window->ButtonCreate->font().family(), "DejaVu Serif");
  EXPECT_EQ(Window->StringGridSymbols->rowHeight(0), Window->Edit11->height());
  EXPECT_EQ(Window->Edit11->height(), Window->Edit11->sizeHint().height());
}

TEST_F(DialogAutomationTest, ActivatingTheWindowMakesItTheLastActiveForm) {
  Window->show();
  Window->activateWindow();
  QApplication::setActiveWindow(Window.get());
  QCoreApplication::processEvents();
  EXPECT_EQ(FormMain()->LastActiveForm, Window.get());
}

TEST_F(DialogAutomationTest, ThePasteSymbolWindowInsertsIntoTheFieldThatHadTheFocus) {
  Window->show();
  Window->Edit21->SetOemText("");
  Window->Edit21->setFocus();
  Window->activateWindow();
  QApplication::setActiveWindow(Window.get());
  QCoreApplication::processEvents();
  QWidget* target = FormMain()->LastActiveForm;
  ASSERT_EQ(target, Window.get());
  ASSERT_TRUE(PasteSymbolInto(target->focusWidget(), 0x86));
  EXPECT_EQ(Window->Edit21->OemText(), "\x86");
}

// Every byte 32..255 comes back from every field that holds radiogram text as it went in: put
// in by the paste-symbol window, by the clipboard, and through the settings file.
TEST_F(DialogAutomationTest, EveryFieldGivesBackEveryByteItWasGiven) {
  std::string all;
  for (int code = 32; code <= 255; ++code)
    all += static_cast<char>(code);
  struct TField {
    const char* Name;
    QWidget* Widget;
    std::function<std::string()> Text;
    std::function<void(const std::string&)> SetText;
  };
  std::vector<TField> fields = {
      {"MemoDevideSymbols", Window->MemoDevideSymbols,
       [this] { return Window->MemoDevideSymbols->OemText(); },
       [this](const std::string& S) { Window->MemoDevideSymbols->SetOemText(S); }}};
  for (TOemEdit* edit : Window->FormatEdits())
    fields.push_back({"format edit", edit, [edit] { return edit->OemText(); },
                      [edit](const std::string& S) { edit->SetOemText(S); }});
  for (const TField& field : fields) {
    SCOPED_TRACE(Utf8(field.Widget->objectName()));
    for (int code = 32; code <= 255; ++code) {
      field.SetText("");
      ASSERT_TRUE(PasteSymbolInto(field.Widget, static_cast<unsigned char>(code)));
      EXPECT_EQ(field.Text(), std::string(1, static_cast<char>(code))) << "code " << code;
    }
    field.SetText("");
    // The edits read the program's clipboard, the dividers field the toolkit's own.
    Clip.SetAsText(all);
    QGuiApplication::clipboard()->setText(AnsiToQString(all));
    QTest::keyClick(field.Widget, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field.Text(), all) << "pasted from the clipboard";
    field.SetText(all);
  }
  Restart();
  EXPECT_EQ(Window->MemoDevideSymbols->OemText(), all) << "through the settings file";
  for (TOemEdit* edit : Window->FormatEdits())
    EXPECT_EQ(edit->OemText(), all) << "through the settings file";
}

std::vector<int> CheckedCodes(const QListWidget* List) {
  std::vector<int> codes;
  for (int i = 0; i < List->count(); ++i)
    if (List->item(i)->checkState() == Qt::Checked)
      codes.push_back(i + 32);
  return codes;
}

std::vector<int> CodesOf(const std::string& Oem) {
  std::vector<int> codes;
  for (char c : Oem)
    codes.push_back(static_cast<unsigned char>(c));
  std::sort(codes.begin(), codes.end());
  return codes;
}

TEST_F(DialogAutomationTest, TheSymbolMenuSelectsAndClearsWholeSets) {
  std::string russian;
  for (unsigned char c = 0x80; c <= 0xAF; ++c)
    russian += static_cast<char>(c);
  for (unsigned char c = 0xE0; c <= 0xF1; ++c) // р .. я, Ё, ё
    russian += static_cast<char>(c);
  std::string latin;
  for (char c = 'A'; c <= 'Z'; ++c)
    latin += {c, static_cast<char>(c + 32)};
  const struct {
    const char* What;
    QAction* Select;
    QAction* Clear;
    std::string Codes;
  } sets[] = {
      {"Russian letters", Window->NSelectRussian, Window->NClearRussian, russian},
      {"Latin letters", Window->NSelectLatin, Window->NClearLatin, latin},
      {"digits", Window->NSelectDigits, Window->NClearDigits, "0123456789"},
      {"keyed marks", Window->NSelectMarks, Window->NClearMarks, ".,?/=()\"':;-+@!"},
  };
  for (const auto& set : sets) {
    SCOPED_TRACE(set.What);
    Window->ButtonSetDeafultOptionsClick();
    set.Select->trigger();
    EXPECT_EQ(CheckedCodes(Window->CheckListBoxSetSymbols), CodesOf(set.Codes));
    EXPECT_EQ(Window->StringGridSymbols->RowCount(), static_cast<int>(set.Codes.size()) + 1);
    EXPECT_TRUE(GenerateData.Symbols[static_cast<unsigned char>(set.Codes[0])].IsSelected);
    set.Clear->trigger();
    EXPECT_TRUE(CheckedCodes(Window->CheckListBoxSetSymbols).empty());
    EXPECT_TRUE(Window->StringGridSymbols->isHidden());
  }

  // A set joins what is checked: weights already set stay, the other set's symbols too.
  Window->ButtonSetDeafultOptionsClick();
  Check('1');
  TypeWeight(1, "40");
  Check('%');
  Window->NSelectDigits->trigger();
  EXPECT_EQ(GenerateData.Symbols['1'].Weight, 40);
  EXPECT_EQ(GenerateData.Symbols['2'].Weight, 0);
  Window->NClearDigits->trigger();
  EXPECT_EQ(CheckedCodes(Window->CheckListBoxSetSymbols), std::vector<int>{'%'});
  EXPECT_EQ(GenerateData.Symbols['1'].Weight, 0) << "cleared as an unchecked box is";
}

TEST_F(DialogAutomationTest, SymbolsTheKeyerCannotSendAreGreyedButWorkAsAnyOther) {
  QListWidget* list = Window->CheckListBoxSetSymbols;
  const QColor grey = list->palette().color(QPalette::Disabled, QPalette::Text);
  for (int code :
       std::initializer_list<int>{'%', '#', '$', '&', '*', '<', '>', 0xB3 /* │ */, ' '}) {
    SCOPED_TRACE(code);
    QListWidgetItem* item = list->item(code - 32);
    EXPECT_EQ(item->foreground().color(), grey);
    EXPECT_EQ(item->toolTip(), Window->HintNotKeyed);
    EXPECT_EQ(item->data(Qt::AccessibleDescriptionRole).toString(), Window->HintNotKeyed);
  }
  for (int code : std::initializer_list<int>{'A', 'z', '5', '?', 0x80 /* А */, 0xEF /* я */}) {
    SCOPED_TRACE(code);
    QListWidgetItem* item = list->item(code - 32);
    EXPECT_FALSE(item->data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(item->toolTip().isEmpty());
  }
  EXPECT_EQ(Utf8(Window->HintNotKeyed), "В азбуке Морзе нет знака для этого символа");
  Check('%');
  EXPECT_TRUE(GenerateData.Symbols['%'].IsSelected);

  // Without the keyer's table nothing is greyed and there are no marks to pick.
  Window->SetKeyedSymbols(nullptr);
  EXPECT_FALSE(list->item('%' - 32)->data(Qt::ForegroundRole).isValid());
  EXPECT_FALSE(Window->NSelectMarks->isEnabled());
  EXPECT_FALSE(Window->NClearMarks->isEnabled());
  EXPECT_TRUE(Window->NSelectDigits->isEnabled());
}

TEST_F(DialogAutomationTest, TheSymbolMenuOpensFromTheKeyboard) {
  Window->show();
  Window->PageControl1->setCurrentWidget(Window->TabSheetSelSymbols);
  QListWidget* list = Window->CheckListBoxSetSymbols;
  list->setFocus();
  list->setCurrentRow('0' - 32);
  QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
  QMenu* menu = Window->PopupMenuSymbols;
  ASSERT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->pos(),
            list->viewport()->mapToGlobal(list->visualItemRect(list->currentItem()).center()))
      << "the menu opens at the current item";
  // Down to the third entry, the digits, and Enter.
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(menu, Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), Window->NSelectDigits);
  QTest::keyClick(menu, Qt::Key_Return);
  EXPECT_FALSE(menu->isVisible());
  EXPECT_EQ(CheckedCodes(list), CodesOf("0123456789"));
}

} // namespace

TEST_F(DialogAutomationTest, EveryControlIsNamedForAReaderInTheLanguageOfTheFile) {
  struct TCase {
    const char* LanguageFile;
    const char* TextVolume;
    const char* Weight;
    const char* SecondFormat;
    const char* Symbols;
  };
  const TCase cases[] = {
      {nullptr, "Объем текста (в группах)", "вес знака", "первая строка, между группами",
       "Выбор знаков"},
      {"Eng.lng", "Text volume (in groups)", "symbol weight", "first line, between the groups",
       "Choice of symbols"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LanguageFile ? c.LanguageFile : "built-in texts");
    const std::string path = c.LanguageFile ? Dir.filePath(c.LanguageFile).toStdString()
                                            : Dir.filePath("none.lng").toStdString();
    if (c.LanguageFile) {
      ASSERT_TRUE(QFile::copy(QStringLiteral(TUMBEL_SOURCE_DIR "/resources/") + c.LanguageFile,
                              QString::fromStdString(path)));
    }
    Frame->InitLanguage(path);
    Window->InitLanguage(path);
    EXPECT_EQ(UnnamedControls(Window.get()).join(", ").toStdString(), "");
    EXPECT_EQ(Utf8(AccessibleName(Window->SpinEditTextVolume)), c.TextVolume);
    EXPECT_EQ(Utf8(AccessibleName(Window->EditWeight)), c.Weight);
    EXPECT_EQ(Utf8(AccessibleName(Window->Edit12)), c.SecondFormat);
    EXPECT_EQ(Utf8(AccessibleName(Window->CheckListBoxSetSymbols)), c.Symbols);
  }
}

// A reader goes through the check list's items and the grid's cells: each says its symbol, a
// blank one by name, whether it is checked, and the grid its code and weight beside it.
TEST_F(DialogAutomationTest, TheCheckListAndTheGridReadSymbolBySymbol) {
  QListWidget* list = Window->CheckListBoxSetSymbols;
  list->item('A' - 32)->setCheckState(Qt::Checked);
  list->item(' ' - 32)->setCheckState(Qt::Checked);
  QAccessibleInterface* listFace = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(listFace, nullptr);
  QAccessibleTableInterface* items = listFace->tableInterface();
  ASSERT_NE(items, nullptr);
  QAccessibleInterface* space = items->cellAt(0, 0);
  QAccessibleInterface* letter = items->cellAt('A' - 32, 0);
  QAccessibleInterface* digit = items->cellAt('1' - 32, 0);
  ASSERT_TRUE(space && letter && digit);
  EXPECT_EQ(Utf8(space->text(QAccessible::Name)), "пробел");
  EXPECT_EQ(letter->text(QAccessible::Name), "A");
  EXPECT_TRUE(letter->state().checkable);
  EXPECT_TRUE(letter->state().checked);
  EXPECT_FALSE(digit->state().checked);

  QAccessibleTableInterface* grid =
      QAccessible::queryAccessibleInterface(Window->StringGridSymbols)->tableInterface();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->rowCount(), 2);
  const auto cell = [&](int Row, int Col) {
    return Utf8(grid->cellAt(Row, Col)->text(QAccessible::Name));
  };
  EXPECT_EQ(cell(0, 0), "32");
  EXPECT_EQ(cell(0, 1), "пробел");
  EXPECT_EQ(cell(1, 1), "A");
  EXPECT_EQ(Utf8(grid->columnDescription(2)), "вес (%)");
  EXPECT_EQ(cell(1, 2), Utf8(Window->StringGridSymbols->item(1, 2)->text()));
}
