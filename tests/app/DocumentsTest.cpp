// Radiograms in the frame: creating, opening, saving and closing document windows, the exit
// check, the settings reaching every window, the enabling of the commands and the status panels.
#include "AnsiText.h"
#include "Application.h"
#include "Clipboard.h"
#include "FrameTest.h"
#include "ModalUI.h"
#include "SmallDisk.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"
#include "Unit_FormMain.h"
#include "UnwritableFolder.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives "<missing>" and an empty one gives "", so a comparison tells
// the two apart and no caller has to check for existence first.
std::string ReadBytes(const std::string& Path) {
  QFile file(AnsiToQString(Path));
  if (!file.open(QIODevice::ReadOnly))
    return "<missing>";
  const QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The assertion returns from this helper only. The calling test is marked as failed but goes on to
// its next line.
void WriteBytes(const std::string& Path, const std::string& Bytes) {
  QFile file(AnsiToQString(Path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes.data(), static_cast<qint64>(Bytes.size()));
}

// The tests share one pattern: queue answers for the dialogs in UI, run a command of the frame,
// then check the files, the windows and the calls that UI recorded. An answer has to be queued
// before the command that asks for it, because the command is over by the time it returns.
class DocumentsTest : public TFrameTest {
protected:
  // The frame is shown for each test, since several of them check activation, painting, or that a
  // refused close leaves it visible.
  void SetUp() override {
    TFrameTest::SetUp();
    Frame->show();
  }

  std::string Path(const std::string& Name) const { return QStringToAnsi(Dir.path()) + "/" + Name; }
  // Relies on a new window becoming the active one, as does OpenDocument for an opened file.
  TFormChild* NewDocument() {
    Frame->FileNewExecute();
    return Frame->ActiveChild();
  }
  // The window is returned even when its file could not be read; only a cancelled dialog leaves
  // none. Without the error check a test can therefore not tell a failed load from a good one by
  // this pointer.
  TFormChild* OpenDocument(const std::string& FileName) {
    UI.OpenAnswers.push_back({true, FileName});
    Frame->FileOpen->Execute();
    return Frame->ActiveChild();
  }
  // Inserts at the caret, which stands at the start of a freshly opened radiogram: typing "X" into
  // "one" gives "Xone".
  void Type(TFormChild* Child, const std::string& Text) { Child->Memo->InsertText(Text); }
  // Searches from the newest call back, so prompts and file dialogs recorded after the error do
  // not hide it.
  std::string LastError() const {
    for (auto call = UI.Calls.rbegin(); call != UI.Calls.rend(); ++call)
      if (call->Kind == "error")
        return call->Text;
    return "<none>";
  }
  // The state is brought up to date by Update first; reading isEnabled alone could show what held
  // before the last change.
  bool Enabled(TAction* Action) {
    Action->Update();
    return Action->isEnabled();
  }
};

TEST_F(DocumentsTest, NewRadiogramsAreNumberedWithinTheRun) {
  TFormChild* first = NewDocument();
  TFormChild* second = NewDocument();
  const std::string prefix = AnsiText("Новая радиограмма №");
  ASSERT_EQ(first->Caption().rfind(prefix, 0), 0u);
  // The first number is read from the caption, not taken to be 1, because other tests in the same
  // process may have made radiograms already. If the first is 4, the second has to be 5.
  const int n = std::stoi(first->Caption().substr(prefix.size()));
  EXPECT_EQ(second->Caption(), prefix + std::to_string(n + 1));
  EXPECT_FALSE(first->Modified);
  EXPECT_TRUE(first->FileName.empty());
  EXPECT_TRUE(second->isMaximized());
  EXPECT_EQ(Frame->LastActiveForm, second);
  // Activation is driven by calling the handler directly, and has to maximize the window as well
  // as record it in the frame.
  first->FormActivate();
  EXPECT_TRUE(first->isMaximized());
  EXPECT_EQ(Frame->LastActiveForm, first);
}

TEST_F(DocumentsTest, SavingANewRadiogramAddsTheExtensionWhenThereIsNone) {
  QDir(Dir.path()).mkdir("v2.d");
  // Each pair is the name typed in the dialog and the name the file gets. A name ending in a dot
  // counts as having an extension, so "msg." stays as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"msg", "msg.txt"},
      {"msg.dat", "msg.dat"},
      {"msg.", "msg."},
      {"v2.d/msg", "v2.d/msg.txt"}, // a dot in the folder is no extension
  };
  for (const auto& [typed, stored] : cases) {
    SCOPED_TRACE(typed);
    TFormChild* child = NewDocument();
    Type(child, "abc");
    ASSERT_TRUE(child->Modified);
    // The path is answered without the extension; the file, FileName and the caption all have to
    // carry the completed name, while InitialDir needs just the folder.
    UI.SaveAnswers.push_back({true, Path(typed)});
    Frame->FileSaveExecute();
    EXPECT_EQ(ReadBytes(Path(stored)), "abc\r\n");
    EXPECT_EQ(child->FileName, Path(stored));
    EXPECT_EQ(child->Caption(), ExtractFileName(Path(stored)));
    EXPECT_EQ(Frame->InitialDir, ExtractFilePath(Path(typed)));
    EXPECT_FALSE(child->Modified);
    ASSERT_FALSE(UI.Calls.empty());
    EXPECT_EQ(UI.Calls.back().FileOptions.Title, AnsiText("Сохранить новую радиограмму в файл"));
    EXPECT_EQ(UI.Calls.back().FileOptions.Filter, AnsiText("Текстовые документы (*.txt)|*.txt"));
  }
}

TEST_F(DocumentsTest, SaveAsAlwaysAsksAndSaveDoesNotOnceNamed) {
  WriteBytes(Path("a.txt"), "one\r\n");
  // The name comes from opening the file, so the save that follows must write there without a
  // dialog. Save As then asks although a name is known, and completes "b" to "b.txt".
  TFormChild* child = OpenDocument(Path("a.txt"));
  Type(child, "X");
  Frame->FileSaveExecute();
  EXPECT_EQ(UI.CountOf("save"), 0);
  EXPECT_EQ(ReadBytes(Path("a.txt")), "Xone\r\n");
  UI.SaveAnswers.push_back({true, Path("b")});
  Frame->FileSaveAsExecute();
  EXPECT_EQ(UI.Calls.back().FileOptions.Title, AnsiText("Сохранить радиограмму в файл"));
  EXPECT_EQ(ReadBytes(Path("b.txt")), "Xone\r\n");
  EXPECT_EQ(child->Caption(), "b.txt");
}

TEST_F(DocumentsTest, LoadingAndSavingKeepTheBytesAndWriteCrLf) {
  // Each pair is the bytes on disk and the bytes after loading and saving. LF, CR and CRLF each
  // end a line, and the last line gets a CRLF if it had none; an empty file stays empty. The
  // strings with NULs give their lengths, 7 and 9, because a plain literal would be cut at the
  // first NUL.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\nb\n", "a\r\nb\r\n"},                                           // LF only
      {"a\r\nb", "a\r\nb\r\n"},                                           // no final line break
      {"a\rb\r\r", "a\r\nb\r\n\r\n"},                                     // lone CRs
      {"a\r\n\r\n", "a\r\n\r\n"},                                         // an empty last line kept
      {std::string("x\0yz\r\n\0", 7), std::string("x\0yz\r\n\0\r\n", 9)}, // NULs kept
      {"\x80\xA0\xFC\x01\x7F\xFF", "\x80\xA0\xFC\x01\x7F\xFF\r\n"},       // bytes unchanged
      {"", ""},
  };
  int n = 0;
  for (const auto& [stored, saved] : cases) {
    SCOPED_TRACE(n);
    // The counter gives each case a file of its own, since the windows of earlier cases stay open.
    const std::string path = Path("r" + std::to_string(n++) + ".txt");
    WriteBytes(path, stored);
    TFormChild* child = OpenDocument(path);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->Modified);
    EXPECT_EQ(child->Caption(), ExtractFileName(path));
    // The handler is called directly because nothing was typed: the Save action is disabled for an
    // unchanged radiogram.
    Frame->FileSaveExecute();
    EXPECT_EQ(ReadBytes(path), saved);
  }
  EXPECT_EQ(UI.CountOf("error"), 0);
}

