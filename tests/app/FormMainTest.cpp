// The frame window: settings file name, start-up from the settings file, the language texts of
// the frame, the command set, the background and the clipboard conversion.
#include "AnsiText.h"
#include "Application.h"
#include "Clipboard.h"
#include "FrameTest.h"
#include "IniFile.h"
#include "ScriptedModalUI.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormAbout.h"
#include "Unit_FormChild.h"
#include "Unit_FormMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <map>

namespace {

// The frame keeps its names and texts as std::string in the ANSI code page, so Qt strings pass
// through here before they are compared or printed in a failure message.
std::string Ansi(const QString& Text) { return QStringToAnsi(Text); }

// Opening with WriteOnly empties a file that already exists, so a second call replaces the
// contents. Without the Text flag the \r\n in the tests reaches the disk byte for byte. A failed
// ASSERT leaves this helper alone; the calling test goes on with the failure recorded.
void WriteFile(const QString& Path, const std::string& Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

// A frame started as if its program file were <temporary folder>/Tumbel2.
class FormMainTest : public ::testing::Test {
protected:
  // No frame is made here: FormCreate reads the settings and language files, so a test first
  // writes the files it needs and then calls Start.
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    ProgramFile = Dir.filePath("Tumbel2");
    SetClipboard(&MemoryClipboard);
  }
  // The frame goes while its clipboard is still set; the pointer to the MemoryClipboard member is
  // dropped afterwards, before that member is destroyed with the fixture.
  void TearDown() override {
    Frame.reset();
    SetClipboard(nullptr);
  }
  // Ends in a slash, as the frame's own ExeDir does, so that a file name can be appended directly.
  std::string ExeDir() const { return Ansi(Dir.path()) + "/"; }
  // When called again, the new TFormMain is constructed before the assignment destroys the old
  // one, so two frames exist for a moment. A test that needs the old frame gone first resets Frame
  // itself.
  void Start() {
    Frame = std::make_unique<TFormMain>();
    Frame->FormCreate(ProgramFile);
  }

  QTemporaryDir Dir;
  QString ProgramFile;
  TMemoryClipboard MemoryClipboard;
  std::unique_ptr<TFormMain> Frame;
};

// A name with a dot loses its last three characters and gains "ini": "a.exe" becomes "a." and then
// "a.ini", while "ab.c" is cut to "a" and gives "aini". A name without a dot, such as "Tumbel2",
// is kept whole and gets ".ini" appended.
TEST(SettingsFileNameTest, FollowsTheProgramFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a.exe", "a.ini"},
      {"radio.exe", "radio.ini"},
      {"ab.c", "aini"},  // no three-letter extension: still loses three characters
      {"Tumbel2", "Tumbel2.ini"},
  };
  for (const auto& [program, ini] : cases)
    EXPECT_EQ(SettingsFileName(program), ini) << program;
}

// The folder is empty, so each value checked here comes from the program. The language file name
// is filled in although no such file exists.
TEST_F(FormMainTest, DefaultsWithoutSettingsFile) {
  Start();
  EXPECT_EQ(Frame->ExeDir, ExeDir());
  EXPECT_EQ(Frame->IniFileName, ExeDir() + "Tumbel2.ini");
  EXPECT_EQ(Frame->LanguageFileName, ExeDir() + "Rus.lng");
  EXPECT_EQ(Frame->InitialDir, ExeDir());
  EXPECT_EQ(Frame->OnlineHelpAddress, "");
  EXPECT_EQ(Frame->pos(), QPoint(195, 174));
  EXPECT_EQ(Frame->size(), QSize(783, 400));
  EXPECT_EQ(Frame->minimumSize(), QSize(620, 400));
  EXPECT_EQ(Frame->windowTitle(), "Tumbel 2.0");
  // The enabled state is worked out by Update, so the test calls it before looking; with an empty
  // help address the command has to be off.
  Frame->HelpOnline->Update();
  EXPECT_FALSE(Frame->HelpOnline->isEnabled());
  EXPECT_FALSE(QFile::exists(Dir.filePath("Tumbel2.ini"))) << "nothing is written at start";
}

// The keys also test how the file is read: section, key and state names match in any case, and a
// number may be hexadecimal with $ or 0x, so $20 is 32 and 0x30 is 48.
TEST_F(FormMainTest, ReadsPathsAndPlacement) {
  WriteFile(Dir.filePath("Tumbel2.ini"),
            "[Paths]\r\nLanguage=/etc/Eng.lng\r\nOnlineHelpAddress=https://example.org/help\r\n"
            "InitialDir=/home/radio/\r\n[formmain]\r\ntop=$20\r\nLEFT=0x30\r\nWidth=700\r\n"
            "Height=450\r\nWindowState=wsmaximized\r\n");
  Start();
  // The language value is appended to the program folder even when it is a full path.
  EXPECT_EQ(Frame->LanguageFileName, ExeDir() + "/etc/Eng.lng");
  EXPECT_EQ(Frame->OnlineHelpAddress, "https://example.org/help");
  EXPECT_EQ(Frame->InitialDir, "/home/radio/");
  EXPECT_TRUE(Frame->windowState() & Qt::WindowMaximized);
  // While the window is maximised its size is the screen's. Returning to the normal state brings
  // out the placement read from the file, with Left as x and Top as y.
  Frame->setWindowState(Qt::WindowNoState);
  EXPECT_EQ(Frame->pos(), QPoint(0x30, 0x20));
  EXPECT_EQ(Frame->size(), QSize(700, 450));
  Frame->HelpOnline->Update();
  EXPECT_TRUE(Frame->HelpOnline->isEnabled());
}

