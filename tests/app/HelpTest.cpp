// Help › Contents: a present help file goes to the desktop; otherwise the manual of the language
// file's language opens in the help window, with its contents, history and search in the page;
// with no manual the user is told where it was looked for.
#include "AnsiText.h"
#include "Clipboard.h"
#include "IniFile.h"
#include "ScriptedModalUI.h"
#include "Unit_FormHelp.h"
#include "Unit_FormMain.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's handler of local files.
class TDesktop : public QObject {
  Q_OBJECT
public:
  // The addresses received, in order; a test that expects the help window checks that this stays
  // empty.
  QList<QUrl> Opened;
  // Qt calls the handler by the name given to setUrlHandler, so the method must be invokable and
  // the two names must agree.
  Q_INVOKABLE void Open(const QUrl& Url) { Opened << Url; }
};

class HelpTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    SetModalUI(&UI);
    SetClipboard(&Clip);
    // From here on a local file opened through QDesktopServices goes to Desktop, so no program is
    // started by a test. The setting holds for the whole process.
    QDesktopServices::setUrlHandler("file", &Desktop, "Open");
  }
  // The frame goes first, while the objects it may call are still set; then the handler and the
  // two pointers to fixture members are withdrawn before those members are destroyed.
  void TearDown() override {
    Frame.reset();
    QDesktopServices::unsetUrlHandler("file");
    SetClipboard(nullptr);
    SetModalUI(nullptr);
  }
  void WriteFile(const QString& Name, const QByteArray& Bytes) {
    // Names such as "manual/ru/index.html" contain folders, which opening the file would not
    // create.
    QDir().mkpath(QFileInfo(Dir.filePath(Name)).path());
    QFile file(Dir.filePath(Name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
  }
  // A manual of two pages: the contents with a link to the second.
  void WriteManual(const QString& Locale) {
    // The title carries the locale, so a test can tell which manual was opened. The word "alpha"
    // appears twice for the search test.
    WriteFile("manual/" + Locale + "/index.html",
              ("<html><head><title>Contents " + Locale +
               "</title></head><body>"
               "<a href='keys.html'>Keys</a><p>alpha beta alpha</p></body></html>")
                  .toUtf8());
    WriteFile("manual/" + Locale + "/keys.html",
              "<html><head><title>Keys</title></head><body>F1</body></html>");
  }
  // Called after the files are written, since the settings and the language are read in
  // FormCreate.
  void Start() {
    Frame = std::make_unique<TFormMain>();
    Frame->FormCreate(Dir.filePath("Tumbel2"));
  }
  std::string ExeDir() const { return QStringToAnsi(Dir.path()) + "/"; }

  QTemporaryDir Dir;
  TScriptedModalUI UI;
  TMemoryClipboard Clip;
  TDesktop Desktop;
  std::unique_ptr<TFormMain> Frame;
};

// The full locale comes first, then its language part, then Russian: "de_AT" gives de_AT, de and
// ru. An empty locale counts as Russian, and "ru" itself is listed once, not twice.
TEST(ManualCandidatesTest, LanguageFirstThenTheBuiltInRussian) {
  const std::vector<std::pair<std::string, QStringList>> cases = {
      {"ru", {"/p/manual/ru/index.html"}},
      {"", {"/p/manual/ru/index.html"}},
      {"en", {"/p/manual/en/index.html", "/p/manual/ru/index.html"}},
      {"de_AT",
       {"/p/manual/de_AT/index.html", "/p/manual/de/index.html", "/p/manual/ru/index.html"}},
      {"../../etc", {"/p/manual/ru/index.html"}}, // a locale never leads out of the manual
  };
  for (const auto& [locale, pages] : cases)
    EXPECT_EQ(ManualCandidates("/p/", locale), pages) << locale;
}

TEST_F(HelpTest, F1OpensTheContentsAndTheHistoryWorks) {
  WriteManual("ru");
  Start();
  EXPECT_EQ(Frame->HelpContent->shortcut(), QKeySequence("F1"));
  Frame->HelpContent->Execute();
  TFormHelp* help = Frame->FormHelp;
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowTitle(), QString::fromUtf8("Справка Tumbel 2.0 — Contents ru"));
  EXPECT_FALSE(help->ActionBack->isEnabled());

  // The address is relative, so it is found beside the page now shown.
  help->Browser->setSource(QUrl("keys.html"));
  EXPECT_EQ(help->windowTitle(), QString::fromUtf8("Справка Tumbel 2.0 — Keys"));
  ASSERT_TRUE(help->ActionBack->isEnabled());
  help->ActionBack->trigger();
  EXPECT_EQ(help->Browser->documentTitle(), "Contents ru");
  ASSERT_TRUE(help->ActionForward->isEnabled());
  help->ActionForward->trigger();
  EXPECT_EQ(help->Browser->documentTitle(), "Keys");
  help->ActionContents->trigger();
  EXPECT_EQ(help->Browser->documentTitle(), "Contents ru");

  // Opened again, the window starts on the contents with no history behind it.
  help->Browser->setSource(QUrl("keys.html"));
  // The same window is used again, and the history made above is cleared, so Back is off although
  // pages were visited.
  Frame->HelpContent->Execute();
  EXPECT_EQ(Frame->FormHelp, help);
  EXPECT_EQ(help->Browser->documentTitle(), "Contents ru");
  EXPECT_FALSE(help->ActionBack->isEnabled());
  EXPECT_TRUE(Desktop.Opened.isEmpty());
}