TEST_F(DocumentsTest, CancelledOpenLeavesNoWindow) {
  UI.OpenAnswers.push_back({false, ""});
  Frame->FileOpen->Execute();
  // Closed windows are deleted by a posted event, and no event loop runs here to deliver it.
  // Without this call the child would still be listed in the frame.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame->Children().empty());
  EXPECT_EQ(UI.Calls.back().FileOptions.Title, AnsiText("Открыть радиограмму"));
  EXPECT_EQ(UI.Calls.back().FileOptions.InitialDir, Frame->ExeDir);
}

TEST_F(DocumentsTest, AFileThatCannotBeReadLeavesAnEmptyWindow) {
  QDir(Dir.path()).mkdir("folder");
  // One path does not exist and the other is a folder; both take the same way through the failed
  // load.
  for (const std::string& name : {std::string("missing.txt"), std::string("folder")}) {
    SCOPED_TRACE(name);
    TFormChild* child = OpenDocument(Path(name));
    EXPECT_EQ(LastError(), "Cannot open file " + Path(name));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Caption(), AnsiText("Окно радиограммы"));
    // The path and its folder are remembered although nothing was loaded, while the caption stays
    // the default one.
    EXPECT_EQ(child->FileName, Path(name));
    EXPECT_EQ(Frame->InitialDir, QStringToAnsi(Dir.path()) + "/");
    EXPECT_FALSE(child->Modified);
    EXPECT_EQ(child->Memo->Lines()->Count(), 0);
  }
}