// FormDestroy does the writing, so the test calls it directly and checks the file while the frame
// still exists.
TEST_F(FormMainTest, WritesInitialDirAndPlacementAtExit) {
  Start();
  Frame->InitialDir = "/srv/radiograms/";
  Frame->FormDestroy();
  // Opened only after FormDestroy, so that it reads what was just written. The defaults passed
  // below, "" and -1, differ from the expected values, so a missing key fails the test instead of
  // passing unnoticed.
  const TIniFile ini(Ansi(Dir.filePath("Tumbel2.ini")));
  EXPECT_EQ(ini.ReadString("Paths", "InitialDir", ""), "/srv/radiograms/");
  EXPECT_EQ(ini.ReadString("FormMain", "WindowState", ""), "wsNormal");
  EXPECT_EQ(ini.ReadInteger("FormMain", "Top", -1), 174);
  EXPECT_EQ(ini.ReadInteger("FormMain", "Left", -1), 195);
  EXPECT_EQ(ini.ReadInteger("FormMain", "Width", -1), 783);
  EXPECT_EQ(ini.ReadInteger("FormMain", "Height", -1), 400);
  EXPECT_FALSE(ini.ValueExists("Paths", "Language")) << "read-only keys are never written";
}

// A minimised window has no useful placement of its own to store, so the four numbers already in
// the file have to survive. They differ from the built-in 174, 195, 783 and 400, which would show
// if the defaults were written over them.
TEST_F(FormMainTest, AMinimisedFrameWritesOnlyItsState) {
  WriteFile(Dir.filePath("Tumbel2.ini"),
            "[FormMain]\r\nTop=11\r\nLeft=22\r\nWidth=633\r\nHeight=444\r\n");
  Start();
  Frame->setWindowState(Qt::WindowMinimized);
  Frame->FormDestroy();
  const TIniFile ini(Ansi(Dir.filePath("Tumbel2.ini")));
  EXPECT_EQ(ini.ReadString("FormMain", "WindowState", ""), "wsMinimized");
  EXPECT_EQ(ini.ReadInteger("FormMain", "Top", -1), 11);
  EXPECT_EQ(ini.ReadInteger("FormMain", "Left", -1), 22);
  EXPECT_EQ(ini.ReadInteger("FormMain", "Width", -1), 633);
  EXPECT_EQ(ini.ReadInteger("FormMain", "Height", -1), 444);
}

// Placements a damaged or hand-edited settings file may hold: each window starts on the screen,
// no larger than it, and goes back to the file from there. One that can be dragged back stays.
TEST_F(FormMainTest, PlacementsOffTheScreenOrTooLargeAreMadeReachable) {
  // Keys is written under the section of both windows. Kept tells whether the position in it must
  // survive unchanged or must be replaced by one on the screen.
  struct Case {
    const char* Name;
    const char* Keys;
    bool Kept;
  };
  // In the last case the frame has its default width of 783, so at Left=-300 it still covers x
  // from 0 to 482 and its title bar can be caught with the mouse. That is why this position is
  // left as it is.
  const Case cases[] = {
      {"Left at the integer limit", "Left=2147483647\r\n", false},
      {"Top at the integer limit", "Top=2147483647\r\n", false},
      {"both at the lower limit", "Top=-2147483648\r\nLeft=-2147483648\r\n", false},
      {"sizes at the limit", "Width=2147483647\r\nHeight=2147483647\r\n", false},
      {"the title bar above every screen", "Top=-20000\r\nLeft=30000\r\n", false},
      {"negative sizes", "Width=-5\r\nHeight=-5\r\n", false},
      {"partly off, title bar in reach", "Top=100\r\nLeft=-300\r\n", true},
  };
  TScriptedModalUI ui;
  SetModalUI(&ui);
  // The available area leaves out what the desktop reserves, for instance for a task bar, so a
  // window that fits here is not hidden behind one.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const std::string iniFile = Ansi(Dir.filePath("Tumbel2.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Written anew on each turn, because the previous turn ended by writing corrected values into
    // the same file.
    WriteFile(Dir.filePath("Tumbel2.ini"),
              std::string("[FormMain]\r\n") + c.Keys + "[DialogSettings]\r\n" + c.Keys);
    Start();
    // The dialog is made once the frame has started and is destroyed before it, the same order
    // that TFrameTest follows.
    auto settings = std::make_unique<TDialogSettings>();
    for (QWidget* window :
         {static_cast<QWidget*>(Frame.get()), static_cast<QWidget*>(settings.get())}) {
      SCOPED_TRACE(window->objectName().toStdString());
      // The frame geometry includes the title bar and borders that the window system adds, so the
      // limits hold for the whole window and not just its contents.
      const QRect frame = window->frameGeometry();
      EXPECT_LE(frame.width(), screen.width());
      EXPECT_LE(frame.height(), screen.height());
      // The top row of pixels stands for the title bar. Touching the screen is enough, since a
      // window can be dragged back by the part of the bar that shows.
      EXPECT_TRUE(screen.intersects(QRect(frame.left(), frame.top(), frame.width(), 1)))
          << frame.left() << "," << frame.top();
      if (c.Kept) {
        EXPECT_EQ(window->pos(), QPoint(-300, 100));
      }
    }
    // The dialog is gone and FormDestroy has run before the file is read, so both sections show
    // what was written back and not the damaged values put there at the start.
    settings.reset();
    Frame->FormDestroy();
    const TIniFile ini(iniFile);
    for (const char* section : {"FormMain", "DialogSettings"}) {
      SCOPED_TRACE(section);
      const QPoint written(ini.ReadInteger(section, "Left", 0), ini.ReadInteger(section, "Top", 0));
      // Stricter than the check on the open window: the corner itself must lie on the screen. The
      // kept case is let through, because its corner at x = -300 is rightly outside.
      EXPECT_TRUE(c.Kept || screen.contains(written)) << written.x() << "," << written.y();
    }
    // Destroyed here so that the next turn starts with no earlier frame alive.
    Frame.reset();
  }
  // The scripted dialogs are a local object, so the pointer to them is cleared before the test
  // returns.
  SetModalUI(nullptr);
}

