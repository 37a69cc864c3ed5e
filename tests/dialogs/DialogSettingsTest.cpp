/*
 * Follows the settings dialog through its whole life. It reads options and texts when constructed,
 * takes a snapshot of its values when shown, applies them through the ApplyOptionsToWindows hook,
 * puts the snapshot back when closed by other means than OK, and writes the ini file when
 * destroyed. The fixture supplies a temporary folder and a scripted modal UI, whose queued font
 * and colour answers are used up by button clicks and whose Calls list records errors. File names
 * and language texts sit in the shared FormMain(), so they have to be set before the dialog is
 * created.
 */
#include "Unit_DialogSettings.h"

#include "AnsiText.h"
#include "CodePages.h"
#include "Errors.h"
#include "FormMainShared.h"
#include "IniFile.h"
#include "ScriptedModalUI.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const char* const Section = "DialogSettings";

// Where Tab moves the focus from Widget.
QWidget* NextTabStop(QWidget* Widget) {
  // The focus chain is a ring that also holds widgets Tab passes over, such as labels. If nothing
  // else takes Tab, the walk comes full circle and returns Widget itself.
  QWidget* next = Widget->nextInFocusChain();
  while (next != Widget && !(next->focusPolicy() & Qt::TabFocus))
    next = next->nextInFocusChain();
  return next;
}

// Gives UTF-8 bytes, so that Cyrillic texts can be compared with the literals in this source.
std::string Utf8OfAnsi(const QString& Text) {
  return Text.toUtf8().toStdString();
}

// A test's dialog is a local of the test body, so it is destroyed, and writes its ini file, before
// TearDown removes the scripted UI and before Dir deletes the folder.
class DialogSettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    FormMain()->IniFileName = Path("Tumbel2.ini");
    FormMain()->LanguageFileName = Path("Rus.lng");
    // An empty hook stands for a program with no document window: applying then converts nothing
    // and can't fail.
    FormMain()->ApplyOptionsToWindows = nullptr;
    SetModalUI(&UI);
  }
  void TearDown() override {
    // The hook's lambda may refer to a dialog that is already destroyed and to this fixture, which
    // is about to be, while FormMain() is shared with later tests.
    FormMain()->ApplyOptionsToWindows = nullptr;
    SetModalUI(nullptr);
  }

  // Builds the name without creating anything, so a test that writes no file starts with neither
  // an ini nor a language file.
  std::string Path(const char* Name) const { return Dir.filePath(Name).toStdString(); }

  // Has to run before Create(), because the dialog reads its files in its constructor. The bytes
  // go out unchanged, line ends included.
  void WriteFile(const char* Name, const std::string& Bytes) const {
    QFile file(QString::fromStdString(Path(Name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
  }

  std::string Setting(const char* Key) const {
    // The file is opened anew on each call, so the answer is what is on disk now. The default sets
    // a missing key apart from an empty value.
    return TIniFile(FormMain()->IniFileName).ReadString(Section, Key, "<missing>");
  }

  std::unique_ptr<TDialogSettings> Create() { return std::make_unique<TDialogSettings>(); }

  // Counts the applications and records the workspace colour each one saw.
  void WatchApply(TDialogSettings& Dialog) {
    // Dialog is captured by reference, so it has to be alive whenever the hook runs.
    FormMain()->ApplyOptionsToWindows = [this, &Dialog] {
      AppliedWorkSpace.push_back(Dialog.ColorOfWorkSpace());
    };
  }

  // Applying with one document window open: it converts the column as the window does.
  void ApplyLikeADocumentWindow(TDialogSettings& Dialog) {
    FormMain()->ApplyOptionsToWindows = [this, &Dialog] {
      // Recorded before the conversion, so an application that then fails is counted too.
      AppliedWorkSpace.push_back(Dialog.ColorOfWorkSpace());
      // The number is not used. The call is here for its exception on text like "abc", which
      // leaves the hook and reaches the dialog as a failed application.
      StrToInt(Dialog.DevideLineLeftText());
    };
  }

  // Returns the errors of the whole test so far in the order they were reported; nothing clears
  // them between steps.
  std::vector<std::string> ErrorTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : UI.Calls)
      if (call.Kind == "error")
        texts.push_back(call.Text);
    return texts;
  }

  QTemporaryDir Dir;
  // SetModalUI is given the address of this member, so TearDown has to withdraw it before the
  // fixture goes.
  TScriptedModalUI UI;
  // One entry for each application, oldest first, so its size is also the number of applications.
  std::vector<TColor> AppliedWorkSpace;
};