TEST_F(DocumentsTest, AnUnreadableFileIsReportedAndSavingLaterWritesToItsPath) {
  const std::string path = Path("locked.txt");
  WriteBytes(path, "secret\r\n");
  QFile::setPermissions(AnsiToQString(path), QFileDevice::Permissions());
  // Root would read the file whatever its permissions are, so the overriding rights are laid down
  // until the test ends. The open below tests whether that was enough.
  const TWithoutFileRights withoutRights;
  if (QFile(AnsiToQString(path)).open(QIODevice::ReadOnly))
    GTEST_SKIP() << "permissions do not stop this user from reading";
  TFormChild* child = OpenDocument(path);
  EXPECT_EQ(LastError(), "Cannot open file " + path);
  // The overriding rights are still down here, so the save depends on the owner's read and write
  // bits being given back first.
  QFile::setPermissions(AnsiToQString(path), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  Type(child, "new");
  Frame->FileSaveExecute();
  EXPECT_EQ(ReadBytes(path), "new\r\n") << "the window saves to the path it was given";
}

TEST_F(DocumentsTest, TheSameFileTwiceGivesTwoIndependentWindows) {
  WriteBytes(Path("same.txt"), "text\r\n");
  TFormChild* first = OpenDocument(Path("same.txt"));
  TFormChild* second = OpenDocument(Path("same.txt"));
  ASSERT_NE(first, second);
  // Typing into the second window must leave both the text and the Modified flag of the first
  // untouched.
  Type(second, "more ");
  EXPECT_EQ(first->Memo->Lines()->GetText(), "text\r\n");
  EXPECT_EQ(second->Memo->Lines()->GetText(), "more text\r\n");
  EXPECT_FALSE(first->Modified);
  EXPECT_TRUE(second->Modified);
}

TEST_F(DocumentsTest, ClosePromptAnswers) {
  TFormChild* child = NewDocument();
  Type(child, "abc");
  const std::string caption = child->Caption();

  // Cancel: the window stays, and the recorded call is checked for its exact wording. The caption
  // is parted from the question by LF and then CR, in that order.
  UI.WarningAnswers.push_back(TMsgResult::Cancel);
  Frame->FileCloseExecute();
  ASSERT_EQ(Frame->Children().size(), 1u);
  const auto& prompt = UI.Calls.back();
  EXPECT_EQ(prompt.Kind, "warning");
  EXPECT_EQ(prompt.Title, AnsiText("Внимание"));
  EXPECT_EQ(prompt.Text,
            caption + "\n\r" + AnsiText("Текст радиограммы был изменен. Сохранить изменения?"));
  EXPECT_EQ(prompt.Captions,
            (std::vector<std::string>{AnsiText("&Да"), AnsiText("&Нет"), AnsiText("О&тмена")}));

  // Yes on a radiogram without a file asks for a name; cancelling that keeps the window.
  UI.WarningAnswers.push_back(TMsgResult::Yes);
  // The refused file dialog has to count as a refused close, or the text would be lost after the
  // user had answered Yes.
  UI.SaveAnswers.push_back({false, ""});
  Frame->FileCloseExecute();
  ASSERT_EQ(Frame->Children().size(), 1u);
  EXPECT_TRUE(child->Modified);

  // Yes with a name given: the text is saved under the completed name, and only then does the
  // window go.
  UI.WarningAnswers.push_back(TMsgResult::Yes);
  UI.SaveAnswers.push_back({true, Path("kept")});
  Frame->FileCloseExecute();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame->Children().empty());
  EXPECT_EQ(ReadBytes(Path("kept.txt")), "abc\r\n");

  TFormChild* other = NewDocument();
  Type(other, "x");
  // No drops the changes without a file dialog.
  UI.WarningAnswers.push_back(TMsgResult::No);
  Frame->FileCloseExecute();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame->Children().empty());
  // The two are the cancelled dialog and the accepted one; the answer No added none.
  EXPECT_EQ(UI.CountOf("save"), 2);
}