// The box reads its placement when it is constructed and writes it in FormDestroy, both through
// the settings file of the frame started before it.
TEST_F(FormMainTest, AboutBoxKeepsItsPlacement) {
  WriteFile(Dir.filePath("Tumbel2.ini"),
            "[FormAbout]\r\nTop=50\r\nLeft=60\r\nWidth=500\r\nHeight=300\r\n");
  Start();
  auto about = std::make_unique<TFormAbout>();
  EXPECT_EQ(about->pos(), QPoint(60, 50));
  EXPECT_EQ(about->size(), QSize(500, 300));
  // Moved away from the stored position, so that the file shows whether the current place is
  // written or the one read at the start.
  about->move(70, 80);
  about->FormDestroy();
  const TIniFile ini(Ansi(Dir.filePath("Tumbel2.ini")));
  EXPECT_EQ(ini.ReadInteger("FormAbout", "Top", -1), 80);
  EXPECT_EQ(ini.ReadInteger("FormAbout", "Left", -1), 70);
  EXPECT_EQ(ini.ReadString("FormAbout", "WindowState", ""), "wsNormal");

  TScriptedModalUI ui;
  SetModalUI(&ui);
  // The test's unique_ptr keeps ownership of the box; the frame is only told which one its command
  // has to show.
  Frame->FormAbout = about.get();
  Frame->HelpAbout->Execute();
  SetModalUI(nullptr);
  EXPECT_EQ(ui.CountOf("modal"), 1) << "HelpAbout shows the box modally";
}

// Only the interval and the running state are checked. No time passes in the test, so it does not
// depend on the speed of the machine.
TEST_F(FormMainTest, StatusTimerRunsEveryTenMilliseconds) {
  Start();
  EXPECT_EQ(Frame->Timer_sbUpdate->interval(), 10);
  EXPECT_TRUE(Frame->Timer_sbUpdate->isActive());
}

// The file carries the default name, so no settings file is needed to have it read. A key it lacks
// leaves the built-in text in place, as the Edit menu and FileNew show, while the one caption
// under [Windows] reaches both the action and its menu.
TEST_F(FormMainTest, LanguageFileReplacesOnlyWhatItNames) {
  // The № goes in as the single byte B9 and not through AnsiText, so the input of the code page
  // check below is fixed by the test itself.
  WriteFile(Dir.filePath("Rus.lng"),
            AnsiText("[File]\r\nCaption=Документ\r\n[Windows]\r\nCaption=Окошки\r\n"
                     "[Other]\r\n013=") + std::string(1, '\xB9') + "\r\n" +
                AnsiText("ButtonYes=Ага\r\n"));
  Start();
  EXPECT_EQ(Frame->NFile->title(), QString::fromUtf8("Документ"));
  EXPECT_EQ(Frame->NEdit->title(), QString::fromUtf8("&Правка"));
  EXPECT_EQ(Frame->FileNew->text(), QString::fromUtf8("Созд&ать"));
  EXPECT_EQ(Frame->FileNew->toolTip(), QString::fromUtf8("Создать"));
  EXPECT_EQ(Frame->WindowsMenu->text(), QString::fromUtf8("Окошки"));
  EXPECT_EQ(Frame->NWindows->title(), QString::fromUtf8("Окошки"));
  // № is 185 in Windows-1251 and 252 in 866; "013" is kept in the OEM code page.
  EXPECT_EQ(Frame->OtherText("013"), std::string(1, '\xFC'));
  // Not every text is held in the OEM code page: the button captions and "017" are compared as
  // ANSI, "011" and "013" as OEM. A built-in text follows the same rule as one from the file, as
  // "011" shows.
  EXPECT_EQ(Frame->OtherText("ButtonYes"), AnsiText("Ага"));
  EXPECT_EQ(Frame->OtherText("ButtonNo"), AnsiText("&Нет"));
  EXPECT_EQ(Frame->OtherText("011"), ConvertToOem(AnsiText("СООТНОШЕНИЕ СИМВОЛОВ")));
  EXPECT_EQ(Frame->OtherText("017"), AnsiText("больше на "));
}