TEST_F(DialogSettingsTest, BuiltInOptionsAndTextsWithoutAnyFile) {
  auto dialog = Create();
  const TFont& font = dialog->OptionsFont();
  EXPECT_EQ(font.Name(), "Terminal");
  EXPECT_EQ(font.Charset(), OEM_CHARSET);
  EXPECT_EQ(font.Height(), 19);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Style(), 0u);
  // Colours are held as 0xBBGGRR: 16777215 is white, 255 red, 16711680 (0xFF0000) blue and 32768
  // (0x008000) green.
  EXPECT_EQ(dialog->ColorOfWorkSpace(), 16777215);
  EXPECT_EQ(dialog->ColorOfSimpleText(), 0);
  EXPECT_EQ(dialog->ColorOfCaptionText(), 255);
  EXPECT_EQ(dialog->ColorOfCommandLine(), 16711680);
  EXPECT_EQ(dialog->ColorOfDevideLine(), 32768);
  EXPECT_EQ(dialog->DevideLineLeftText(), "50");

  EXPECT_EQ(Utf8OfAnsi(dialog->windowTitle()), "Настройки");
  EXPECT_EQ(Utf8OfAnsi(dialog->LabelFont->text()), "&Шрифт окна радиограммы");
  EXPECT_EQ(Utf8OfAnsi(dialog->LabelColorOfWorkSpace->text()), "Цвет &рабочей области окна");
  EXPECT_EQ(Utf8OfAnsi(dialog->LabelDevideLineLeft->text()), "&Число символов до линии раздела");
  EXPECT_EQ(Utf8OfAnsi(dialog->ButtonAply->text()), "&Применить");
  EXPECT_EQ(Utf8OfAnsi(dialog->ButtonOk->text()), "&Готово");
  EXPECT_EQ(Utf8OfAnsi(dialog->ButtonCancel->text()), "О&тмена");
  // A living dialog can be reached through DialogSettings(); once it is destroyed the function
  // returns null.
  EXPECT_EQ(DialogSettings(), dialog.get());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(FormMain()->IniFileName)));
}