TEST_F(DocumentsTest, ExitCheckStopsAtTheFirstRefusal) {
  std::vector<TFormChild*> children;
  for (int i = 0; i < 3; ++i) {
    children.push_back(NewDocument());
    Type(children.back(), "text");
  }
  // Answers are used up in order, one for each changed window. No lets the check pass the first,
  // Cancel stops it at the second.
  UI.WarningAnswers = {TMsgResult::No, TMsgResult::Cancel};
  EXPECT_FALSE(Frame->close());
  EXPECT_TRUE(Frame->isVisible());
  EXPECT_EQ(UI.CountOf("warning"), 2) << "the third window is not asked";
  // The answer No clears the flag of the first window, yet the window itself stays open because
  // the exit was refused.
  EXPECT_FALSE(children[0]->Modified);
  EXPECT_TRUE(children[1]->Modified);
  EXPECT_TRUE(children[2]->Modified);
  EXPECT_EQ(Frame->Children().size(), 3u);
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheOldFileTheWindowAndTheFrame) {
  QDir(Dir.path()).mkdir("ro");
  const std::string path = Path("ro/old.txt");
  WriteBytes(path, "old\r\n");
  // The file is opened and changed before the locks below are set, so only the saving meets them.
  TFormChild* child = OpenDocument(path);
  Type(child, "new ");
  // Both locks are needed: with the folder alone locked, the old file is still written in place,
  // as the next test shows. They are released in reverse order at the end of the test, and each
  // puts back the permissions that let the temporary folder be cleared.
  TUnwritableFolder folder(AnsiToQString(ExtractFilePath(path)));
  TUnwritableFile file(AnsiToQString(path));
  // Active tries a real write, because a chmod that succeeded does not prove that this user is
  // bound by it.
  if (!folder.Active() || !file.Active())
    GTEST_SKIP() << "cannot make a folder and a file unwritable here";

  Frame->FileSave->Execute();
  EXPECT_EQ(LastError(), "Cannot create file " + path);
  EXPECT_EQ(ReadBytes(path), "old\r\n");
  EXPECT_TRUE(child->Modified);

  UI.WarningAnswers.push_back(TMsgResult::Yes);
  Frame->FileCloseExecute();
  EXPECT_EQ(Frame->Children().size(), 1u) << "a failed save during the prompt keeps the window";

  UI.WarningAnswers.push_back(TMsgResult::Yes);
  EXPECT_FALSE(Frame->close()) << "a failed save during the exit check keeps the frame";
  // One error each from the plain save, the save during the close prompt and the save during the
  // exit check.
  EXPECT_EQ(UI.CountOf("error"), 3);
}