// Pins down captions, shortcuts, icons and the order of the commands in menus and tool bars. A
// command that is added, moved or renamed has to be changed here too.
TEST_F(FormMainTest, CommandSet) {
  Start();
  // An empty Shortcut is compared as an empty key sequence, so it demands that the command has
  // none.
  struct Command {
    TAction* Action;
    const char* Caption;
    const char* Shortcut;
  };
  const std::vector<Command> commands = {
      {Frame->FileNew, "Созд&ать", "Ctrl+N"},
      {Frame->FileOpen, "&Открыть ...", "Ctrl+O"},
      {Frame->FileSave, "&Сохранить", "Shift+F12"},
      {Frame->FileSaveAs, "Сохранить &как...", ""},
      {Frame->FileClose, "&Закрыть", "Ctrl+W"},
      {Frame->FileExit, "В&ыход", "Alt+Q"},
      {Frame->FilePrint, "&Печать...", "Ctrl+P"},
      {Frame->FilePrintPreview, "Пр&едварительный просмотр...", ""},
      {Frame->FileExportPdf, "&Экспорт в PDF...", ""},
      {Frame->EditUndo, "&Отменить", "Ctrl+Z"},
      {Frame->EditCut, "Вы&резать", "Shift+Del"},
      {Frame->EditCopy, "&Копировать", "Ctrl+Ins"},
      {Frame->EditPaste, "&Вставить", "Shift+Ins"},
      {Frame->EditDelete, "&Удалить", ""},
      {Frame->EditSelectAll, "В&ыделить все", "Ctrl+A"},
      {Frame->ServiceGenerator, "&Генератор...", ""},
      {Frame->ServiceAnalizator, "&Анализатор...", ""},
      {Frame->ServicePasteSymbol, "Вставить &символ...", ""},
      {Frame->ServiceSettings, "&Настройки...", ""},
      {Frame->WindowsMsg, "&Выберите окно из списка:", ""},
      {Frame->HelpContent, "&Содержание", "F1"},
      {Frame->HelpOnline, "&Интернет справка", ""},
      {Frame->HelpAbout, "&О программе...", ""},
  };
  for (const Command& c : commands) {
    SCOPED_TRACE(Ansi(c.Action->objectName()));
    EXPECT_EQ(c.Action->text(), QString::fromUtf8(c.Caption));
    // This reads the primary shortcut only. A second one, such as Ctrl+S for FileSave, is not seen
    // here and is tested with real key events further down.
    EXPECT_EQ(c.Action->shortcut(), QKeySequence(c.Shortcut));
    EXPECT_FALSE(c.Action->icon().isNull());
  }
  // These commands have no hint, and the tooltip check below depends on that for EditDelete.
  for (TAction* action : {Frame->EditDelete, Frame->EditSelectAll, Frame->WindowsMenu})
    EXPECT_TRUE(action->Hint().isEmpty()) << Ansi(action->objectName());
  EXPECT_EQ(Frame->FileSaveAs->Hint(), QString::fromUtf8("Сохранить как..."));
  // Hands a tooltip event for the command's button straight to the frame's event filter. The
  // filter returns true to swallow the event, so the result is turned round: true means that the
  // tooltip appears. The command must be on ToolBar2, or there is no button to ask.
  auto showsTooltip = [this](TAction* Action) {
    QWidget* button = Frame->ToolBar2->widgetForAction(Action);
    QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
    return !Frame->eventFilter(button, &event);
  };
  EXPECT_FALSE(showsTooltip(Frame->EditDelete));
  EXPECT_TRUE(showsTooltip(Frame->EditCut));
  EXPECT_EQ(Frame->ImageList.size(), 24u);
  for (const QIcon& icon : Frame->ImageList)
    EXPECT_FALSE(icon.isNull());

  // Joins the object names into one string with "-" for a separator, so that a single comparison
  // covers the members, their order and their grouping.
  auto names = [](const QList<QAction*>& actions) {
    QStringList result;
    for (QAction* a : actions)
      result << (a->isSeparator() ? "-" : a->objectName());
    return result.join(",");
  };
  EXPECT_EQ(names(Frame->NFile->actions()),
            "FileNew,FileOpen,-,FileSave,FileSaveAs,FileClose,-,FilePrint,FilePrintPreview,"
            "FileExportPdf,-,FileExit");
  EXPECT_EQ(names(Frame->NEdit->actions()),
            "EditUndo,-,EditCut,EditCopy,EditPaste,EditDelete,-,EditSelectAll");
  EXPECT_EQ(
      names(Frame->NService->actions()),
      "ServiceGenerator,ServiceAnalizator,ServicePasteSymbol,ServiceCourse,ServiceSending,-,"
      "ServiceSettings");
  EXPECT_EQ(names(Frame->NHelp->actions()), "HelpContent,HelpOnline,-,HelpAbout");
  // The popup menu is shorter than the Edit menu: it ends at EditPaste, without EditDelete and
  // EditSelectAll.
  EXPECT_EQ(names(Frame->EmptyPopupMenu->actions()), "EditUndo,-,EditCut,EditCopy,EditPaste");
  EXPECT_EQ(names(Frame->ToolBar1->actions()), "FileNew,FileOpen,-,FileSave,FileSaveAs,FileClose");
  EXPECT_EQ(names(Frame->ToolBar2->actions()),
            "EditUndo,-,EditCut,EditCopy,EditPaste,EditDelete,-,EditSelectAll");
  // The tool bar leaves out ServiceCourse and ServiceSending, which the Service menu does contain,
  // so the two lists are not meant to be equal.
  EXPECT_EQ(names(Frame->ToolBar3->actions()),
            "ServiceGenerator,ServiceAnalizator,-,ServicePasteSymbol,-,ServiceSettings");
  EXPECT_EQ(names(Frame->ToolBar4->actions()), "HelpContent,HelpOnline,-,HelpAbout");
}

