// The Transmission menu in the frame: its place, commands and texts, WAV export of the active
// radiogram (whole, from the caret's line or the selection, with a progress dialog that
// cancels, onto a full disk, never over an open radiogram), the message without a sound server,
// and the transmission settings window.
#include "AnsiText.h"
#include "Clipboard.h"
#include "IniFile.h"
#include "MorseDecoder.h"
#include "MorsePlayer.h"
#include "ScriptedModalUI.h"
#include "SmallDisk.h"
#include "Unit_DialogMorse.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"
#include "Unit_FormMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QToolBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// No sound server answers in this program: the frame must say so and do nothing else.
const bool NoSoundServer = [] {
  // Runs while the program's static objects are set up, so the variable is in place before any
  // test can open a sound output. Nothing listens at this path.
  qputenv("PULSE_SERVER", "unix:/nonexistent/tumbel-test/native");
  return true;
}();

// Gives one byte for each Cyrillic letter, the form in which the memo holds its text and returns a
// selection.
std::string Oem(const char* Utf8) {
  return ConvertToOem(AnsiText(Utf8));
}

// SetUp leaves the windows unbuilt: a test calls Start itself, after writing any .ini or .lng file
// into Dir, because the windows read them while they are being built. Exported sound is checked by
// decoding the WAV back to text.
class TransmissionTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(NoSoundServer);
    ASSERT_TRUE(Dir.isValid());
    // Installed before any window exists, so that every dialog the program opens is answered from
    // the script and none waits for a user.
    SetModalUI(&UI);
    SetClipboard(&Clip);
  }
  void Start() {
    Frame = std::make_unique<TFormMain>();
    // The path names the program inside the temporary directory, so "Tumbel2.ini" and "Rus.lng"
    // are looked for there and nothing of the user's is touched.
    Frame->FormCreate(Dir.filePath("Tumbel2"));
    Settings = std::make_unique<TDialogSettings>();
    Morse = std::make_unique<TDialogMorse>();
    Frame->show();
  }
  void TearDown() override {
    // A test that was skipped or failed before Start has no frame.
    if (Frame)
      for (TFormChild* child : Frame->Children())
        child->Modified = false;
    // The windows go in the reverse order of Start. Morse writes its options when destroyed, so
    // this must happen while Dir still exists; the global pointers are cleared last, before the
    // members they point to go away.
    Morse.reset();
    Settings.reset();
    Frame.reset();
    SetClipboard(nullptr);
    SetModalUI(nullptr);
  }
  // Lines in the argument end with "\n"; the memo gives them back with "\r\n".
  TFormChild* NewRadiogram(const char* Utf8) {
    Frame->FileNewExecute();
    TFormChild* child = Frame->ActiveChild();
    child->Memo->Lines()->SetText(Oem(Utf8));
    return child;
  }
  std::string Decoded(const QString& Path) {
    std::vector<int16_t> samples;
    int rate = 0;
    if (!ReadWav(Path.toStdString(), samples, rate))
      return "<no WAV file>";
    return DecodeMorse(samples, rate);
  }
  std::string Wav(const char* Name) { return QStringToAnsi(Dir.filePath(Name)); }
  // A missing file gives a marker, which keeps it apart from an empty one.
  QByteArray ReadAll(const QString& Path) {
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // A failed assertion leaves only this function; the calling test goes on to its next line.
  void WriteFile(const QString& Path, const QByteArray& Bytes) {
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(Bytes), Bytes.size());
  }
  std::string LastError() const {
    // Walks back from the newest call, since save dialogs and other calls stand in the same list.
    for (auto call = UI.Calls.rbegin(); call != UI.Calls.rend(); ++call)
      if (call->Kind == "error")
        return call->Text;
    return "<none>";
  }

  // Declared first and so destroyed last: the directory outlives the windows that write into it.
  QTemporaryDir Dir;
  TScriptedModalUI UI;
  TMemoryClipboard Clip;
  std::unique_ptr<TFormMain> Frame;
  std::unique_ptr<TDialogSettings> Settings;
  std::unique_ptr<TDialogMorse> Morse;
};

} // namespace

