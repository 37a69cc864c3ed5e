#include "Application.h"
#include "CodePages.h"
#include "Errors.h"
#include "ScriptedModalUI.h"
#include "ToolkitLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

// TearDown takes the script out before the fixture, and Script with it, is destroyed; otherwise
// the service would keep a dangling pointer for the RealModalUITest cases, which install nothing
// themselves.
class ScriptedTest : public ::testing::Test {
protected:
  void SetUp() override { SetModalUI(&Script); }
  void TearDown() override { SetModalUI(nullptr); }
  TScriptedModalUI Script;
};

TEST_F(ScriptedTest, AnswersFromItsQueuesInOrderAndRecordsTheCalls) {
  // The flag of an answer says whether the user accepted. With false, the rest of the answer must
  // not reach the caller, which the name "ignored" would reveal.
  Script.OpenAnswers = {{true, "/tmp/a.txt"}, {false, "ignored"}};
  Script.WarningAnswers = {TMsgResult::No, TMsgResult::Cancel};
  Script.FontAnswers = {{true, "Courier New", clRed}, {false, "Ignored"}};
  Script.ColorAnswers = {{true, clBlue}};

  TFileDialogOptions options;
  options.Title = "Open";
  options.Filter = "Text|*.txt";
  std::string name = "unchanged";
  EXPECT_TRUE(ModalUI().OpenFileDialog(nullptr, options, name));
  EXPECT_EQ(name, "/tmp/a.txt");
  // Reset, so that the check after the refused dialog does not simply see the first answer again.
  name = "unchanged";
  EXPECT_FALSE(ModalUI().OpenFileDialog(nullptr, options, name));
  EXPECT_EQ(name, "unchanged");

  EXPECT_EQ(ModalUI().WarningYesNoCancel(nullptr, "T", "Save?", "Yes", "No", "Cancel"),
            TMsgResult::No);
  EXPECT_EQ(ModalUI().WarningYesNoCancel(nullptr, "T", "Again?", "Y", "N", "C"),
            TMsgResult::Cancel);

  TFont font;
  EXPECT_TRUE(ModalUI().FontDialog(nullptr, font));
  EXPECT_EQ(font.Name(), "Courier New");
  EXPECT_EQ(font.Color(), clRed);
  EXPECT_FALSE(ModalUI().FontDialog(nullptr, font));
  // The refused second answer leaves the font as the first one set it.
  EXPECT_EQ(font.Name(), "Courier New");

  TColor color = clBlack;
  EXPECT_TRUE(ModalUI().ColorDialog(nullptr, color));
  EXPECT_EQ(color, clBlue);

  QWidget about;
  about.setWindowTitle(QStringLiteral("About"));
  ModalUI().ShowModal(&about);
  ModalUI().ErrorBox(nullptr, "Tumbel 2.0", "Cannot open file x");
  ModalUI().Beep();

  // Two calls each for open, warning and font, then one each for colour, window, error and beep.
  // This is an ASSERT because the lines below index into the list.
  ASSERT_EQ(Script.Calls.size(), 10u);
  EXPECT_EQ(Script.Calls[0].Kind, "open");
  EXPECT_EQ(Script.Calls[0].FileOptions.Filter, "Text|*.txt");
  EXPECT_EQ(Script.Calls[2].Text, "Save?");
  // The extra parentheses stop the preprocessor from splitting the braced list at its commas into
  // more macro arguments.
  EXPECT_EQ(Script.Calls[2].Captions, (std::vector<std::string>{"Yes", "No", "Cancel"}));
  EXPECT_EQ(Script.Calls[7].Title, "About");
  EXPECT_EQ(Script.Calls[8].Text, "Cannot open file x");
  EXPECT_EQ(Script.CountOf("font"), 2);
  EXPECT_EQ(Script.CountOf("beep"), 1);
  EXPECT_TRUE(Script.OpenAnswers.empty());
}