TEST_F(DocumentsTest, AFolderThatTakesNoNewFilesStillLetsItsRadiogramsBeSaved) {
  QDir(Dir.path()).mkdir("shared");
  const std::string path = Path("shared/old.txt");
  WriteBytes(path, "old\r\n");
  TFormChild* child = OpenDocument(path);
  Type(child, "new ");
  // Only the folder is locked here. Its permissions govern creating files in it, not writing to
  // one that is already there.
  TUnwritableFolder folder(AnsiToQString(ExtractFilePath(path)));
  if (!folder.Active())
    GTEST_SKIP() << "cannot make a folder unwritable here";

  Frame->FileSave->Execute();
  EXPECT_EQ(UI.CountOf("error"), 0) << LastError();
  EXPECT_EQ(ReadBytes(path), "new old\r\n") << "written in place";
  EXPECT_FALSE(child->Modified);

  // The same folder now has to take a new name, which it cannot. The text typed next must stay
  // marked as changed after the failure.
  UI.SaveAnswers.push_back({true, Path("shared/other.txt")});
  Type(child, "more ");
  Frame->FileSaveAs->Execute();
  EXPECT_EQ(LastError(), "Cannot create file " + Path("shared/other.txt"))
      << "a new file still needs the folder";
  EXPECT_TRUE(child->Modified);
}

// A save onto a full disk fails before anything replaces the old file; the buffered write of a
// few bytes fails only as it is flushed, a large one at once.
TEST_F(DocumentsTest, ASaveOntoAFullDiskKeepsTheOldFileAndTheChanges) {
  ASSERT_TRUE(QDir(Dir.path()).mkdir("disk"));
  // The mount has to come before the old file is written, or the file would lie hidden beneath the
  // mounted disk. Fill comes last, so that the old file still finds room.
  TSmallDisk disk(Dir.filePath("disk"));
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  const std::string path = Path("disk/old.txt");
  WriteBytes(path, "old\r\n");
  ASSERT_TRUE(disk.Fill());

  std::string large;
  // Each line takes 62 bytes, so the loop ends after 4955 lines with 307210 bytes, just past 300 *
  // 1024 = 307200.
  while (large.size() < 300 * 1024)
    large += std::string(60, 'x') + "\r\n";
  for (const std::string& text : {std::string("new"), large}) {
    SCOPED_TRACE(text.size());
    // The file is opened anew each round, so the second round also proves that the first left it
    // readable and whole.
    TFormChild* child = OpenDocument(path);
    child->Memo->Lines()->SetText(text);
    ASSERT_TRUE(child->Modified);
    Frame->FileSave->Execute();
    EXPECT_EQ(LastError(), "Cannot create file " + path);
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_TRUE(child->Modified);
    // old.txt is one of the two files expected; a save that left its temporary file there would
    // make three.
    EXPECT_EQ(QDir(Dir.filePath("disk")).entryList(QDir::Files).size(), 2)
        << "no temporary file left behind";
  }
}

TEST_F(DocumentsTest, SettingsReachEveryOpenRadiogram) {
  TFormChild* a = NewDocument();
  TFormChild* b = NewDocument();
  // The values a new window takes from the untouched settings. Cancel below has to bring the
  // column back to this 50.
  EXPECT_EQ(a->ColorOfLatinText, 7895160);
  EXPECT_EQ(a->ColorOfCommandWord, 16742520);
  EXPECT_EQ(a->DevideLineLeft, 50);

  Settings->show();
  // Two colours and the column are changed, then Apply is clicked with the settings window left
  // open, so that Cancel can follow.
  Settings->ShapeColorOfCaptionText->SetBrushColor(clLime);
  Settings->ShapeColorOfWorkSpace->SetBrushColor(clYellow);
  Settings->EditDevideLineLeft->setText("12");
  Settings->ButtonAply->click();
  for (TFormChild* child : {a, b}) {
    EXPECT_EQ(child->ColorOfCaptionText, clLime);
    EXPECT_EQ(child->DevideLineLeft, 12);
    EXPECT_EQ(child->Memo->Color(), clYellow);
    // Setting the colour property alone would not prove a repaint. The pixel near the bottom right
    // corner lies clear of the divide line at column 12, and the radiograms are empty, so it shows
    // the bare background.
    const QImage shown = child->Memo->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 3, shown.height() - 3), QColor(Qt::yellow))
        << "the radiogram is repainted in the new workspace colour";
  }
  // Cancel takes back even what Apply has already handed to the open windows.
  Settings->ButtonCancel->click();
  for (TFormChild* child : {a, b}) {
    EXPECT_EQ(child->ColorOfCaptionText, clRed);
    EXPECT_EQ(child->DevideLineLeft, 50);
    EXPECT_EQ(child->Memo->Color(), clWhite);
  }
}