TEST_F(TransmissionTest, TheMenuStandsBetweenServiceAndWindowsWithItsCommands) {
  Start();
  const QList<QAction*> menus = Frame->menuBar()->actions();
  // The position of a menu in the menu bar, so that "next to" is a difference of one.
  const auto at = [&](QMenu* Menu) { return menus.indexOf(Menu->menuAction()); };
  EXPECT_EQ(at(Frame->NTransmission), at(Frame->NService) + 1);
  EXPECT_EQ(at(Frame->NWindows), at(Frame->NTransmission) + 1);
  EXPECT_EQ(Frame->NTransmission->title(), QString::fromUtf8("Пе&редача"));
  struct Command {
    TAction* Action;
    const char* Caption;
    const char* Shortcut;
  };
  for (const Command& c : {Command{Frame->TransmissionStart, "&Передать", "F9"},
                           Command{Frame->TransmissionStop, "&Остановить", "Esc"},
                           Command{Frame->TransmissionPause, "П&ауза", "Pause"},
                           Command{Frame->TransmissionWav, "&Записать в файл WAV...", ""},
                           Command{Frame->TransmissionSettings, "Пара&метры передачи...", ""}}) {
    EXPECT_EQ(c.Action->text(), QString::fromUtf8(c.Caption));
    // An empty string makes an empty key sequence, so for the last two commands this checks that
    // they have no shortcut.
    EXPECT_EQ(c.Action->shortcut(), QKeySequence(c.Shortcut));
    EXPECT_FALSE(c.Action->icon().isNull()) << c.Caption;
    // Belonging to the action list matters because UpdateActions, used below, works on that list.
    EXPECT_TRUE(Frame->ActionList->Actions().contains(c.Action)) << c.Caption;
    EXPECT_TRUE(Frame->NTransmission->actions().contains(c.Action)) << c.Caption;
  }
  // The hint is the caption "П&ауза" without its accelerator mark.
  EXPECT_EQ(Frame->TransmissionPause->Hint(), QString::fromUtf8("Пауза"));
  EXPECT_TRUE(Frame->NTransmission->actions().contains(Frame->TransmissionHideText));
  EXPECT_TRUE(Frame->TransmissionHideText->isCheckable());
  EXPECT_EQ(Frame->TransmissionHideText->text(),
            QString::fromUtf8("Скрывать &текст при передаче"));
  // The keying's buttons stand before Help's.
  QStringList buttons;
  for (QAction* action : Frame->ToolBar5->actions())
    buttons << action->objectName();
  EXPECT_EQ(buttons.join(","), "TransmissionStart,TransmissionPause,TransmissionStop");
  // The small bars are widgets inside the main tool bar. The place of a bar is the index of the
  // action that carries it, or -1 if it is not there.
  const auto place = [&](QToolBar* Bar) {
    for (int i = 0; i < Frame->ToolBar->actions().size(); ++i)
      if (Frame->ToolBar->widgetForAction(Frame->ToolBar->actions()[i]) == Bar)
        return i;
    return -1;
  };
  EXPECT_EQ(place(Frame->ToolBar5), place(Frame->ToolBar3) + 1);
  EXPECT_EQ(place(Frame->ToolBar4), place(Frame->ToolBar5) + 1);
  // Without a radiogram there is nothing to key; Stop and Pause wait for keying.
  Frame->ActionList->UpdateActions();
  EXPECT_FALSE(Frame->TransmissionPause->isEnabled());
  EXPECT_FALSE(Frame->TransmissionStart->isEnabled());
  EXPECT_FALSE(Frame->TransmissionWav->isEnabled());
  EXPECT_FALSE(Frame->TransmissionStop->isEnabled());
  EXPECT_TRUE(Frame->TransmissionSettings->isEnabled());
  NewRadiogram("Ш\nПАРИЖ");
  Frame->ActionList->UpdateActions();
  EXPECT_TRUE(Frame->TransmissionStart->isEnabled());
  EXPECT_TRUE(Frame->TransmissionWav->isEnabled());
}