// A dialog that the test did not foresee must end in an exception, not in a made-up answer that
// lets the test run on.
TEST_F(ScriptedTest, AnEmptyQueueFailsLoudly) {
  std::string name;
  TColor color = clBlack;
  TFont font;
  EXPECT_THROW(ModalUI().SaveFileDialog(nullptr, {}, name), EModalScriptError);
  EXPECT_THROW(ModalUI().ColorDialog(nullptr, color), EModalScriptError);
  EXPECT_THROW(ModalUI().FontDialog(nullptr, font), EModalScriptError);
  EXPECT_THROW(ModalUI().WarningYesNoCancel(nullptr, "", "", "", "", ""), EModalScriptError);
  // Not swallowed by the application's error box either.
  EXPECT_THROW(Application().Run([&] { ModalUI().SaveFileDialog(nullptr, {}, name); }),
               EModalScriptError);
  // Run normally turns an exception into an error box, as the next test shows. A script error has
  // to pass through it, with no box recorded.
  EXPECT_EQ(Script.CountOf("error"), 0);
}

// Run returns false when the command threw and true when it finished. The box shows the
// exception's own message, for the program's exceptions as well as for standard ones.
TEST_F(ScriptedTest, ErrorsEndTheCommandInTheErrorBox) {
  bool after = false;
  EXPECT_FALSE(Application().Run([&] {
    throw EIniFileException("/opt/Tumbel2/Tumbel2.ini");
    after = true;
  }));
  EXPECT_FALSE(after);
  EXPECT_FALSE(Application().Run([] { throw std::out_of_range("index"); }));
  EXPECT_TRUE(Application().Run([] {}));
  // Two, not three: the command that finished normally shows no box.
  ASSERT_EQ(Script.CountOf("error"), 2);
  EXPECT_EQ(Script.Calls[0].Title, "Tumbel 2.0");
  EXPECT_EQ(Script.Calls[0].Text, "Unable to write to /opt/Tumbel2/Tumbel2.ini");
  EXPECT_EQ(Script.Calls[1].Text, "index");
}

// The input alternates names and masks, split at the bars. The mask *.* becomes *, since in Qt the
// former would hide names without a dot. Semicolons become spaces, and masks already written in
// the name are not added a second time. Names arrive as Windows-1251 bytes and come out as
// Unicode.
TEST(QtNameFiltersTest, TranslatesPairs) {
  EXPECT_EQ(QtNameFilters("Radiograms|*.txt|All files|*.*"),
            (QStringList{QStringLiteral("Radiograms (*.txt)"), QStringLiteral("All files (*)")}));
  EXPECT_EQ(QtNameFilters("Text (*.txt;*.doc)|*.txt;*.doc"),
            (QStringList{QStringLiteral("Text (*.txt *.doc)")}));
  EXPECT_EQ(QtNameFilters("\xD2\xE5\xEA\xF1\xF2|*.txt"),
            (QStringList{QString::fromUtf8("Текст (*.txt)")}));
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}

// The real boxes, answered by a click from the event loop they run.
void WhenModal(const std::function<void(QWidget*)>& Act) {
  // The timer fires only once an event loop runs, normally that of the box opened right after this
  // call. Act is copied into the lambda because this function has returned by then. What Act
  // itself captures by reference must live until the box has closed.
  QTimer::singleShot(0, [Act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) {
      // No modal window is up yet, so it tries again through a new timer instead of looping here,
      // which would keep the event loop from ever opening one.
      WhenModal(Act);
      return;
    }
    Act(modal);
  });
}

// Compares the whole caption and returns null when no button has it. Callers then close the box,
// so that a wrong caption fails a check instead of leaving the test waiting.
QAbstractButton* ButtonCaptioned(QWidget* Box, const QString& Caption) {
  for (QAbstractButton* button : Box->findChildren<QAbstractButton*>())
    if (button->text() == Caption)
      return button;
  return nullptr;
}