TEST_F(DialogSettingsTest, LayoutSizesAndTabOrder) {
  auto dialog = Create();
  EXPECT_EQ(dialog->size(), QSize(398, 354));
  const std::pair<TShape*, QPushButton*> rows[] = {
      {dialog->ShapeColorOfWorkSpace, dialog->BitBtnColorOfWorkSpace},
      {dialog->ShapeColorOfSimpleText, dialog->BitBtnColorOfSimpleText},
      {dialog->ShapeColorOfCaptionText, dialog->BitBtnColorOfCaptionText},
      {dialog->ShapeColorOfCommandLine, dialog->BitBtnColorOfCommandLine},
      {dialog->ShapeColorOfDevideLine, dialog->BitBtnColorOfDevideLine},
  };
  // Starts below zero so that the first row may lie at 0; from then on each row has to lie lower
  // than the one before.
  int lastTop = -1;
  for (const auto& [shape, button] : rows) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(shape->size(), QSize(38, 38));
    EXPECT_EQ(button->size(), QSize(26, 26));
    // The button sits in the middle of its swatch, leaving (38 - 26) / 2 = 6 pixels of colour on
    // each side.
    EXPECT_EQ(button->geometry().center(), shape->geometry().center());
    EXPECT_GT(shape->y(), lastTop);
    lastTop = shape->y();
  }
  EXPECT_EQ(dialog->BitBtnFont->size(), QSize(26, 26));
  EXPECT_EQ(dialog->EditDevideLineLeft->size(), QSize(41, 21));
  for (QPushButton* button : {dialog->ButtonAply, dialog->ButtonOk, dialog->ButtonCancel})
    EXPECT_EQ(button->size(), QSize(90, 25));
  EXPECT_LT(dialog->ButtonAply->x(), dialog->ButtonOk->x());
  EXPECT_LT(dialog->ButtonOk->x(), dialog->ButtonCancel->x());
  EXPECT_EQ(dialog->LabelFont->font().pixelSize(), 21);

  // The first button is repeated at the end so that the last pair checks the step from Cancel back
  // to the start.
  QWidget* const expected[] = {dialog->BitBtnFont,
                               dialog->BitBtnColorOfWorkSpace,
                               dialog->BitBtnColorOfSimpleText,
                               dialog->BitBtnColorOfCaptionText,
                               dialog->BitBtnColorOfCommandLine,
                               dialog->BitBtnColorOfDevideLine,
                               dialog->EditDevideLineLeft,
                               dialog->ButtonAply,
                               dialog->ButtonOk,
                               dialog->ButtonCancel,
                               dialog->BitBtnFont};
  for (size_t i = 1; i < std::size(expected); ++i)
    EXPECT_EQ(NextTabStop(expected[i - 1]), expected[i]) << "after " << i - 1;
}

TEST_F(DialogSettingsTest, ReadsOptionsPlacementAndTextsWhenCreated) {
  // The section name is found in spite of its lower case. The colours cover the accepted
  // spellings: $ and 0x hexadecimal, a colour name, and decimal, where -2147483640 is 0x80000008
  // as a signed number, the system window-text colour.
  WriteFile("Tumbel2.ini", "[dialogsettings]\r\n"
                           "Top=40\r\nLeft=30\r\nWindowState=wsNormal\r\n"
                           "Font=Courier New\r\n"
                           "ColorOfWorkSpace=$FF\r\n"
                           "ColorOfSimpleText=-2147483640\r\n"
                           "ColorOfCaptionText=red\r\n"
                           "ColorOfCommandLine=0x00FF00\r\n"
                           "ColorOfDevideLine=12345\r\n"
                           "DevideLineLeft= abc \r\n");
  // The quotes keep the trailing space of "Column ", which an unquoted value would lose. Labels
  // without a key here keep their built-in text.
  WriteFile("Rus.lng", "[DialogSettings]\r\nCaption=Settings\r\nColorOfWorkspace=Workspace\r\n"
                       "DevideLineLeft=\"Column \"\r\n");
  // Button texts come from the shared table and are read during construction, so the old text can
  // be put back right after Create(), before it reaches other tests.
  FormMain()->SetOtherText("ButtonOk", "OK");
  auto dialog = Create();
  FormMain()->SetOtherText("ButtonOk", AnsiText("Готово"));

  EXPECT_EQ(dialog->pos(), QPoint(30, 40));
  EXPECT_EQ(dialog->OptionsFont().Name(), "Courier New");
  EXPECT_EQ(dialog->OptionsFont().Height(), 19);
  EXPECT_EQ(dialog->ColorOfWorkSpace(), 255);
  EXPECT_EQ(dialog->ColorOfSimpleText(), clWindowText);
  EXPECT_EQ(dialog->ColorOfCaptionText(), 255);
  EXPECT_EQ(dialog->ColorOfCommandLine(), 0x00FF00);
  EXPECT_EQ(dialog->ColorOfDevideLine(), 12345);
  EXPECT_EQ(dialog->DevideLineLeftText(), "abc");
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Settings");
  EXPECT_EQ(dialog->LabelColorOfWorkSpace->text().toStdString(), "Workspace");
  EXPECT_EQ(dialog->LabelDevideLineLeft->text().toStdString(), "Column ");
  EXPECT_EQ(Utf8OfAnsi(dialog->LabelColorOfSimpleText->text()), "Цвет о&бычного текста");
  EXPECT_EQ(dialog->ButtonOk->text().toStdString(), "OK");
}