TEST_F(TransmissionTest, TextsComeFromTheLanguageFile) {
  TIniFile language(QStringToAnsi(Dir.filePath("Rus.lng")));
  language.WriteString("Transmission", "Caption", "Transmit");
  language.WriteString("Transmission", "Start", "Send");
  language.WriteString("Transmission", "NoAudio", "No sound");
  language.WriteString("Morse", "Caption", "Transmission settings");
  language.WriteString("Morse", "CharSpeed", "Character speed");
  language.WriteString("Morse", "LeadIn", "Silence first");
  language.WriteString("Transmission", "Pause", "Hold");
  Start();
  EXPECT_EQ(Frame->NTransmission->title(), "Transmit");
  EXPECT_EQ(Frame->TransmissionStart->text(), "Send");
  EXPECT_EQ(Frame->TransmissionStart->Hint(), "Send");
  // "Stop" and, below, the seed label have no key in the file and keep their built-in texts.
  EXPECT_EQ(Frame->TransmissionStop->text(), QString::fromUtf8("&Остановить"));
  EXPECT_EQ(Morse->windowTitle(), "Transmission settings");
  EXPECT_EQ(Morse->LabelCharSpeed->text(), "Character speed");
  EXPECT_EQ(Morse->LabelLeadIn->text(), "Silence first");
  EXPECT_EQ(Frame->TransmissionPause->text(), "Hold");
  EXPECT_EQ(Morse->LabelSeed->text(), QString::fromUtf8("Зерно случ&айных помех"));
  NewRadiogram("Ш\nПАРИЖ");
  Frame->TransmissionStart->Execute();
  ASSERT_EQ(UI.CountOf("error"), 1);
  // The message box takes its text from the file as well, not only the menu and the window.
  EXPECT_EQ(UI.Calls.back().Text, "No sound");
}

TEST_F(TransmissionTest, WithoutASoundServerKeyingSaysSoAndNothingElseHappens) {
  Start();
  TFormChild* child = NewRadiogram("Ш\nПАРИЖ 12345");
  const std::string text = child->Memo->Lines()->GetText();
  // Remembered before the command: the panel must not announce a transmission that did not begin.
  const QString notice = Frame->StatusPanels[2]->text();
  Frame->TransmissionStart->Execute();
  ASSERT_EQ(UI.CountOf("error"), 1);
  EXPECT_EQ(UI.Calls.back().Title, "Tumbel 2.0");
  EXPECT_EQ(UI.Calls.back().Text,
            AnsiText("Нет устройства вывода звука: передать радиограмму нельзя."));
  EXPECT_FALSE(Frame->MorsePlayer->Playing());
  EXPECT_EQ(Frame->StatusPanels[2]->text(), notice);
  EXPECT_EQ(child->Memo->Lines()->GetText(), text);
}