TEST_F(DocumentsTest, AColumnThatIsNotANumberShowsTheErrorAndKeepsTheWindows) {
  TFormChild* child = NewDocument();
  Settings->show();
  // Apply has to stop at the bad number before it reaches the window, whose column stays 50. The
  // text is left in the field for the click on OK and the new window that follow.
  Settings->EditDevideLineLeft->setText("abc");
  Settings->ButtonAply->click();
  EXPECT_EQ(LastError(), "'abc' is not a valid integer value");
  EXPECT_EQ(child->DevideLineLeft, 50);
  Settings->ButtonOk->click();
  // A window made now still opens; its column stays 0.
  Frame->FileNew->Execute();
  EXPECT_EQ(Frame->Children().size(), 2u);
  EXPECT_EQ(Frame->ActiveChild()->DevideLineLeft, 0);
}

// The divide line is drawn after the text at x = space width * column - scroll offset.
TEST_F(DocumentsTest, DivideLineFollowsTheColumn) {
  TFormChild* child = NewDocument();
  Frame->resize(900, 600);
  QCoreApplication::processEvents();
  // The column is counted in widths of a space in the memo's own font, so the expected position is
  // measured and not fixed in pixels.
  const int w = child->Memo->Canvas()->TextWidth(" ");
  // Column 0 is the left edge and 10 lies inside the text area. With a space 7 pixels wide, 200
  // gives x = 1400, beyond a frame 900 wide, and no line may show. The branch below goes by the
  // real width, so the test holds for other fonts too.
  for (const int column : {0, 10, 200}) {
    SCOPED_TRACE(column);
    child->DevideLineLeft = column;
    const QImage image = child->Memo->viewport()->grab().toImage();
    const int x = w * column;
    // Counts the green pixels along one row at half height. Exactly one means the line is a single
    // pixel wide and is not drawn a second time elsewhere; the radiogram is empty, so no text gets
    // into the count.
    int green = 0;
    for (int px = 0; px < image.width(); ++px)
      green += image.pixelColor(px, image.height() / 2) == QColor(0, 128, 0);
    if (x < image.width()) {
      EXPECT_EQ(image.pixelColor(x, image.height() / 2), QColor(0, 128, 0));
      EXPECT_EQ(green, 1);
    } else {
      EXPECT_EQ(green, 0);
    }
  }
}