TEST_F(DialogSettingsTest, WritesOptionsAndPlacementOnlyWhenDestroyed) {
  auto dialog = Create();
  UI.FontAnswers.push_back({true, "Courier New"});
  // Answers are taken in the order of the clicks: 0x111111 goes to the workspace and 0x444444 to
  // the dividing line. The ordinary text button is not clicked and needs none.
  UI.ColorAnswers = {{true, 0x111111}, {true, 0x222222}, {true, 0x333333}, {true, 0x444444}};
  dialog->show();
  dialog->BitBtnFont->click();
  dialog->BitBtnColorOfWorkSpace->click();
  dialog->BitBtnColorOfCaptionText->click();
  dialog->BitBtnColorOfCommandLine->click();
  dialog->BitBtnColorOfDevideLine->click();
  dialog->EditDevideLineLeft->setText(QStringLiteral(" 7x"));
  dialog->ButtonOk->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(FormMain()->IniFileName)));

  // The window is already hidden here; the position it has at destruction is the one written.
  dialog->move(21, 12);
  dialog.reset();
  EXPECT_EQ(DialogSettings(), nullptr);
  EXPECT_EQ(Setting("Font"), "Courier New");
  EXPECT_EQ(Setting("ColorOfWorkSpace"), std::to_string(0x111111));
  // The font dialog left the font's colour, the system window-text colour, in the swatch.
  EXPECT_EQ(Setting("ColorOfSimpleText"), "-2147483640");
  EXPECT_EQ(Setting("ColorOfCaptionText"), std::to_string(0x222222));
  EXPECT_EQ(Setting("ColorOfCommandLine"), std::to_string(0x333333));
  EXPECT_EQ(Setting("ColorOfDevideLine"), std::to_string(0x444444));
  EXPECT_EQ(Setting("DevideLineLeft"), "7x");
  EXPECT_EQ(Setting("WindowState"), "wsNormal");
  EXPECT_EQ(Setting("Left"), "21");
  EXPECT_EQ(Setting("Top"), "12");

  // Read back by the next run: only the face of the font is kept.
  auto next = Create();
  EXPECT_EQ(next->OptionsFont().Name(), "Courier New");
  EXPECT_EQ(next->OptionsFont().Color(), clWindowText);
  EXPECT_EQ(next->ColorOfCaptionText(), 0x222222);
  EXPECT_EQ(next->DevideLineLeftText(), "7x");
}

TEST_F(DialogSettingsTest, UnwritableSettingsFileIsReportedAtDestruction) {
  // The folder doesn't exist, so the ini file can't be created when the dialog is destroyed.
  FormMain()->IniFileName = Path("missing-folder/Tumbel2.ini");
  Create().reset();
  ASSERT_EQ(ErrorTexts().size(), 1u);
  EXPECT_EQ(ErrorTexts()[0], "Unable to write to " + FormMain()->IniFileName);
}

TEST_F(DialogSettingsTest, ShowModalGoesThroughTheModalService) {
  auto dialog = Create();
  dialog->ShowModal();
  // The scripted UI records the call and returns at once, without an event loop. The assertion
  // also guarantees that Calls.back() has an entry to return.
  ASSERT_EQ(UI.CountOf("modal"), 1);
  EXPECT_EQ(Utf8OfAnsi(AnsiToQString(UI.Calls.back().Title)), "Настройки");
}