// Goes through none, one and two windows; only the last makes the menu visible. Visibility is the
// menu action's own flag, so it can be read although the frame is never shown.
TEST_F(FormMainTest, WindowsMenuOnlyWithMoreThanOneDocument) {
  Start();
  Frame->WindowsMenu->Update();
  EXPECT_FALSE(Frame->NWindows->menuAction()->isVisible());
  // A plain widget will do, as the command goes by the windows in the client area and not by their
  // type. The client area takes ownership, so nothing is deleted here.
  Frame->ClientArea->addSubWindow(new QWidget)->show();
  Frame->WindowsMenu->Update();
  EXPECT_FALSE(Frame->NWindows->menuAction()->isVisible());
  Frame->ClientArea->addSubWindow(new QWidget)->show();
  Frame->WindowsMenu->Update();
  EXPECT_TRUE(Frame->NWindows->menuAction()->isVisible());
}

// The sizes take in a large area, small ones, and one that is a single pixel high, so that the
// strips left at the right and bottom edges are tested as well.
TEST_F(FormMainTest, BackgroundCoversTheWholeClientSize) {
  Start();
  for (const QSize size : {QSize(783, 400), QSize(76, 76), QSize(77, 153), QSize(1000, 1)}) {
    QImage image(size, QImage::Format_RGB32);
    // Magenta marks the pixels not painted yet. The count below relies on the background picture
    // having no pixel of exactly this colour, which would be taken for a gap.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    Frame->TileBackground(painter, size.width(), size.height());
    // Painting is finished before the pixels are read.
    painter.end();
    int uncovered = 0;
    for (int y = 0; y < size.height(); ++y)
      for (int x = 0; x < size.width(); ++x)
        uncovered += image.pixelColor(x, y) == QColor(Qt::magenta);
    EXPECT_EQ(uncovered, 0) << size.width() << "x" << size.height();
    // The copy at the origin is the picture itself, unscaled, and so is every later copy.
    const QImage tile = Frame->ImageBG.toImage();
    // Row 0 is used because the image of 1000 x 1 has no other.
    EXPECT_EQ(image.pixelColor(5, 0), tile.pixelColor(5, 0));
    // Looks at the copy one step to the right and one down. The point compared is 5 to the right
    // of and 3 below its corner, so the image must be larger than that or the pixel would lie
    // outside it.
    if (size.width() > tile.width() + 5 && size.height() > tile.height() + 3) {
      EXPECT_EQ(image.pixelColor(tile.width() + 5, tile.height() + 3), tile.pixelColor(5, 3));
    }
  }
}

// While the program is active the clipboard holds OEM text, and on leaving it the text is turned
// back into ANSI. The sample uses Cyrillic letters and №, whose codes differ between the two
// pages, so a conversion left out would be noticed.
TEST_F(FormMainTest, ClipboardFollowsActivation) {
  Start();
  const std::string ansi = AnsiText("Привет, радист! №5");
  MemoryClipboard.SetAsText(ansi);
  Frame->AppActivate();
  EXPECT_EQ(MemoryClipboard.GetAsText(), ConvertToOem(ansi));
  EXPECT_TRUE(MemoryClipboard.HoldsOem()) << "other programs are offered the text as ANSI";
  Frame->AppDeActivate();
  EXPECT_EQ(MemoryClipboard.GetAsText(), ansi);
  EXPECT_FALSE(MemoryClipboard.HoldsOem());

  // Text that reads the same in both code pages stays with the program that put it there.
  MemoryClipboard.SetAsText("CQ DE RA3ABC 599");
  // Counted after the text is set, since that may itself count as a write. An unchanged number
  // shows that neither step replaced the contents.
  int writes = MemoryClipboard.WriteCount;
  Frame->AppActivate();
  Frame->AppDeActivate();
  EXPECT_EQ(MemoryClipboard.WriteCount, writes);

  MemoryClipboard.SetNonText();
  // Taken again for the same reason: only writes made by the two calls that follow may count.
  writes = MemoryClipboard.WriteCount;
  Frame->AppActivate();
  Frame->AppDeActivate();
  EXPECT_FALSE(MemoryClipboard.HasText());
  EXPECT_EQ(MemoryClipboard.WriteCount, writes) << "a picture is left untouched";
}

