// Printing a radiogram: where lines break, the page-number text, and the PDF a user gets from the
// frame's commands, read back with poppler's pdftotext, pdfinfo and pdftoppm.
#include "AnsiText.h"
#include "Clipboard.h"
#include "FrameTest.h"
#include "ModalUI.h"
#include "RadiogramPrint.h"
#include "Unit_DialogSettings.h"
#include "Unit_FormChild.h"
#include "Unit_FormMain.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The source literals are UTF-8; they pass through the ANSI code page to the OEM one, where a
// Cyrillic letter is one byte and size() counts symbols.
std::string Oem(const char* Utf8) {
  return ConvertToOem(AnsiText(Utf8));
}

// A piece keeps the row it was given and the column, counted from 1, where it began in the
// unbroken line. Broken pieces can thus be traced back to their place in the radiogram.
TEST(BreakLineTest, BreaksOnlyBetweenGroups) {
  struct Case {
    const char* Line;
    size_t Width;
    std::vector<std::pair<int, std::string>> Pieces; // first column, text
  };
  // In the first line "=|ABCDE|_|FGHIJ|_|" is exactly 18 symbols, so width 18 takes it whole.
  // Width 17 falls back to the break after "=|ABCDE|_|", 10 symbols, and the next piece starts at
  // column 11. Dropped blanks still count: in "AAAAA   BBBBB" one blank stays with the first
  // piece, two vanish, and "BBBBB" is at column 9.
  const std::vector<Case> cases = {
      {"=|ABCDE|_|FGHIJ|_|KLMNO|_", 18, {{1, "=|ABCDE|_|FGHIJ|_|"}, {19, "KLMNO|_"}}},
      {"=|ABCDE|_|FGHIJ|_|KLMNO|_", 17, {{1, "=|ABCDE|_|"}, {11, "FGHIJ|_|KLMNO|_"}}},
      {"=|ABCDE|_|FGHIJ|_|KLMNO|_",
       9,
       {{1, "=|"}, {3, "ABCDE|_|"}, {11, "FGHIJ|_|"}, {19, "KLMNO|_"}}},
      {"AAAAA BBBBB CCCCC", 12, {{1, "AAAAA BBBBB "}, {13, "CCCCC"}}},
      {"AAAAA   BBBBB", 6, {{1, "AAAAA "}, {9, "BBBBB"}}},      // the blanks at a break are dropped
      {"ABCDEFGHIJ", 4, {{1, "ABCD"}, {5, "EFGH"}, {9, "IJ"}}}, // a group wider than the page
      {"SHORT", 40, {{1, "SHORT"}}},
      {"", 40, {{1, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Line) + " / " + std::to_string(c.Width));
    // BreakLine knows no widths itself: it asks the callback whether a piece fits. Counting
    // symbols here keeps the cases free of any font.
    const auto pieces =
        BreakLine(7, c.Line, [&c](const std::string& Piece) { return Piece.size() <= c.Width; });
    // Fatal, because the loop below indexes both lists with the same i.
    ASSERT_EQ(pieces.size(), c.Pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].Row, 7);
      EXPECT_EQ(pieces[i].FirstCol, c.Pieces[i].first);
      EXPECT_EQ(pieces[i].Text, c.Pieces[i].second);
    }
  }
  // Cyrillic groups in the OEM code page are groups as well.
  const auto pieces = BreakLine(0, Oem("=|АБВГД|_|ЕЖЗИК"),
                                [](const std::string& Piece) { return Piece.size() <= 12; });
  // The whole is 15 symbols and the limit 12, so it breaks after the 10 symbols of "=|АБВГД|_|".
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].Text, Oem("ЕЖЗИК"));
}