TEST_F(TransmissionTest, WavExportKeysTheRadiogramFromTheCaretLineOrTheSelection) {
  Start();
  TFormChild* child = NewRadiogram("ТРЕНИРОВКА\n=|ПАРИЖ|_|12345|_\n//SPEED 90\n|АБВГД|_|ЕЖЗИК|_");
  // The caret stands at the start of the first line: the header is not keyed.
  UI.SaveAnswers.push_back({true, Wav("all")});
  Frame->TransmissionWav->Execute();
  // "=" is keyed, while "|" and "_" only frame the groups and make no sound. The line "//SPEED 90"
  // is a command and is not heard either.
  EXPECT_EQ(Decoded(Dir.filePath("all.wav")), "= ПАРИЖ 12345 АБВГД ЕЖЗИК");
  EXPECT_EQ(UI.Calls.back().FileOptions.Title, AnsiText("Записать передачу в файл WAV"));
  EXPECT_EQ(Frame->StatusPanels[2]->text().toStdString(), "Записан файл all.wav");

  child->Memo->SelectAll();
  child->Memo->CaretDown();
  child->Memo->CaretDown();
  child->Memo->CaretDown(); // the caret on the last line, no selection
  // Any selection left from SelectAll would be exported instead of the text from the caret's line,
  // and the check would prove nothing about the caret.
  ASSERT_EQ(child->Memo->GetSelLength(), 0);
  UI.SaveAnswers.push_back({true, Wav("last.wav")});
  Frame->TransmissionWav->Execute();
  EXPECT_EQ(Decoded(Dir.filePath("last.wav")), "АБВГД ЕЖЗИК");

  // "345|_" of the second line to "АБ" of the last.
  child->Memo->TextHome();
  child->Memo->CaretDown();
  // In "=|ПАРИЖ|_|12345|_" the digits begin at the eleventh symbol, so 12 steps put the caret
  // between "2" and "3".
  for (int i = 0; i < 12; ++i)
    child->Memo->CaretRight();
  // With Shift held the caret moves extend the selection: two lines down, to the line's start,
  // then three symbols over "|АБ".
  child->Memo->SetShiftState(ssShift);
  child->Memo->CaretDown();
  child->Memo->CaretDown();
  child->Memo->LineHome();
  for (int i = 0; i < 3; ++i)
    child->Memo->CaretRight();
  // Released, so that later moves no longer select.
  child->Memo->SetShiftState(TShiftState());
  ASSERT_EQ(child->Memo->GetSelText(), Oem("345|_\r\n//SPEED 90\r\n|АБ"));
  UI.SaveAnswers.push_back({true, Wav("part.wav")});
  Frame->TransmissionWav->Execute();
  // The command line lies inside the selection and is still not keyed, and the line break parts
  // the groups like a blank.
  EXPECT_EQ(Decoded(Dir.filePath("part.wav")), "345 АБ");

  UI.SaveAnswers.push_back({false, ""});
  Frame->TransmissionWav->Execute();
  // A cancelled dialog writes nothing: only "all", "last" and "part" are there.
  EXPECT_EQ(QDir(Dir.path()).entryList({"*.wav"}, QDir::Files).size(), 3);
}

TEST_F(TransmissionTest, ALongExportShowsProgressAndCancelLeavesNoFile) {
  Start();
  std::string text = "Ш\n";
  // Forty lines of four words, long enough for the export to show its progress dialog.
  for (int i = 0; i < 40; ++i)
    text += "ПАРИЖ ПАРИЖ ПАРИЖ ПАРИЖ\n";
  NewRadiogram(text.c_str());
  bool sawProgress = false;
  QTimer cancel;
  // Execute returns only when the export is over, so Cancel has to come from inside it. The timer
  // fires whenever the export lets events through, and does nothing until the dialog can be found
  // by its name.
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (auto* progress = Frame->findChild<QProgressDialog*>("WavProgress")) {
      sawProgress = progress->isVisible();
      progress->cancel();
    }
  });
  // An interval of 0 fires at each pass of events; it must be running before Execute blocks.
  cancel.start(0);
  UI.SaveAnswers.push_back({true, Wav("long.wav")});
  Frame->TransmissionWav->Execute();
  cancel.stop();
  EXPECT_TRUE(sawProgress);
  EXPECT_FALSE(QFile::exists(Dir.filePath("long.wav")));
  // The second "*" also finds a temporary file whose name continues after ".wav".
  EXPECT_TRUE(QDir(Dir.path()).entryList({"*.wav*"}, QDir::Files).isEmpty());

  // Over a file of that name, Cancel leaves it as it was.
  WriteFile(Dir.filePath("long.wav"), "old");
  // Reset, or the first run's result would pass for the second.
  sawProgress = false;
  cancel.start(0);
  UI.SaveAnswers.push_back({true, Wav("long.wav")});
  Frame->TransmissionWav->Execute();
  cancel.stop();
  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(ReadAll(Dir.filePath("long.wav")), "old");
  EXPECT_EQ(QDir(Dir.path()).entryList({"*.wav*"}, QDir::Files), QStringList{"long.wav"});
  EXPECT_EQ(UI.CountOf("error"), 0);
}