TEST_F(FormMainTest, ClipboardThatCannotBeOpenedShowsTheError) {
  Start();
  TScriptedModalUI ui;
  SetModalUI(&ui);
  MemoryClipboard.SetAsText("text");
  MemoryClipboard.FailOpen = true;
  // The call goes through Application().Run, which turns the failure into an error message; called
  // directly, the failure would not be reported to the user this way.
  Application().Run([this] { Frame->AppActivate(); });
  // Cleared before the ASSERT, which may leave the test at once while ui is a local object.
  SetModalUI(nullptr);
  // An ASSERT and not an EXPECT, because Calls.back() below needs at least one recorded call.
  ASSERT_EQ(ui.CountOf("error"), 1);
  EXPECT_EQ(ui.Calls.back().Text, "Cannot open clipboard");
  EXPECT_EQ(ui.Calls.back().Title, "Tumbel 2.0");
}

// The program was never activated, so the clipboard still holds ANSI text. FormDestroy may convert
// back only when the program is active, and here it has to leave the text alone.
TEST_F(FormMainTest, InactiveProgramKeepsTheClipboardAtExit) {
  Start();
  const std::string ansi = AnsiText("Ответ");
  MemoryClipboard.SetAsText(ansi);
  // The active state belongs to the application and not to this fixture, so the test makes sure
  // that an earlier one has not left it switched on.
  ASSERT_FALSE(Application().Active());
  Frame->FormDestroy();
  EXPECT_EQ(MemoryClipboard.GetAsText(), ansi) << "converting twice would garble the text";
}

TEST_F(FormMainTest, ActiveProgramGivesTheClipboardBackInAnsiAtExit) {
  Start();
  const std::string ansi = AnsiText("Ответ");
  MemoryClipboard.SetAsText(ansi);
  // Unlike a direct call of AppActivate, this also changes the application's own state, which
  // decides whether FormDestroy converts the clipboard.
  Application().ApplicationStateChanged(true);
  EXPECT_EQ(MemoryClipboard.GetAsText(), ConvertToOem(ansi));
  Frame->FormDestroy();
  EXPECT_EQ(MemoryClipboard.GetAsText(), ansi);
  // Put back because the state outlives the frame, and the test before this one requires an
  // inactive program.
  Application().ApplicationStateChanged(false);
}

// The folder is made after Start, so the start is a normal one without a settings file and only
// the writing at exit meets the obstacle.
TEST_F(FormMainTest, UnwritableSettingsFileShowsTheErrorAndGoesOn) {
  Start();
  // The settings file's path is a folder: nothing can be written there.
  ASSERT_TRUE(QDir(Dir.path()).mkdir("Tumbel2.ini"));
  TScriptedModalUI ui;
  SetModalUI(&ui);
  // Has to return normally although nothing could be written: the failure ends in one message and
  // does not stop the exit.
  Frame->FormDestroy();
  SetModalUI(nullptr);
  ASSERT_EQ(ui.CountOf("error"), 1);
  EXPECT_EQ(ui.Calls.back().Text, "Unable to write to " + ExeDir() + "Tumbel2.ini");
}

// A copy laid out by the installation (its marker beside the program) keeps its settings in the
// user's configuration folder, read and written there exactly as beside the program.
TEST_F(FormMainTest, InstalledCopyKeepsItsSettingsInTheConfigurationFolder) {
  QTemporaryDir home;
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  // Set before Start, because FormCreate chooses the settings file and reads it at once.
  qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
  // The marker is empty; its being there is what counts. Its name is that of the program with
  // ".installed" added.
  WriteFile(Dir.filePath("Tumbel2.installed"), "");
  const QString config = home.filePath(".config/tumbel2/Tumbel2.ini");
  // Opening a file for writing does not create the folders above it, so they are made first.
  ASSERT_TRUE(QDir().mkpath(home.filePath(".config/tumbel2")));
  WriteFile(config, "[Paths]\r\nOnlineHelpAddress=https://example.org/help\r\n");
  Start();
  EXPECT_EQ(Frame->IniFileName, Ansi(config));
  EXPECT_EQ(Frame->OnlineHelpAddress, "https://example.org/help");
  EXPECT_EQ(Frame->LanguageFileName, ExeDir() + "Rus.lng")
      << "language files stay with the program";
  EXPECT_NE(Frame->InitialDir, ExeDir()) << "no user saves into the shared program folder";
  Frame->FormDestroy();
  EXPECT_EQ(TIniFile(Ansi(config)).ReadString("FormMain", "WindowState", ""), "wsNormal");
  EXPECT_FALSE(QFile::exists(Dir.filePath("Tumbel2.ini")));
  // The variable belongs to the whole process, so its earlier value is put back for the tests that
  // follow.
  qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The letter that opens a menu or chooses a command with Alt, in lower case; none without one.
QChar MnemonicOf(const QString& Caption) {
  // Stops one short of the end, so the character after an & can always be read and an & at the
  // very end counts as no letter.
  for (qsizetype i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != QLatin1Char('&'))
      continue;
    // Lower case makes "&A" and "&a" the same letter, as they are on the keyboard.
    if (Caption[i + 1] != QLatin1Char('&'))
      return Caption[i + 1].toLower();
    // A doubled & stands for the character itself, so its second half is skipped and not taken as
    // the start of a letter. In "R&&D &Save" the pair is passed over and the result is "s".
    ++i;
  }
  return QChar();
}