// The pattern can come from the language file, so it must not be handled as a printf format: only
// "%d" is replaced, twice at most, and a stray "%s", "%n" or lone "%" stays as text.
TEST(PageNumberTextTest, FillsTheFirstTwoNumbersOnly) {
  EXPECT_EQ(PageNumberText(AnsiText("стр. %d из %d"), 2, 5), AnsiText("стр. 2 из 5"));
  EXPECT_EQ(PageNumberText("%d/%d/%d", 1, 3), "1/3/%d");
  EXPECT_EQ(PageNumberText("Page %s %n %", 1, 3), "Page %s %n %");
}

// Runs a poppler tool; its standard output.
QByteArray Poppler(const QString& Tool, const QStringList& Arguments) {
  QProcess process;
  process.start(Tool, Arguments);
  // EXPECT and not ASSERT, since a fatal assertion needs a function returning void. After a
  // failure the caller still gets whatever output there was.
  EXPECT_TRUE(process.waitForFinished(30000)) << Tool.toStdString();
  EXPECT_EQ(process.exitCode(), 0)
      << Tool.toStdString() << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput();
}

// Adds to the frame fixture a generated radiogram, the list of its groups and an export through
// the scripted save dialog, so a test can compare what it put in with what poppler reads out of
// the PDF.
class PrintTest : public TFrameTest {
protected:
  void SetUp() override {
    // A missing tool fails here, before the frame is built, and the test body is not run.
    for (const char* tool : {"pdftotext", "pdfinfo", "pdftoppm"})
      ASSERT_FALSE(QStandardPaths::findExecutable(tool).isEmpty()) << tool << " (poppler-utils)";
    TFrameTest::SetUp();
    Frame->show();
  }
  std::string Path(const char* Name) const { return QStringToAnsi(Dir.filePath(Name)); }

  // A header, a command line and 200 random five-symbol groups in rows of eight, framed as the
  // generator frames them: each row is wider than an A4 page in the editor's font.
  TFormChild* GeneratedRadiogram() {
    const QString symbols = QString::fromUtf8("АБВГДЕЖЗИКЛМНОПРСТУФХЦЧШЩЫЬЭЮЯ0123456789");
    // Neither of these lines holds a free-standing run of exactly five Cyrillic capitals or
    // digits, so the search for groups in the printed text does not take them for groups.
    QString text = QString::fromUtf8("ГЛАВНАЯ 25 УЧЕБНАЯ\r\n//SPEED 60\r\n");
    for (int g = 0; g < 200; ++g) {
      QString group;
      for (int i = 0; i < 5; ++i)
        group += symbols[QRandomGenerator::global()->bounded(static_cast<int>(symbols.size()))];
      Groups << group;
      const int col = g % 8;
      // The first row opens with "=|" and the others with " |"; "|_|" stands between groups and
      // "|_" closes a row. A row is 2 + 8*5 + 7*3 + 2 = 65 symbols. 200 groups make 25 full rows,
      // so the last row is closed too.
      text += (col == 0 ? (g == 0 ? "=|" : " |") : "|_|") + group + (col == 7 ? "|_\r\n" : "");
    }
    Frame->FileNewExecute();
    TFormChild* child = Frame->ActiveChild();
    child->Memo->Lines()->SetText(ConvertToOem(QStringToAnsi(text)));
    return child;
  }
  // The answer must be queued before the command runs, because the dialog takes it from the queue.
  // The name is given without an extension, and the returned path is where the file should be once
  // ".pdf" has been added.
  QString ExportPdf(const char* Name) {
    UI.SaveAnswers.push_back({true, Path(Name)});
    Frame->FileExportPdf->Execute();
    return Dir.filePath(QString(Name) + ".pdf");
  }

  // The groups in the order they were generated. They are appended, so a test calls
  // GeneratedRadiogram once.
  QStringList Groups;
};

