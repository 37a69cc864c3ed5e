// Every window as a screen reader meets it: each control Tab reaches has a name, from the texts of
// the language file the window was given.
#include "AccessibleControls.h"
#include "AccessibleNames.h"
#include "FrameTest.h"
#include "Unit_DialogMorse.h"
#include "Unit_DialogPasteSymbol.h"
#include "Unit_FormAbout.h"
#include "Unit_FormCopyCheck.h"
#include "Unit_FormHelp.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

class AccessibilityTest : public TFrameTest {};

std::string Utf8(const QString& Text) {
  return Text.toStdString();
}

// Runs once against a path where no file is put, which leaves the built-in Russian texts, and once
// against a copy of Eng.lng in the test's folder.
TEST_F(AccessibilityTest, EveryWindowNamesItsControlsInTheLanguageOfTheFile) {
  // A null field means the expected name is not spelled out here: it is worked out from the label
  // beside the control, or, for the tone, from its caption. LanguageFile is null for the built-in
  // texts.
  struct TCase {
    const char* LanguageFile;
    const char* FontButton;
    const char* SentChoice;
    const char* Report;
    const char* Tone;
    const char* Symbols;
  };
  const TCase cases[] = {
      {nullptr, "Шрифт окна радиограммы", "Переданная радиограмма", "Отчёт о проверке", "Тон, Гц",
       "Символы"},
      {"Eng.lng", nullptr, nullptr, "Check report", nullptr, "Symbols"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.LanguageFile ? c.LanguageFile : "built-in texts");
    const QString path = Dir.filePath(c.LanguageFile ? c.LanguageFile : "none.lng");
    if (c.LanguageFile) {
      ASSERT_TRUE(
          QFile::copy(QStringLiteral(TUMBEL_SOURCE_DIR "/resources/") + c.LanguageFile, path));
    }
    // The frame and the settings window exist before the loop, so they are handed the file by a
    // call in each round. The other five are constructed after LanguageFileName is set and get no
    // such call here.
    Frame->InitLanguage(path.toStdString());
    Frame->LanguageFileName = path.toStdString();
    Settings->InitLanguage(path.toStdString());
    TDialogPasteSymbol paste;
    TFormAbout about;
    TFormHelp help;
    TDialogMorse morse;
    TFormCopyCheck check;
    // The unnamed controls are joined into one string and compared with an empty one, so a failure
    // prints which controls they are and the class of their window.
    for (QWidget* window : std::initializer_list<QWidget*>{Frame.get(), Settings.get(), &paste,
                                                           &about, &help, &morse, &check})
      EXPECT_EQ(UnnamedControls(window).join(", ").toStdString(), "")
          << window->metaObject()->className();
    // The English file's texts are its own; the names follow them, whatever they are.
    const auto expected = [](const char* Text, const QString& Caption) {
      return Text ? std::string(Text) : Utf8(AccessibleText(Caption));
    };
    EXPECT_EQ(Utf8(AccessibleName(Settings->BitBtnFont)),
              expected(c.FontButton, Settings->LabelFont->text()));
    EXPECT_EQ(Utf8(AccessibleName(check.ComboBoxSent)),
              expected(c.SentChoice, check.LabelSent->text()));
    EXPECT_EQ(Utf8(AccessibleName(check.MemoReport)), c.Report);
    EXPECT_EQ(Utf8(AccessibleName(morse.SpinEditTone)), expected(c.Tone, morse.LabelTone->text()));
    EXPECT_EQ(Utf8(AccessibleName(paste.ListBoxOfSymbols)), c.Symbols);
  }
}

} // namespace