// Every menu of the bar and every command in it can be reached by a letter, with the built-in
// texts and with each shipped language file; no two share a letter within their menu.
TEST_F(FormMainTest, EveryMenuAndCommandHasALetterOfItsOwn) {
  // The built-in texts must come first: Rus.lng is the default language file, and once the second
  // turn has copied it into the folder a start without settings would read it.
  for (const char* file : {static_cast<const char*>(nullptr), "Rus.lng", "Eng.lng"}) {
    SCOPED_TRACE(file ? file : "built-in texts");
    QFile::remove(Dir.filePath("Tumbel2.ini"));
    if (file) {
      // QFile::copy does not overwrite, so a file left under this name would make it fail.
      QFile::remove(Dir.filePath(file));
      ASSERT_TRUE(QFile::copy(QStringLiteral(TUMBEL_SOURCE_DIR "/resources/") + file,
                              Dir.filePath(file)));
      WriteFile(Dir.filePath("Tumbel2.ini"), std::string("[Paths]\r\nLanguage=") + file + "\r\n");
    }
    Start();
    std::map<QChar, QString> bar;
    for (QAction* menuAction : Frame->menuBar()->actions()) {
      QMenu* menu = menuAction->menu();
      // Each entry of the bar must be a menu, as its commands are gone through below.
      ASSERT_NE(menu, nullptr);
      const QChar letter = MnemonicOf(menuAction->text());
      EXPECT_FALSE(letter.isNull()) << Ansi(menuAction->text());
      // emplace refuses a letter already in the map and keeps the first caption, so the message
      // can name both. Captions without a letter share the null character and clash in the same
      // way.
      EXPECT_TRUE(bar.emplace(letter, menuAction->text()).second)
          << Ansi(menuAction->text()) << " and " << Ansi(bar[letter]);
      // A new map for each menu: the same letter may be used again in another menu, but not twice
      // in one.
      std::map<QChar, QString> items;
      for (QAction* item : menu->actions()) {
        if (item->isSeparator())
          continue;
        const QChar itemLetter = MnemonicOf(item->text());
        EXPECT_FALSE(itemLetter.isNull()) << Ansi(item->text());
        EXPECT_TRUE(items.emplace(itemLetter, item->text()).second)
            << Ansi(item->text()) << " and " << Ansi(items[itemLetter]);
      }
    }
    // The map holds one entry per letter, so the number falls short when a menu is missing and
    // also when two share a letter.
    EXPECT_EQ(bar.size(), 6u) << "File, Edit, Service, Transmission, Windows, Help";
  }
}

// The open dialog is up while the frame already names the new document window: in the language
// of the file, as it stays named when the file chosen cannot be read.
TEST_F(FormMainTest, TheWindowBeingOpenedIsNamedInTheFilesLanguage) {
  // The English texts are stored under the default file name, so they are read without a settings
  // file.
  ASSERT_TRUE(
      QFile::copy(QStringLiteral(TUMBEL_SOURCE_DIR "/resources/Eng.lng"), Dir.filePath("Rus.lng")));
  // Notes the frame's title at the moment the open dialog is asked for, then lets the base class
  // give the scripted answer. After the command has finished it would be too late to see this
  // title.
  struct TTitleAtOpen : TScriptedModalUI {
    QWidget* Frame = nullptr;
    QString Title;
    bool OpenFileDialog(QWidget* Parent, const TFileDialogOptions& Options,
                        std::string& FileName) override {
      Title = Frame->windowTitle();
      return TScriptedModalUI::OpenFileDialog(Parent, Options, FileName);
    }
  } ui;
  SetModalUI(&ui);
  Start();
  auto settings = std::make_unique<TDialogSettings>();
  Frame->show();
  // Has to be set before FileOpen runs, since the dialog reads the title through this pointer.
  ui.Frame = Frame.get();
  // The dialog is answered with a file that does not exist, so reading fails after the window has
  // already been named.
  ui.OpenAnswers = {{true, Ansi(Dir.filePath("missing.txt"))}};
  Frame->FileOpen->Execute();
  EXPECT_EQ(ui.Title, QStringLiteral("Tumbel 2.0 - [Radiogram window]")) << Ansi(ui.Title);
  EXPECT_EQ(ui.CountOf("error"), 1) << "the file cannot be read";
  EXPECT_EQ(Frame->windowTitle(), QStringLiteral("Tumbel 2.0 - [Radiogram window]"));
  // The dialog and the frame go before ui, which is local and which they may still call; the
  // fixture's TearDown then finds no frame left.
  settings.reset();
  Frame.reset();
  SetModalUI(nullptr);
}