// A short WAV fails only at the last flush onto a full disk, a long one (with its progress
// dialog) half way onto a small disk: the error is shown, the old WAV stays byte for byte with
// nothing beside it, and the status bar does not claim the file.
TEST_F(TransmissionTest, AWavOntoAFullDiskShowsTheErrorAndKeepsTheOldFile) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir("disk"));
  // Local to the test, so the disk object is gone before the fixture removes Dir with the mount
  // point in it.
  TSmallDisk disk(Dir.filePath("disk"));
  // Mounting may not be permitted on the machine; the test is then skipped with the reason and not
  // failed.
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  const QString wav = Dir.filePath("disk/old.wav");
  const QByteArray before(3000, 'w');
  WriteFile(wav, before);
  {
    TIniFile ini(QStringToAnsi(Dir.filePath("Tumbel2.ini")));
    // Written before Start, which reads it.
    ini.WriteInteger("Morse", "SampleRate", 8000);
  }
  Start();
  std::string longText = "Ш\n";
  for (int i = 0; i < 4; ++i)
    longText += "ПАРИЖ ПАРИЖ ПАРИЖ ПАРИЖ\n";
  // The two cases fail at different moments. The first has a single short letter to key and meets
  // a disk already full; the second starts with free space and runs out of it on the way.
  const struct {
    const char* Name;
    bool Fill;
    std::string Text;
  } cases[] = {{"a few hundred bytes onto a full disk", true, "Ш\nЕ\n//SPEED 600"},
               {"more than the disk holds", false, longText}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Removes what the case before left, so that the second case has the disk's free space.
    QFile::remove(Dir.filePath("disk/filler"));
    if (c.Fill) {
      ASSERT_TRUE(disk.Fill());
    }
    NewRadiogram(c.Text.c_str());
    // Taken anew for each case; the panel must read the same after the failure.
    const QString notice = Frame->StatusPanels[2]->text();
    UI.SaveAnswers.push_back({true, QStringToAnsi(wav)});
    Frame->TransmissionWav->Execute();
    EXPECT_EQ(LastError(), "Unable to write to " + QStringToAnsi(wav));
    EXPECT_TRUE(ReadAll(wav) == before) << ReadAll(wav).size() << " bytes";
    // The old WAV, and with Fill the filler beside it. Hidden files are listed too, so a leftover
    // temporary file with a leading dot would be counted.
    EXPECT_EQ(QDir(Dir.filePath("disk")).entryList(QDir::Files | QDir::Hidden).size(),
              c.Fill ? 2 : 1);
    EXPECT_EQ(Frame->StatusPanels[2]->text().toStdString(), notice.toStdString());
  }
  // One message for each case, none doubled.
  EXPECT_EQ(UI.CountOf("error"), 2);
}

// The file dialog's "replace?" answered Yes over a radiogram open here, whether active or not,
// named directly or through a link: refused with its name, and the radiogram stays.
TEST_F(TransmissionTest, AWavIsNeverWrittenOverAnOpenRadiogram) {
  Start();
  const QByteArray text = QByteArray::fromStdString(Oem("Ш\r\nПАРИЖ\r\n"));
  WriteFile(Dir.filePath("a.txt"), text);
  WriteFile(Dir.filePath("b.txt"), text);
  // The same file as "a.txt" under another name: comparing the names alone would not notice that
  // it is open.
  ASSERT_TRUE(QFile::link(Dir.filePath("a.txt"), Dir.filePath("link.wav")));
  for (const char* name : {"a.txt", "b.txt"}) {
    UI.OpenAnswers.push_back({true, Wav(name)});
    Frame->FileOpen->Execute();
  }
  // The loop below relies on this: "b.txt" is the active radiogram and "a.txt" is open but not
  // active.
  ASSERT_EQ(Frame->ActiveChild()->FileName, Wav("b.txt"));
  for (const char* target : {"b.txt", "a.txt", "link.wav"}) {
    SCOPED_TRACE(target);
    UI.SaveAnswers.push_back({true, Wav(target)});
    Frame->TransmissionWav->Execute();
    // The message names the path the user chose, so for the link it is the link's own name and not
    // that of the file behind it.
    EXPECT_NE(LastError().find(Wav(target)), std::string::npos) << LastError();
    EXPECT_TRUE(ReadAll(Dir.filePath("a.txt")) == text);
    EXPECT_TRUE(ReadAll(Dir.filePath("b.txt")) == text);
  }
  EXPECT_EQ(UI.CountOf("error"), 3);
  EXPECT_EQ(LastError(), AnsiText("Файл ") + Wav("link.wav") +
                             AnsiText(" открыт как радиограмма: записать в него WAV нельзя."));
  // Only the extension differs from the open "b.txt". It is another file, so the export goes
  // through.
  UI.SaveAnswers.push_back({true, Wav("b.wav")});
  Frame->TransmissionWav->Execute();
  EXPECT_EQ(Decoded(Dir.filePath("b.wav")), "ПАРИЖ") << "another name is written";
}