// The page has two matches. The third search forward passes the end and returns to the first; a
// search backward from there passes the top and arrives at the second.
TEST_F(HelpTest, SearchInThePageGoesRound) {
  WriteManual("ru");
  Start();
  Frame->HelpContent->Execute();
  TFormHelp* help = Frame->FormHelp;
  help->EditFind->setText("alpha");
  ASSERT_TRUE(help->FindInPage());
  // Each successful search leaves the match selected, so the start of the selection tells which of
  // the two was found.
  const int first = help->Browser->textCursor().selectionStart();
  ASSERT_TRUE(help->FindInPage());
  const int second = help->Browser->textCursor().selectionStart();
  EXPECT_GT(second, first);
  ASSERT_TRUE(help->FindInPage()) << "after the last one the search starts again at the top";
  EXPECT_EQ(help->Browser->textCursor().selectionStart(), first);
  ASSERT_TRUE(help->FindInPage(true));
  EXPECT_EQ(help->Browser->textCursor().selectionStart(), second);
  EXPECT_EQ(help->Browser->textCursor().selectedText(), "alpha");
  help->EditFind->setText("gamma");
  EXPECT_FALSE(help->FindInPage());
  EXPECT_FALSE(help->EditFind->styleSheet().isEmpty()) << "a text not found marks the field";
}

TEST_F(HelpTest, TheLanguageFileChoosesTheManual) {
  WriteManual("ru");
  WriteManual("en");
  WriteFile("Tumbel2.ini", "[Paths]\r\nLanguage=Eng.lng\r\n");
  // The file translates the caption and Back but not Forward, which therefore keeps its built-in
  // Russian text.
  WriteFile("Eng.lng", "[LanguageFile]\r\nLocale=en\r\n[FormHelp]\r\nCaption=Tumbel 2.0 Help\r\n"
                       "Back=Back\r\n");
  Start();
  Frame->HelpContent->Execute();
  // The title is the caption from the language file followed by the title of the page.
  EXPECT_EQ(Frame->FormHelp->windowTitle(), QString::fromUtf8("Tumbel 2.0 Help — Contents en"));
  EXPECT_EQ(Frame->FormHelp->ActionBack->text(), "Back");
  EXPECT_EQ(Frame->FormHelp->ActionForward->text(), QString::fromUtf8("Вперед"));

  // A language without a manual of its own gets the Russian one.
  QDir(Dir.filePath("manual/en")).removeRecursively();
  Frame->HelpContent->Execute();
  EXPECT_EQ(Frame->FormHelp->Browser->documentTitle(), "Contents ru");
}

// Neither manual exists, so no window is made and the message lists both places in the order they
// were tried, English before Russian.
TEST_F(HelpTest, WithoutAManualTheMessageNamesWhereItLooked) {
  WriteFile("Tumbel2.ini", "[Paths]\r\nLanguage=Eng.lng\r\n");
  WriteFile("Eng.lng", "[LanguageFile]\r\nLocale=en\r\n");
  Start();
  Frame->HelpContent->Execute();
  EXPECT_EQ(Frame->FormHelp, nullptr);
  // Stops here if there was no message, since Calls.back() needs one.
  ASSERT_EQ(UI.CountOf("info"), 1);
  EXPECT_EQ(UI.Calls.back().Title, "Tumbel 2.0");
  EXPECT_EQ(UI.Calls.back().Text,
            AnsiText("Руководство пользователя не найдено. Программа искала его здесь:") + "\n" +
                ExeDir() + "manual/en/index.html\n" + ExeDir() + "manual/ru/index.html");
}

TEST_F(HelpTest, APresentHelpFileStillGoesToTheDesktop) {
  // The manual is there too, so the test shows that the help file takes precedence and not merely
  // that it is used when nothing else is found.
  WriteManual("ru");
  WriteFile("Tumbel2.hlp", "help");
  Start();
  Frame->HelpContent->Execute();
  ASSERT_EQ(Desktop.Opened.size(), 1);
  EXPECT_EQ(Desktop.Opened[0], QUrl::fromLocalFile(Dir.filePath("Tumbel2.hlp")));
  EXPECT_EQ(Frame->FormHelp, nullptr);
  EXPECT_EQ(UI.CountOf("info"), 0);
}

TEST_F(HelpTest, TheHelpWindowKeepsItsPlacementOnceShown) {
  WriteManual("ru");
  Start();
  // The first frame ends without having shown the help, so its section must be absent from the
  // file.
  Frame->FormDestroy();
  EXPECT_FALSE(TIniFile(ExeDir() + "Tumbel2.ini").SectionExists("FormHelp"))
      << "a window never shown writes nothing";
  Frame.reset();
  WriteFile("Tumbel2.ini", "[FormHelp]\r\nTop=70\r\nLeft=80\r\nWidth=500\r\nHeight=400\r\n");
  Start();
  Frame->HelpContent->Execute();
  EXPECT_EQ(Frame->FormHelp->size(), QSize(500, 400));
  // The size is changed after the stored one was taken over, so 520 in the file proves that the
  // current width is written and not the 500 that was read.
  Frame->FormHelp->resize(520, 410);
  Frame->FormDestroy();
  const TIniFile ini(ExeDir() + "Tumbel2.ini");
  EXPECT_EQ(ini.ReadInteger("FormHelp", "Width", 0), 520);
  EXPECT_EQ(ini.ReadString("FormHelp", "WindowState", ""), "wsNormal");
}

} // namespace

#include "HelpTest.moc"