TEST_F(DocumentsTest, CommandsFollowTheActiveRadiogram) {
  // No document window.
  for (TAction* action :
       {Frame->FileSave, Frame->FileSaveAs, Frame->FileClose, Frame->EditUndo, Frame->EditCut,
        Frame->EditCopy, Frame->EditPaste, Frame->EditDelete, Frame->EditSelectAll})
    EXPECT_FALSE(Enabled(action)) << QStringToAnsi(action->objectName());
  for (TAction* action : {Frame->FileNew, Frame->FileOpen, Frame->FileExit, Frame->ServiceSettings,
                          Frame->WindowsMsg, Frame->HelpContent, Frame->HelpAbout})
    EXPECT_TRUE(Enabled(action)) << QStringToAnsi(action->objectName());

  // A new, unchanged radiogram.
  TFormChild* child = NewDocument();
  // Save needs changes, while Save As and Close need only a window.
  EXPECT_FALSE(Enabled(Frame->FileSave));
  EXPECT_TRUE(Enabled(Frame->FileSaveAs));
  EXPECT_TRUE(Enabled(Frame->FileClose));
  EXPECT_TRUE(Enabled(Frame->EditSelectAll));
  EXPECT_FALSE(Enabled(Frame->EditUndo));
  EXPECT_FALSE(Enabled(Frame->EditCut));
  EXPECT_FALSE(Enabled(Frame->EditDelete));

  // The clipboard decides Paste: text that is not empty.
  EXPECT_FALSE(Enabled(Frame->EditPaste));
  // Empty text and content that is not text both have to leave Paste disabled, so the enabled
  // state in between depends on the text itself.
  Clip.SetAsText("");
  EXPECT_FALSE(Enabled(Frame->EditPaste));
  Clip.SetAsText("x");
  EXPECT_TRUE(Enabled(Frame->EditPaste));
  Clip.SetNonText();
  EXPECT_FALSE(Enabled(Frame->EditPaste));

  Type(child, "hello");
  EXPECT_TRUE(Enabled(Frame->FileSave));
  EXPECT_TRUE(Enabled(Frame->EditUndo));
  // Cut, Copy and Delete depend on a selection, which this command makes.
  Frame->EditSelectAll->Execute();
  EXPECT_TRUE(Enabled(Frame->EditCut));
  EXPECT_TRUE(Enabled(Frame->EditCopy));
  EXPECT_TRUE(Enabled(Frame->EditDelete));
  Frame->EditCopy->Execute();
  EXPECT_EQ(Clip.GetAsText(), "hello");
  Frame->EditDelete->Execute();
  // A memo emptied by Delete still holds one empty line, which reads back as a lone line break.
  // The selection is gone too, so Delete is disabled again.
  EXPECT_EQ(child->Memo->Lines()->GetText(), "\r\n");
  EXPECT_FALSE(Enabled(Frame->EditDelete));
  Frame->EditPaste->Execute();
  EXPECT_EQ(child->Memo->Lines()->GetText(), "hello\r\n");
  // Undo takes back only the paste and not the deletion before it, so the text is empty again and
  // "hello" does not return.
  Frame->EditUndo->Execute();
  EXPECT_EQ(child->Memo->Lines()->GetText(), "\r\n");
}

TEST_F(DocumentsTest, WindowsMenuAppearsWithTheSecondRadiogram) {
  NewDocument();
  EXPECT_FALSE(Frame->NWindows->menuAction()->isVisible());
  NewDocument();
  EXPECT_TRUE(Frame->NWindows->menuAction()->isVisible()) << "shown at once on activation";
  Frame->FileCloseExecute();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // A closing window leaves the menu's visibility to the action's next update, unlike an
  // activation, which sets it at once.
  Frame->WindowsMenu->Update();
  EXPECT_FALSE(Frame->NWindows->menuAction()->isVisible());
}

TEST_F(DocumentsTest, WindowsMenuListsTheRadiogramsAndActivatesTheChosenOne) {
  TFormChild* first = NewDocument();
  TFormChild* second = NewDocument();
  // The list is filled when the menu is about to open. The signal is sent by hand, so no popup has
  // to be shown.
  emit Frame->NWindows->aboutToShow();
  std::vector<QAction*> items;
  // Leaves out the fixed command and the separators, so that only the radiograms' entries remain.
  for (QAction* action : Frame->NWindows->actions())
    if (action != Frame->WindowsMsg && !action->isSeparator())
      items.push_back(action);
  ASSERT_EQ(items.size(), 2u);
  // Each is chosen by its number, as the platform's window list does.
  EXPECT_EQ(items[0]->text(), "&1 " + first->windowTitle());
  EXPECT_EQ(items[1]->text(), "&2 " + second->windowTitle());
  EXPECT_FALSE(items[0]->isChecked());
  EXPECT_TRUE(items[1]->isChecked()) << "the active one is marked";
  items[0]->trigger();
  EXPECT_EQ(Frame->ActiveChild(), first);
  EXPECT_EQ(Frame->LastActiveForm, first);
  // Shown again, the list is built anew rather than growing.
  emit Frame->NWindows->aboutToShow();
  // Two radiograms and the two entries the loop above leaves out. Entries kept from the first
  // showing would raise the count to six or so.
  EXPECT_EQ(Frame->NWindows->actions().size(), 4);
}