TEST_F(TransmissionTest, SettingsWindowKeepsItsOptionsInSectionMorse) {
  {
    TIniFile ini(QStringToAnsi(Dir.filePath("Tumbel2.ini")));
    ini.WriteInteger("Morse", "CharSpeed", 90);
    ini.WriteInteger("Morse", "Tone", 5000); // out of range: the nearest allowed
    // Not a rate the window offers; the options come out with 22050 instead.
    ini.WriteInteger("Morse", "SampleRate", 12345);
    ini.WriteBool("Morse", "Noise", true);
    ini.WriteInteger("Morse", "LeadIn", 5000);
    ini.WriteBool("Morse", "HideText", true);
  }
  Start();
  EXPECT_EQ(Morse->Options().CharSpeed, 90);
  // Values above the range come down to its upper end: a tone of 5000 to 3000, and a lead-in of
  // 5000 to 3000.
  EXPECT_EQ(Morse->Options().Tone, 3000);
  EXPECT_EQ(Morse->Options().SampleRate, 22050);
  EXPECT_TRUE(Morse->Options().Noise);
  EXPECT_EQ(Morse->Options().LeadIn, 3000);
  EXPECT_EQ(Morse->SpinEditLeadIn->value(), 3000);
  EXPECT_TRUE(Morse->Options().HideText);
  EXPECT_EQ(Morse->windowTitle(), QString::fromUtf8("Параметры передачи"));
  EXPECT_EQ(Morse->SpinEditCharSpeed->value(), 90);
  // A field follows its check box: noise is on in the file, so its ratio can be edited;
  // interference is off, so its speed cannot.
  EXPECT_TRUE(Morse->SpinEditNoiseSnr->isEnabled());
  EXPECT_FALSE(Morse->SpinEditQrmSpeed->isEnabled());

  // Cancel forgets what was changed; OK keeps it.
  Frame->TransmissionSettings->Execute();
  // The scripted UI only records that the window was shown as modal and returns, so the test
  // changes the fields and calls the button handlers itself.
  EXPECT_EQ(UI.CountOf("modal"), 1);
  Morse->SpinEditCharSpeed->setValue(200);
  Morse->ButtonCancelClick();
  EXPECT_EQ(Morse->Options().CharSpeed, 90);
  // The field goes back too, or the next OK would keep the value that was cancelled.
  EXPECT_EQ(Morse->SpinEditCharSpeed->value(), 90);
  Morse->SpinEditCharSpeed->setValue(150);
  Morse->CheckBoxQrm->setChecked(true);
  // Chosen by the rate stored with the item, so the test depends neither on the list's order nor
  // on its wording.
  Morse->ComboBoxSampleRate->setCurrentIndex(Morse->ComboBoxSampleRate->findData(8000));
  Morse->SpinEditLeadIn->setValue(0);
  Morse->ButtonOkClick();
  EXPECT_EQ(Morse->Options().CharSpeed, 150);
  EXPECT_EQ(Morse->Options().LeadIn, 0);
  // The window does not show the menu's check item, and keeps it.
  EXPECT_TRUE(Morse->Options().HideText);
  Frame->ActionList->UpdateActions();
  EXPECT_TRUE(Frame->TransmissionHideText->isChecked());
  // The menu item changes the option at once, without the window or its OK button.
  Frame->TransmissionHideText->trigger();
  EXPECT_FALSE(Morse->Options().HideText);
  EXPECT_FALSE(Frame->TransmissionHideText->isChecked());
  // Enabled since the box for interference was checked above.
  EXPECT_TRUE(Morse->SpinEditQrmSpeed->isEnabled());

  // Written when the window is destroyed, read by the next one.
  Morse.reset();
  const TIniFile ini(QStringToAnsi(Dir.filePath("Tumbel2.ini")));
  // The default given to each read differs from the value expected, so a key that was not written
  // cannot pass. For the lead-in, where 0 is expected, the default is -1.
  EXPECT_EQ(ini.ReadInteger("Morse", "CharSpeed", 0), 150);
  EXPECT_TRUE(ini.ReadBool("Morse", "Qrm", false));
  EXPECT_EQ(ini.ReadInteger("Morse", "SampleRate", 0), 8000);
  EXPECT_EQ(ini.ReadInteger("Morse", "Tone", 0), 3000);
  EXPECT_EQ(ini.ReadInteger("Morse", "LeadIn", -1), 0);
  EXPECT_FALSE(ini.ReadBool("Morse", "HideText", true));
  // A second window starts from what the first one wrote.
  Morse = std::make_unique<TDialogMorse>();
  EXPECT_EQ(Morse->Options().CharSpeed, 150);
}