TEST_F(PrintTest, CommandsNeedAnActiveRadiogram) {
  for (TAction* action : {Frame->FilePrint, Frame->FilePrintPreview, Frame->FileExportPdf}) {
    // The enabled state is worked out in Update, so it is asked for before each look.
    action->Update();
    EXPECT_FALSE(action->isEnabled()) << QStringToAnsi(action->objectName());
  }
  Frame->FileNewExecute();
  for (TAction* action : {Frame->FilePrint, Frame->FilePrintPreview, Frame->FileExportPdf}) {
    action->Update();
    EXPECT_TRUE(action->isEnabled()) << QStringToAnsi(action->objectName());
  }
}

TEST_F(PrintTest, PdfGivesBackEveryGroupInOrderOnNumberedPages) {
  GeneratedRadiogram();
  const QString pdf = ExportPdf("radio");
  ASSERT_EQ(UI.CountOf("error"), 0);
  EXPECT_EQ(Frame->StatusBar->currentMessage(),
            QString::fromUtf8("Радиограмма сохранена в PDF: ") + pdf);
  const auto& dialog = UI.Calls.back().FileOptions;
  EXPECT_EQ(dialog.Title, AnsiText("Экспорт радиограммы в PDF"));
  EXPECT_EQ(dialog.Filter, AnsiText("Документы PDF (*.pdf)|*.pdf"));
  // The number in the caption is not fixed here: its tail is taken from the caption and put behind
  // the expected beginning, so the test holds for any number.
  EXPECT_EQ(dialog.FileName,
            AnsiText("Новая радиограмма №") +
                Frame->ActiveChild()->Caption().substr(AnsiText("Новая радиограмма №").size()) +
                ".pdf");
  ASSERT_TRUE(QFile::exists(pdf)) << "the extension is added to a name without one";

  const QString text = QString::fromUtf8(Poppler("pdftotext", {pdf, "-"}));
  QStringList printed;
  // A group broken across lines, or run into another, would not be found whole.
  const QRegularExpression group(QStringLiteral("(?<![А-Я0-9])[А-Я0-9]{5}(?![А-Я0-9])"));
  for (auto match = group.globalMatch(text); match.hasNext();)
    printed << match.next().captured();
  EXPECT_EQ(printed, Groups) << "no group is lost, reordered or broken across lines";
  EXPECT_TRUE(text.contains(QString::fromUtf8("ГЛАВНАЯ 25 УЧЕБНАЯ")));

  const QString info = QString::fromUtf8(Poppler("pdfinfo", {pdf}));
  const auto pagesMatch = QRegularExpression("Pages:\\s+(\\d+)").match(info);
  ASSERT_TRUE(pagesMatch.hasMatch());
  const int pages = pagesMatch.captured(1).toInt();
  // Each of the 25 rows is wider than the page and so takes at least two printed rows.
  EXPECT_GE(pages, 2) << "50 printed rows and more do not fit one page";
  for (int p = 1; p <= pages; ++p)
    EXPECT_TRUE(text.contains(QString::fromUtf8("стр. %1 из %2").arg(p).arg(pages))) << p;
  // The total in the page text must be the real one, and no page beyond it may be numbered.
  EXPECT_FALSE(text.contains(QString::fromUtf8("стр. %1 из").arg(pages + 1)));
  // The caption and the date stand once on each page, so their counts equal the number of pages.
  EXPECT_EQ(text.count(QString::fromUtf8("Новая радиограмма №")), pages);
  EXPECT_EQ(text.count(QDate::currentDate().toString("dd.MM.yyyy")), pages);

  // The first page as a reader sees it: the header in the caption colour, the command line in
  // the command colour, ordinary text black.
  Poppler("pdftoppm", {"-r", "40", "-f", "1", "-l", "1", "-png", pdf, Dir.filePath("page")});
  const QImage page(Dir.filePath("page-1.png"));
  ASSERT_FALSE(page.isNull());
  page.save(Dir.filePath("page-1-kept.png"));
  int red = 0, blue = 0, black = 0;
  // The header and the command line are the first two lines, so the top third of the page is
  // enough.
  for (int y = 0; y < page.height() / 3; ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QColor c = page.pixelColor(x, y);
      // Each comparison adds 0 or 1. The bounds are wide because smoothing at this size blends
      // thin strokes with the paper.
      red += c.red() > 200 && c.green() < 90 && c.blue() < 90;
      blue += c.blue() > 200 && c.red() < 90 && c.green() < 90;
      black += c.red() < 60 && c.green() < 60 && c.blue() < 60;
    }
  EXPECT_GT(red, 20);
  EXPECT_GT(blue, 5);
  EXPECT_GT(black, 100);
}