TEST_F(DocumentsTest, TheFrameCaptionNamesTheActiveRadiogramHoweverItWasActivated) {
  auto caption = [this] { return QStringToAnsi(Frame->windowTitle()); };
  auto expected = [](TFormChild* Child) { return "Tumbel 2.0 - [" + Child->Caption() + "]"; };
  TFormChild* first = NewDocument();
  EXPECT_EQ(caption(), expected(first)) << "a new radiogram";
  TFormChild* second = NewDocument();
  EXPECT_EQ(caption(), expected(second)) << "a second new radiogram";

  emit Frame->NWindows->aboutToShow();
  // The list of actions is a copy, so triggering an entry, which activates a window, cannot
  // disturb the loop. The entry is found by its number and title, as a user would find it.
  for (QAction* item : Frame->NWindows->actions())
    if (item->text() == "&1 " + first->windowTitle())
      item->trigger();
  ASSERT_EQ(Frame->ActiveChild(), first);
  EXPECT_EQ(caption(), expected(first)) << "chosen in the Windows menu";

  // With two windows open, the next one after the first is the second. This way round goes through
  // the window area and not through a command of the frame.
  Frame->ClientArea->activateNextSubWindow();
  EXPECT_EQ(caption(), expected(second)) << "the next window";

  WriteBytes(Path("named.txt"), "text\r\n");
  TFormChild* named = OpenDocument(Path("named.txt"));
  EXPECT_EQ(caption(), "Tumbel 2.0 - [named.txt]") << "an opened radiogram";
  Frame->FileCloseExecute();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // By now the closed window may be deleted: the pointer is only compared and must not be
  // followed.
  ASSERT_NE(Frame->ActiveChild(), named);
  EXPECT_EQ(caption(), expected(Frame->ActiveChild())) << "the one left after a close";

  // Three radiograms were made and one is closed, so two more closes empty the frame and the
  // caption loses its bracketed part.
  for (int i = 0; i < 2; ++i) {
    Frame->FileCloseExecute();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ASSERT_TRUE(Frame->Children().empty());
  EXPECT_EQ(caption(), "Tumbel 2.0") << "no radiogram left";
}

TEST_F(DocumentsTest, StatusPanels) {
  auto panel = [this](int i) { return QStringToAnsi(Frame->StatusPanels[i]->text()); };
  // The timer's handler is called directly, so the test need not wait for a tick. The panels are
  // only refreshed there, hence the call before each group of checks.
  Frame->Timer_sbUpdateTimer();
  EXPECT_EQ(panel(0), "");
  EXPECT_EQ(panel(1), "");
  // Without a radiogram the panels shrink to nothing; the first window gives them their widths of
  // 100 and 120.
  EXPECT_EQ(Frame->StatusPanels[0]->width(), 0);
  EXPECT_EQ(Frame->StatusPanels[1]->width(), 0);

  TFormChild* child = NewDocument();
  Frame->Timer_sbUpdateTimer();
  EXPECT_EQ(panel(0), "1:1");
  EXPECT_EQ(panel(1), "");
  EXPECT_EQ(Frame->StatusPanels[0]->width(), 100);
  EXPECT_EQ(Frame->StatusPanels[1]->width(), 120);

  QTest::keyClicks(child->Memo, "abc");
  QTest::keyClick(child->Memo, Qt::Key_Return);
  QTest::keyClicks(child->Memo, "de");
  Frame->Timer_sbUpdateTimer();
  EXPECT_EQ(panel(0), "2:3");
  EXPECT_EQ(panel(1), AnsiText("есть изменения"));

  // With a selection the panel shows its length in brackets instead of the position: 3 characters
  // and 2 make 5.
  child->Memo->SelectAll();
  Frame->Timer_sbUpdateTimer();
  EXPECT_EQ(panel(0), "[5]") << "line breaks are not counted";

  UI.SaveAnswers.push_back({true, Path("st")});
  // Saving clears the changed mark, which the panel shows at the next refresh.
  Frame->FileSaveExecute();
  Frame->Timer_sbUpdateTimer();
  EXPECT_EQ(panel(1), "");
}

} // namespace