TEST(RealModalUITest, WarningBoxHasTheGivenCaptionsAndCentredText) {
  QString title;
  QString text;
  Qt::Alignment alignment;
  int buttons = 0;
  WhenModal([&](QWidget* box) {
    title = box->windowTitle();
    // Qt's own object name for the label with the message text. If it is not found, text and
    // alignment stay empty and the checks below fail.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    text = label ? label->text() : QString();
    alignment = label ? label->alignment() : Qt::Alignment();
    buttons = static_cast<int>(box->findChildren<QAbstractButton*>().size());
    // The middle caption is clicked, so the expected result is No. A mix-up in the order of the
    // buttons would give another answer.
    QAbstractButton* no = ButtonCaptioned(box, QString::fromUtf8("Нет"));
    if (no)
      no->click();
    else
      box->close();
  });
  const TMsgResult result =
      ModalUI().WarningYesNoCancel(nullptr, "Tumbel 2.0", "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC?",
                                   "\xC4\xE0", "\xCD\xE5\xF2", "\xCE\xF2\xEC\xE5\xED\xE0");
  EXPECT_EQ(result, TMsgResult::No);
  EXPECT_EQ(title, QStringLiteral("Tumbel 2.0"));
  EXPECT_EQ(text, QString::fromUtf8("Сохранить?"));
  EXPECT_TRUE(alignment & Qt::AlignHCenter);
  EXPECT_EQ(buttons, 3);

  // Closing the box without choosing a button counts as Cancel.
  WhenModal([](QWidget* box) { box->close(); });
  EXPECT_EQ(ModalUI().WarningYesNoCancel(nullptr, "T", "?", "Y", "N", "C"), TMsgResult::Cancel);
}

TEST(RealModalUITest, ErrorBoxShowsTheTextWithOneOkButton) {
  QString title;
  QString text;
  int buttons = 0;
  WhenModal([&](QWidget* box) {
    title = box->windowTitle();
    auto* message = qobject_cast<QMessageBox*>(box);
    text = message ? message->text() : QString();
    buttons = static_cast<int>(box->findChildren<QAbstractButton*>().size());
    // Presses the standard Ok button where there is one, and otherwise closes the box so that
    // ErrorBox can return.
    if (message && message->button(QMessageBox::Ok))
      message->button(QMessageBox::Ok)->click();
    else
      box->close();
  });
  ModalUI().ErrorBox(nullptr, "Tumbel 2.0", "Cannot open file C:\\a.txt");
  EXPECT_EQ(title, QStringLiteral("Tumbel 2.0"));
  EXPECT_EQ(text, QStringLiteral("Cannot open file C:\\a.txt"));
  EXPECT_EQ(buttons, 1);
}

TEST(RealModalUITest, ShowModalReturnsWhenThePlainWindowCloses) {
  // A plain QWidget has no exec of its own, unlike a QDialog, so ShowModal has to make it modal,
  // wait for it to close and then undo the modality.
  QWidget window;
  bool wasModal = false;
  WhenModal([&](QWidget* modal) {
    wasModal = modal == &window;
    modal->close();
  });
  ModalUI().ShowModal(&window);
  EXPECT_TRUE(wasModal);
  EXPECT_FALSE(window.isVisible());
  // The window belongs to the caller and still exists after the call, so it must not stay modal
  // for the next time it is shown.
  EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST(RealModalUITest, SaveDialogStartsInTheFolderWithTheFiltersAndTakesTheNameAsTyped) {
  QTemporaryDir dir;
  TFileDialogOptions options;
  options.Title = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC";
  // Paths cross this interface as ANSI bytes, so the folder is converted on the way in and the
  // expected name on the way out.
  options.InitialDir = QStringToAnsi(dir.path());
  options.Filter = "Radiograms|*.txt|All files|*.*";
  QStringList filters;
  QString folder;
  QString title;
  WhenModal([&](QWidget* modal) {
    // A modal window of another type is closed at once. SaveFileDialog then returns false and the
    // ASSERT below reports it.
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) {
      modal->close();
      return;
    }
    filters = dialog->nameFilters();
    folder = dialog->directory().absolutePath();
    title = dialog->windowTitle();
    dialog->selectFile(QStringLiteral("new"));
    // QFileDialog declares accept as protected, while it is public in QDialog. The call through
    // the base is virtual, so it still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
  });
  std::string name;
  ASSERT_TRUE(ModalUI().SaveFileDialog(nullptr, options, name));
  // The program adds its own extension where a name has none.
  EXPECT_EQ(name, QStringToAnsi(dir.filePath(QStringLiteral("new"))));
  EXPECT_EQ(filters,
            (QStringList{QStringLiteral("Radiograms (*.txt)"), QStringLiteral("All files (*)")}));
  EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
  EXPECT_EQ(title, QString::fromUtf8("Сохранить"));

  // Cancelling must leave the caller's name untouched.
  WhenModal([](QWidget* modal) { modal->close(); });
  name = "kept";
  EXPECT_FALSE(ModalUI().OpenFileDialog(nullptr, options, name));
  EXPECT_EQ(name, "kept");
}