TEST_F(PrintTest, PrintDialogAndPreviewPrintTheRadiogram) {
  GeneratedRadiogram();
  // Where the scripted dialogs send the output, both for printing and, set again below, for the
  // preview.
  UI.PrintFileName = Path("printed.pdf");
  UI.PrintAnswers = {false};
  Frame->FilePrint->Execute();
  EXPECT_FALSE(QFile::exists(Dir.filePath("printed.pdf"))) << "a cancelled dialog prints nothing";
  UI.PrintAnswers = {true};
  Frame->FilePrint->Execute();
  EXPECT_TRUE(
      Poppler("pdftotext", {Dir.filePath("printed.pdf"), "-"}).contains(Groups[0].toUtf8()));

  UI.PrintFileName = Path("preview.pdf");
  Frame->FilePrintPreview->Execute();
  EXPECT_EQ(UI.CountOf("preview"), 1);
  // The last of the 200 groups, so the preview must have gone through to the end of the radiogram.
  EXPECT_TRUE(
      Poppler("pdftotext", {Dir.filePath("preview.pdf"), "-"}).contains(Groups[199].toUtf8()));
  EXPECT_EQ(UI.CountOf("error"), 0);
}

TEST_F(PrintTest, AFileThatCannotBeCreatedIsReported) {
  GeneratedRadiogram();
  // The folder "missing" does not exist in the temporary directory, so the file cannot be created.
  UI.SaveAnswers.push_back({true, Path("missing/radio.pdf")});
  Frame->FileExportPdf->Execute();
  ASSERT_EQ(UI.CountOf("error"), 1);
  EXPECT_EQ(UI.Calls.back().Text, "Cannot create file " + Path("missing/radio.pdf"));
  EXPECT_EQ(Frame->StatusBar->currentMessage(), "") << "no file, nothing to tell";
}

TEST_F(PrintTest, LanguageFileGivesThePrintTexts) {
  QFile lng(Dir.filePath("Rus.lng"));
  ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
  // The preview's key is left out on purpose of the check below: a text the file does not give
  // keeps its built-in wording.
  lng.write("[Print]\r\nPrint=Print...\r\nExportPdf=Export to PDF...\r\nPage=page %d of %d\r\n"
            "ExportPdfDone=Written to %s.\r\n");
  lng.close();
  // The language file must exist before FormCreate reads it, so the fixture's frame is replaced by
  // a new one. The new frame is constructed before the assignment destroys the old.
  Frame = std::make_unique<TFormMain>();
  Frame->FormCreate(Dir.filePath("Tumbel2"));
  EXPECT_EQ(Frame->FilePrint->text(), "Print...");
  EXPECT_EQ(Frame->FileExportPdf->Hint(), "Export to PDF...");
  EXPECT_EQ(Frame->FilePrintPreview->text(), QString::fromUtf8("Пр&едварительный просмотр..."));
  GeneratedRadiogram();
  const QString pdf = ExportPdf("english");
  // "page %d of %d" from the file has replaced the built-in page text in the PDF itself.
  EXPECT_TRUE(Poppler("pdftotext", {pdf, "-"}).contains("page 1 of"));
  EXPECT_EQ(Frame->StatusBar->currentMessage(), "Written to " + pdf + ".")
      << "the status bar tells where the file went";
}

} // namespace