TEST_F(DialogSettingsTest, RealModalLoopEndsOnEscOkAndTheCloseButton) {
  auto dialog = Create();
  int applied = 0;
  FormMain()->ApplyOptionsToWindows = [&] { ++applied; };
  // Without the scripted UI ShowModal runs a real event loop, which the timers below depend on.
  SetModalUI(nullptr);
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Esc", [&] { QTest::keyClick(dialog->EditDevideLineLeft, Qt::Key_Escape); }},
      {"OK", [&] { dialog->ButtonOk->click(); }},
      {"close button", [&] { dialog->close(); }},
  };
  for (const auto& [what, closeIt] : ways) {
    SCOPED_TRACE(what);
    applied = 0;
    // Has to be queued before ShowModal, which doesn't return until the dialog closes; the action
    // then runs inside the modal loop.
    QTimer::singleShot(50, dialog.get(), closeIt);
    // Should the dialog ignore the request, this ends the loop instead of hanging the test.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, dialog.get(), [&] {
      ADD_FAILURE() << "the dialog stayed open";
      dialog->hide();
    });
    watchdog.start(5000);
    dialog->ShowModal();
    // OK applies the current values, and the other two ways apply the restored snapshot, so the
    // count is one in each case.
    EXPECT_EQ(applied, 1);
  }
  // Put back before the dialog is destroyed, so that an error while writing the ini file would go
  // to the script.
  SetModalUI(&UI);
}

TEST_F(DialogSettingsTest, ApplyThenCancelRestoresAndAppliesTheSnapshot) {
  auto dialog = Create();
  WatchApply(*dialog);
  dialog->show();
  UI.FontAnswers.push_back({true, "Courier New"});
  UI.ColorAnswers = {{true, 0x0000AA}, {true, 0x00BB00}};
  dialog->BitBtnFont->click();
  dialog->BitBtnColorOfWorkSpace->click();
  dialog->BitBtnColorOfDevideLine->click();
  dialog->EditDevideLineLeft->setText(QStringLiteral("12"));

  dialog->ButtonAply->click();
  // The braces make a list holding one colour; with round brackets 0x0000AA would be taken as a
  // length of 170.
  ASSERT_EQ(AppliedWorkSpace, std::vector<TColor>{0x0000AA});
  EXPECT_TRUE(dialog->isVisible());

  dialog->ButtonCancel->click();
  EXPECT_FALSE(dialog->isVisible());
  // The button restores and applies, then the closing does it again.
  EXPECT_EQ(AppliedWorkSpace, (std::vector<TColor>{0x0000AA, clWhite, clWhite}));
  EXPECT_EQ(dialog->OptionsFont().Name(), "Terminal");
  // The font button had moved this swatch to the window-text colour; the snapshot from show()
  // brings back the stored black.
  EXPECT_EQ(dialog->ColorOfSimpleText(), clBlack);
  EXPECT_EQ(dialog->ColorOfDevideLine(), clGreen);
  EXPECT_EQ(dialog->DevideLineLeftText(), "50");
}