// The file dialog shows its size, type and date columns whole, in the interface's language.
TEST(RealModalUITest, FileDialogShowsEveryColumnWholeInTheInterfaceLanguage) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("a radiogram with a longer name.txt")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The size is picked for its text: 150000 / 1024 is 146.48, shown with a decimal comma in
  // Russian.
  file.write(QByteArray(150000, 'x'));
  // setFileTime needs an open file, so it comes before close.
  file.setFileTime(QDateTime(QDate(2026, 3, 15), QTime(9, 41)), QFileDevice::FileModificationTime);
  file.close();
  // The toolkit language outlives this test, so the present one is noted here and set again below.
  const QString language = QLocale().name();
  SetToolkitLanguage(QStringLiteral("ru"));
  TFileDialogOptions options;
  options.InitialDir = QStringToAnsi(dir.path());
  options.Filter = "Radiograms|*.txt";

  QStringList shown;
  std::vector<bool> whole;
  int listRight = 0;
  int viewportWidth = 0;
  WhenModal([&](QWidget* modal) {
    // Qt's object name for the detailed list, the view that has columns.
    auto* list = modal->findChild<QTreeView*>(QStringLiteral("treeView"));
    // The folder is read in the background.
    for (int i = 0; i < 300 && list && list->model()->rowCount(list->rootIndex()) == 0; ++i)
      QTest::qWait(10);
    QTest::qWait(50);
    if (list && list->model()->rowCount(list->rootIndex()) > 0) {
      QHeaderView* header = list->header();
      for (int column = 0; column < header->count(); ++column) {
        shown << list->model()->index(0, column, list->rootIndex()).data().toString();
        // The hint is the width the contents need. It is asked for through the base class because
        // QTreeView declares its own version as protected.
        whole.push_back(header->sectionSize(column) >=
                        static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column));
      }
      // The right edge of the last column, in the viewport's coordinates: where it starts plus its
      // width.
      listRight = header->sectionViewportPosition(header->count() - 1) +
                  header->sectionSize(header->count() - 1);
      viewportWidth = list->viewport()->width();
    }
    modal->close();
  });
  std::string name;
  ModalUI().OpenFileDialog(nullptr, options, name);
  // Comes before the first ASSERT, which would return from the test and leave Russian set for
  // those that follow.
  SetToolkitLanguage(language);

  // The list stays empty if the dialog never showed the file, so the count is checked before
  // anything is indexed.
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown[0], QStringLiteral("a radiogram with a longer name.txt"));
  EXPECT_EQ(shown[1], QString::fromUtf8("146,48 кБ"));
  EXPECT_EQ(shown[3], QStringLiteral("15.03.2026 09:41"));
  EXPECT_EQ(whole, std::vector<bool>(4, true)) << "each column as wide as what it shows";
  EXPECT_LE(listRight, viewportWidth) << "no column beyond the list's edge";
}