// The menus answer the keyboard: F10 opens the bar at its first menu, Alt with a menu's letter
// opens that menu, also while a radiogram has the keyboard; Ctrl+S saves, as Shift+F12 does.
class FormMainKeysTest : public TFrameTest {
protected:
  // Shortcuts and menu letters reach only an active window, so the frame is shown and waited for.
  // If that fails, the test body is not run. The new document provides the memo that has the
  // keyboard.
  void SetUp() override {
    TFrameTest::SetUp();
    Frame->resize(800, 500);
    Frame->show();
    QApplication::setActiveWindow(Frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    Frame->FileNewExecute();
    Memo = Frame->ActiveMemo();
    ASSERT_NE(Memo, nullptr);
    Memo->setFocus();
  }
  // The menu the keys opened, closed again.
  QMenu* OpenedBy(QWidget* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
    // The key's own text, as a keyboard of its layout gives it; QTest knows ASCII only.
    const QString text = Key < 0x10000 && QChar(Key).isLetter() ? QString(QChar(Key)) : QString();
    QTest::sendKeyEvent(QTest::Press, Target, Key, text, Modifiers);
    QTest::sendKeyEvent(QTest::Release, Target, Key, text, Modifiers);
    // With no popup open this gives null, and the comparison in the test fails. Closing only hides
    // the menu, so the pointer returned stays good while the frame exists.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu)
      menu->close();
    // Lets the closing take effect before the frame is made active again.
    QApplication::processEvents();
    // The offscreen platform leaves the closed menu the active window.
    QApplication::setActiveWindow(Frame.get());
    // The memo gets the keyboard back, so that one call after another starts from the same state.
    Memo->setFocus();
    return menu;
  }
  // Belongs to its document window and is valid only as long as that window is open.
  TColorMemo* Memo = nullptr;
};

TEST_F(FormMainKeysTest, F10AndAltWithALetterOpenTheMenus) {
  EXPECT_EQ(OpenedBy(Frame.get(), Qt::Key_F10, Qt::NoModifier), Frame->NFile);
  EXPECT_EQ(OpenedBy(Memo, Qt::Key_F10, Qt::NoModifier), Frame->NFile);
  // The capital letters are the key codes that Qt gives to these keys. The menu of windows is
  // missing because it stays hidden with a single document open.
  const std::pair<QMenu*, char16_t> menus[] = {{Frame->NFile, u'Ф'},
                                               {Frame->NEdit, u'П'},
                                               {Frame->NService, u'С'},
                                               {Frame->NTransmission, u'Р'},
                                               {Frame->NHelp, u'А'}};
  for (const auto& [menu, letter] : menus) {
    SCOPED_TRACE(Ansi(menu->title()));
    EXPECT_EQ(OpenedBy(Memo, static_cast<Qt::Key>(letter), Qt::AltModifier), menu);
  }
}

TEST_F(FormMainKeysTest, CtrlSSavesAsShiftF12Does) {
  // Typing changes the new radiogram, which is what makes saving possible; UpdateActions then
  // refreshes the command without waiting for the timer.
  QTest::keyClicks(Memo, QStringLiteral("A"));
  Frame->ActionList->UpdateActions();
  ASSERT_TRUE(Frame->FileSave->isEnabled());
  // Both questions are answered with a refusal, so the radiogram stays unsaved and the second
  // shortcut has to ask again.
  UI.SaveAnswers = {{false, ""}, {false, ""}};
  QTest::keyClick(Memo, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(UI.CountOf("save"), 1) << "a new radiogram is saved under a name the user gives";
  QTest::keyClick(Memo, Qt::Key_F12, Qt::ShiftModifier);
  EXPECT_EQ(UI.CountOf("save"), 2);
}

// The list of windows shows a file name with an & as it is, not as a letter to choose it by.
TEST_F(FormMainKeysTest, TheWindowListShowsAnAmpersandInAName) {
  Frame->ActiveChild()->SetCaption("R&D.txt");
  // A second document, because the menu of windows is meant for more than one. The renamed window
  // keeps number 1.
  Frame->FileNewExecute();
  // Emitting the signal makes the frame fill the list, without opening the menu on the screen.
  emit Frame->NWindows->aboutToShow();
  QStringList shown;
  // iconText is the item's text without its letter marks, so a doubled & reads as one. Had the &
  // in the name not been doubled, the item would read "1 RD.txt". The heading and the separators
  // are left out.
  for (QAction* item : Frame->NWindows->actions())
    if (item != Frame->WindowsMsg && !item->isSeparator())
      shown << item->iconText();
  EXPECT_TRUE(shown.contains("1 R&D.txt")) << Ansi(shown.join(", "));
}

} // namespace