TEST_F(DialogSettingsTest, EveryOtherWayOfClosingBehavesLikeCancel) {
  const std::pair<const char*, std::function<void(TDialogSettings&)>> ways[] = {
      {"Esc", [](TDialogSettings& d) { QTest::keyClick(d.EditDevideLineLeft, Qt::Key_Escape); }},
      {"title bar", [](TDialogSettings& d) { d.close(); }},
      {"CloseWindow", [](TDialogSettings& d) { d.CloseWindow->trigger(); }},
  };
  for (const auto& [what, closeIt] : ways) {
    SCOPED_TRACE(what);
    AppliedWorkSpace.clear();
    // Each pass's dialog writes the ini file at the end of the pass and the next one reads it.
    // White and "50" are found again because closing had restored them before the write.
    auto dialog = Create();
    WatchApply(*dialog);
    dialog->show();
    UI.ColorAnswers = {{true, 0x0000AA}};
    dialog->BitBtnColorOfWorkSpace->click();
    dialog->EditDevideLineLeft->setText(QStringLiteral("abc"));
    closeIt(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    // A single application, unlike the two that the Cancel button causes, and it already sees the
    // snapshot's white.
    EXPECT_EQ(AppliedWorkSpace, std::vector<TColor>{clWhite});
    EXPECT_EQ(dialog->DevideLineLeftText(), "50");
    EXPECT_TRUE(ErrorTexts().empty());
  }
}

TEST_F(DialogSettingsTest, OkAppliesOnceAndKeepsTheValues) {
  auto dialog = Create();
  WatchApply(*dialog);
  dialog->show();
  UI.ColorAnswers = {{true, 0x0000AA}};
  dialog->BitBtnColorOfWorkSpace->click();
  dialog->EditDevideLineLeft->setText(QStringLiteral("0x10"));
  dialog->ButtonOk->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(AppliedWorkSpace, std::vector<TColor>{0x0000AA});

  // The next showing takes its snapshot of the kept values.
  AppliedWorkSpace.clear();
  dialog->show();
  UI.ColorAnswers = {{true, 0x00CC00}};
  dialog->BitBtnColorOfWorkSpace->click();
  QTest::keyClick(dialog->EditDevideLineLeft, Qt::Key_Escape);
  EXPECT_EQ(AppliedWorkSpace, std::vector<TColor>{0x0000AA});
  EXPECT_EQ(dialog->ColorOfWorkSpace(), 0x0000AA);
  // OK kept the text "0x10", but the snapshot of the second showing stored it as the number 16,
  // and Esc writes that number back in decimal.
  EXPECT_EQ(dialog->DevideLineLeftText(), "16");
}

TEST_F(DialogSettingsTest, ColumnThatIsNoNumberFailsInApplyAndOk) {
  auto dialog = Create();
  ApplyLikeADocumentWindow(*dialog);
  dialog->show();
  dialog->EditDevideLineLeft->setText(QStringLiteral("abc"));

  // Both buttons run the hook and fail on "abc". OK therefore leaves the dialog open with
  // ClosedByOk unset, and each click reports its own error.
  dialog->ButtonAply->click();
  dialog->ButtonOk->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->ClosedByOk);
  EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{"'abc' is not a valid integer value",
                                                    "'abc' is not a valid integer value"}));

  // Cancel puts the snapshot's number back, so closing always succeeds.
  dialog->ButtonCancel->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->DevideLineLeftText(), "50");
  EXPECT_EQ(ErrorTexts().size(), 2u);
}

TEST_F(DialogSettingsTest, ColumnThatIsNoNumberPassesOkWithoutDocumentWindows) {
  auto dialog = Create();
  dialog->show();
  dialog->EditDevideLineLeft->setText(QStringLiteral("abc"));
  // The dialog doesn't check the column itself on OK. With no hook nothing converts it, and the
  // text reaches the ini file as typed.
  dialog->ButtonOk->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(ErrorTexts().empty());
  dialog.reset();
  EXPECT_EQ(Setting("DevideLineLeft"), "abc");
}

TEST_F(DialogSettingsTest, ColumnThatIsNoNumberFailsTheSnapshotWhenShown) {
  WriteFile("Tumbel2.ini", "[DialogSettings]\r\nDevideLineLeft=abc\r\n");
  auto dialog = Create();
  // This hook only records colours, so the error expected below can come from nothing but the
  // snapshot.
  WatchApply(*dialog);
  UI.ColorAnswers = {{true, 0x0000AA}};
  // Chosen before the first showing, so this colour is part of the snapshot and is what Esc
  // returns to later.
  dialog->BitBtnColorOfWorkSpace->click();

  dialog->show();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(ErrorTexts(), std::vector<std::string>{"'abc' is not a valid integer value"});

  // Colours made it into the snapshot; the column keeps the number it had before any snapshot.
  UI.ColorAnswers = {{true, 0x00CC00}};
  dialog->BitBtnColorOfWorkSpace->click();
  QTest::keyClick(dialog->EditDevideLineLeft, Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->ColorOfWorkSpace(), 0x0000AA);
  EXPECT_EQ(dialog->DevideLineLeftText(), "0");
}