// An output that fails while keying: the keying has ended (the player says so first), and a
// message names the error once the output's signal has returned.
TEST_F(TransmissionTest, AFailedOutputIsNamedInAMessage) {
  Start();
  // The failure is brought about by emitting the player's signal; nothing is being keyed here.
  emit Frame->MorsePlayer->Failed(QAudio::FatalError);
  // The message box must not open inside the signal, while the output that failed is still in its
  // own call. It is posted and appears with the next pass of events.
  EXPECT_EQ(UI.CountOf("error"), 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(UI.CountOf("error"), 1);
  EXPECT_EQ(UI.Calls.back().Text,
            AnsiText("Передача прервана: звуковой сервер или устройство вывода звука пропали."));
}

// Hidden, the lines after the header are drawn in the workspace's colour, selected or keyed
// ones too; the header keeps its colours, and showing the text again restores the rest.
TEST_F(TransmissionTest, AHiddenTextIsDrawnBlankAfterItsHeader) {
  Start();
  TFormChild* child = NewRadiogram("ТРЕНИРОВКА\nПАРИЖ 12345");
  // Marks the second symbol of the second line as being keyed: rows count from 0, columns from 1.
  child->SetKeyedSymbol(1, 2);
  // Asks the memo's colour handler directly for the text and background colours of one symbol, so
  // nothing has to be painted.
  const auto colors = [&](int Row, int Col, bool Selected) {
    TColor text = 0, back = 0;
    child->MemoGetSymbolColor(child->Memo, 'A', Row, Col, Selected, text, back);
    return std::make_pair(text, back);
  };
  const auto header = colors(0, 1, false);
  const auto plain = colors(1, 1, false);
  child->SetTextHidden(true);
  // Text and background in the same colour, which makes the symbol invisible.
  const auto blank = std::make_pair(child->ColorOfWorkSpace, child->ColorOfWorkSpace);
  EXPECT_EQ(colors(0, 1, false), header);
  // An ordinary symbol, a selected one, and the keyed one at column 2: each would otherwise have
  // colours of its own that could give the text away.
  for (const auto& [col, selected] : {std::pair{1, false}, {1, true}, {2, false}})
    EXPECT_EQ(colors(1, col, selected), blank) << col << selected;
  child->SetTextHidden(false);
  EXPECT_EQ(colors(1, 1, false), plain);
  // If ordinary text had the blank colours anyway, the checks above would prove nothing.
  EXPECT_NE(plain, blank);
}