// A tool window stays on top of every other window; a modal window shown while it is up must
// come above it, or its buttons are out of reach. The long-lived window goes back to its own
// flags when it closes.
TEST(RealModalUITest, ModalWindowsStandAboveTheToolWindowsWhileTheyAreShown) {
  KeepModalWindowsAbove();
  QDialog tool(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
  tool.show();
  // Lives outside the loop so that its flags can be checked after it has closed.
  QDialog kept;
  const std::vector<std::pair<const char*, std::function<void()>>> runs = {
      {"error box", [] { ModalUI().ErrorBox(nullptr, "T", "E"); }},
      {"save dialog",
       [] {
         std::string name;
         ModalUI().SaveFileDialog(nullptr, TFileDialogOptions(), name);
       }},
      {"kept dialog", [&kept] { ModalUI().ShowModal(&kept); }},
  };
  for (const auto& [name, run] : runs) {
    SCOPED_TRACE(name);
    Qt::WindowFlags flags;
    WhenModal([&flags](QWidget* modal) {
      // Reads the flags of the native window, not those of the widget, as they are what the window
      // system is given. With no native window the flags stay empty and the check fails.
      flags = modal->windowHandle() ? modal->windowHandle()->flags() : Qt::WindowFlags();
      modal->close();
    });
    run();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint) << "the window manager reads it at mapping";
  }
  // Checks the widget and its native window separately, since one could be put back without the
  // other.
  EXPECT_FALSE(kept.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(kept.windowHandle()->flags() & Qt::WindowStaysOnTopHint);

  // Shown modally by the program itself, not through this service.
  QProgressDialog progress(QStringLiteral("..."), QString(), 0, 10);
  progress.setWindowModality(Qt::WindowModal);
  progress.show();
  EXPECT_TRUE(progress.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  progress.hide();
  tool.hide();
  EXPECT_TRUE(tool.windowFlags() & Qt::WindowStaysOnTopHint) << "a tool window keeps its own";
}

// Dialogs and message boxes ask the window manager for a title with the system menu and the
// close button only.
TEST(RealModalUITest, DialogsAndBoxesHaveNoMinimiseOrMaximiseButtons) {
  // One entry for each kind of box the service offers. The handler closes each of them, so the
  // answers do not matter and are dropped.
  const std::vector<std::pair<const char*, std::function<void()>>> runs = {
      {"warning box", [] { ModalUI().WarningYesNoCancel(nullptr, "T", "?", "Y", "N", "C"); }},
      {"error box", [] { ModalUI().ErrorBox(nullptr, "T", "E"); }},
      {"open dialog",
       [] {
         std::string name;
         ModalUI().OpenFileDialog(nullptr, TFileDialogOptions(), name);
       }},
      {"save dialog",
       [] {
         std::string name;
         ModalUI().SaveFileDialog(nullptr, TFileDialogOptions(), name);
       }},
      {"font dialog",
       [] {
         TFont font;
         ModalUI().FontDialog(nullptr, font);
       }},
      {"colour dialog",
       [] {
         TColor color = clBlack;
         ModalUI().ColorDialog(nullptr, color);
       }},
  };
  for (const auto& [name, run] : runs) {
    SCOPED_TRACE(name);
    Qt::WindowFlags flags;
    WhenModal([&flags](QWidget* modal) {
      flags = modal->windowFlags();
      modal->close();
    });
    run();
    // CustomizeWindowHint makes the flags a full list of what the title bar has, so the system
    // menu and the close button must then be asked for by name.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "else the window manager adds every button";
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  }
}

// The font dialog's colour button gives the font its colour, as the settings dialog expects.
TEST(RealModalUITest, FontDialogEditsFaceSizeStyleAndColour) {
  TFont font;
  font.SetName("DejaVu Sans Mono");
  font.SetSize(12);
  bool regular = false;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFontDialog*>(modal);
    QAbstractButton* colour =
        dialog ? ButtonCaptioned(dialog, QString::fromUtf8("Цвет...")) : nullptr;
    // Without the colour button the dialog is closed, FontDialog returns false and the ASSERT
    // below fails instead of the test hanging.
    if (!colour) {
      modal->close();
      return;
    }
    // Opened on a regular font, the dialog shows it regular.
    regular = !dialog->currentFont().bold() && !dialog->currentFont().italic();
    QFont chosen = dialog->currentFont();
    chosen.setStyleName(QStringLiteral("Bold"));
    chosen.setPointSize(15);
    dialog->setCurrentFont(chosen);
    // Queued before the click, because the click opens the colour dialog and does not return until
    // that is closed. By the time this timer fires, the colour dialog is the active modal window.
    WhenModal([](QWidget* inner) {
      if (auto* colours = qobject_cast<QColorDialog*>(inner)) {
        colours->setCurrentColor(QColor(0x11, 0x22, 0x33));
        colours->accept();
      } else {
        inner->close();
      }
    });
    colour->click();
    // Runs only after the colour dialog has closed, so the font is accepted with the new colour
    // already chosen.
    dialog->accept();
  });
  ASSERT_TRUE(ModalUI().FontDialog(nullptr, font));
  EXPECT_TRUE(regular);
  EXPECT_EQ(font.Name(), "DejaVu Sans Mono");
  EXPECT_EQ(font.Size(), 15);
  // The height in pixels that goes with 15 points at 96 dots per inch: 15 * 96 / 72 = 20.
  EXPECT_EQ(font.Height(), 20);
  EXPECT_EQ(font.Style(), static_cast<TFontStyles>(fsBold));
  // TColor keeps red in the lowest byte, so red 0x11, green 0x22 and blue 0x33 read in reverse
  // order as 0x332211.
  EXPECT_EQ(font.Color(), 0x332211);
}

} // namespace