TEST_F(DialogSettingsTest, FailedSnapshotAfterOkStillLetsEscRestore) {
  auto dialog = Create();
  dialog->show();
  dialog->EditDevideLineLeft->setText(QStringLiteral("abc"));
  dialog->ButtonOk->click();
  ASSERT_TRUE(dialog->ClosedByOk);

  dialog->show();
  // The flag has to be reset even though this snapshot fails on "abc"; left set, it would make Esc
  // count as a closing by OK and skip the restoring.
  EXPECT_FALSE(dialog->ClosedByOk);
  UI.ColorAnswers = {{true, 0x00CC00}};
  dialog->BitBtnColorOfWorkSpace->click();
  QTest::keyClick(dialog->EditDevideLineLeft, Qt::Key_Escape);
  EXPECT_EQ(dialog->ColorOfWorkSpace(), clWhite);
  // The failed snapshot left the column's number alone, so it is still the 50 taken at the first
  // showing.
  EXPECT_EQ(dialog->DevideLineLeftText(), "50");
}

TEST_F(DialogSettingsTest, OrdinaryTextColourFollowsTheFontColour) {
  auto dialog = Create();
  // At start the swatch holds the stored colour and the font the window-text colour; the font
  // button, even cancelled, brings them together.
  UI.FontAnswers.push_back({false, ""});
  dialog->BitBtnFont->click();
  EXPECT_EQ(dialog->ColorOfSimpleText(), clWindowText);

  UI.ColorAnswers = {{true, 0x123456}};
  dialog->BitBtnColorOfSimpleText->click();
  EXPECT_EQ(dialog->ColorOfSimpleText(), 0x123456);
  EXPECT_EQ(dialog->OptionsFont().Color(), 0x123456);
  // The recorded text is the colour the dialog was opened with, that is, the swatch's value before
  // the new choice.
  EXPECT_EQ(UI.Calls.back().Text, std::to_string(clWindowText));

  UI.FontAnswers.push_back({true, "Terminal", TColor{0x00AA00}});
  dialog->BitBtnFont->click();
  EXPECT_EQ(dialog->ColorOfSimpleText(), 0x00AA00);

  // A cancelled colour dialog changes neither.
  UI.ColorAnswers = {{false, 0x777777}};
  dialog->BitBtnColorOfSimpleText->click();
  EXPECT_EQ(dialog->ColorOfSimpleText(), 0x00AA00);
  EXPECT_EQ(dialog->OptionsFont().Color(), 0x00AA00);
}

} // namespace

// Stands outside the unnamed namespace, whose fixture can still be used here because both are in
// the same translation unit.
TEST_F(DialogSettingsTest, LabelsKeepTheirWholeTextInTheirPlace) {
  WriteFile("Rus.lng", "[DialogSettings]\r\nColorOfWorkspace=The colour of the radiogram"
                       " workspace\r\n");
  auto dialog = Create();
  for (QLabel* label : {dialog->LabelFont, dialog->LabelColorOfWorkSpace,
                        dialog->LabelColorOfSimpleText, dialog->LabelDevideLineLeft}) {
    SCOPED_TRACE(label->objectName().toStdString());
    // Measured in the label's own font, so a text too long for its place passes only after the
    // font has been made smaller.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
  }
  // A text that fits keeps the large font.
  EXPECT_EQ(dialog->LabelColorOfSimpleText->font().pixelSize(), 21);
  EXPECT_LT(dialog->LabelColorOfWorkSpace->font().pixelSize(), 21);
}
