// The progress window under the offscreen platform over a real database file: what its charts,
// grid and list hold, its exports through the scripted dialogs, its keyboard and its texts.
#include "ProgressCharts.h"
#include "ProgressSamples.h"
#include "Unit_FormProgress.h"

#include "support/ScriptedModalUI.h"

#include <QApplication>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QTest>
#include <QValueAxis>
#include <gmock/gmock.h>

#include <set>

namespace {

using ::testing::HasSubstr;

// A file that can't be opened reads as empty, so a missing export shows up as a failed comparison.
QByteArray FileBytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FormProgressTest : public TProgressStoreTest {
protected:
  void SetUp() override {
    TProgressStoreTest::SetUp();
    SetModalUI(&Script);
  }
  // Script is a member of the fixture, so the pointer handed over in SetUp must be withdrawn
  // before the fixture is destroyed.
  void TearDown() override { SetModalUI(nullptr); }
  // Three lessons over two days; К's first 100 sendings all missed, its latest 200 right.
  void AddLessons() {
    AddRound(1, SampleMorning, {{"К", {100, 100}}, {"М", {10, 1}}});
    AddRound(1, SampleMorning + 60, {{"К", {100, 0}}, {"М", {10, 1}}});
    // The last argument marks this round as a test. It misses 4 of 110, an accuracy of about 96.4.
    AddRound(2, SampleMorning + Day, {{"К", {100, 0}}, {"У", {10, 4}}}, true);
    // The sign's counts are changed after the sample is made, and the attempt's own accuracy is
    // left as it was. The fourth chart point is therefore 100, although 7 of the 10 signs were
    // taken for another.
    TAttempt a = SampleAttempt(Trainee, SampleMorning + Day + 60, Oem("Ш"), 10, 0);
    a.Lesson = 3;
    a.Signs[0].CopiedRight = 3;
    a.Signs[0].TakenFor = {{OemSign("Щ"), 7}};
    Store->AddAttempt(a);
  }
  // The order's five signs become the grid's cells 0 to 4, and Е, which AddLessons never sends, is
  // the untried one. An empty Language leaves the built-in Russian texts. Trainee is read at the
  // call, so a test that changes it must do so first.
  std::unique_ptr<TFormProgress> Window(double PassMark = 90, const std::string& Language = "") {
    TProgressOptions options;
    options.OrderSigns = Oem("КМУШЕ");
    options.PassMark = PassMark;
    options.LanguageFile = Language;
    return std::make_unique<TFormProgress>(*Store, Trainee, options);
  }

  TScriptedModalUI Script;
};

std::vector<QPointF> Points(const QXYSeries* Series) {
  const QList<QPointF> points = Series->points();
  return std::vector<QPointF>(points.begin(), points.end());
}

TEST_F(FormProgressTest, TheChartsHoldTheHistoryAgainstThePassMark) {
  AddLessons();
  const auto window = Window(80);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Успехи: Иванов"));
  // Each point is the round's number from 1 and its accuracy. The first round sends 110 and misses
  // 100 + 1, leaving 9 right: 900 / 110. The second misses 1 and the third 4.
  EXPECT_EQ(
      Points(window->SeriesAccuracy),
      (std::vector<QPointF>{{1, 900.0 / 110}, {2, 10900.0 / 110}, {3, 10600.0 / 110}, {4, 100}}));
  EXPECT_EQ(Points(window->SeriesTests), (std::vector<QPointF>{{3, 10600.0 / 110}}));
  // The line runs half a round past the first and last points, from 0.5 to 4.5 for four rounds.
  EXPECT_EQ(Points(window->SeriesPassMark), (std::vector<QPointF>{{0.5, 80}, {4.5, 80}}));
  EXPECT_EQ(window->SeriesPassMark->name(), QString::fromUtf8("Зачёт: 80 %"));
  // The lessons 1, 1, 2, 3 make a staircase with two corners at 2.5 and two at 3.5, plus its two
  // ends: six points.
  EXPECT_EQ(window->SeriesLesson->points().size(), 6);
  EXPECT_EQ(window->SeriesLesson->points().back(), QPointF(4.5, 3));
  ASSERT_EQ(window->SeriesDayLesson->points().size(), 2);
  // The second day has rounds of lessons 2 and 3 and shows 3.
  EXPECT_EQ(window->SeriesDayLesson->points()[1].y(), 3);
  EXPECT_EQ(window->SeriesCharSpeed->points()[0].y(), 60);
  EXPECT_EQ(window->ChartAccuracy->chart()->series().size(), 4);
  // The rounds' axis has its ticks under the points, on whole rounds.
  const auto* rounds =
      qobject_cast<QValueAxis*>(window->ChartAccuracy->chart()->axes(Qt::Horizontal).value(0));
  ASSERT_NE(rounds, nullptr);
  EXPECT_EQ(rounds->tickType(), QValueAxis::TicksDynamic);
  EXPECT_EQ(rounds->tickAnchor(), 1);
  EXPECT_EQ(rounds->tickInterval(), 1);
  EXPECT_EQ(window->ChartDays->chart()->series().size(), 3);
}

TEST_F(FormProgressTest, TheGridsHintsHoldTheNumbersOfTheLatestSamples) {
  AddLessons();
  const auto window = Window();
  // The rates cover only a sign's latest 200 sendings: К was sent 300 times, and its 100 misses
  // lie in the oldest 100, hence 0 of 200. Ш shows that a sign taken for another counts as an
  // error just as a missed one does.
  const char* hints[] = {"К: ошибок 0 из 200 (0 %)", "М: ошибок 2 из 20 (10 %)",
                         "У: ошибок 4 из 10 (40 %)", "Ш: ошибок 7 из 10 (70 %)",
                         "Е: ещё не передавался"};
  for (int k = 0; k < 5; ++k) {
    const QTableWidgetItem* item = window->GridSigns->item(0, k);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->toolTip(), QString::fromUtf8(hints[k]));
    // The cell's accessible text repeats the hint, so a screen reader gets the same numbers as the
    // mouse.
    EXPECT_EQ(item->data(Qt::AccessibleTextRole).toString(), item->toolTip());
  }
  EXPECT_EQ(window->GridSigns->item(0, 4)->background().color(), QColor(200, 200, 200));
  EXPECT_EQ(window->GridSigns->item(0, 0)->background().color(),
            ToQColor(ErrorBandColor(TErrorBand::Good)));
  // Missed signs are no confusions: of all the errors only Ш taken for Щ is listed.
  ASSERT_EQ(window->ListConfusions->count(), 1);
  EXPECT_EQ(window->ListConfusions->item(0)->text(), QString::fromUtf8("Ш принят как Щ: 7"));
}

TEST_F(FormProgressTest, AnEmptyHistoryShowsEmptyChartsAndNoConfusions) {
  const auto window = Window();
  EXPECT_EQ(window->SeriesAccuracy->count(), 0);
  EXPECT_EQ(window->SeriesDayLesson->count(), 0);
  EXPECT_EQ(window->GridSigns->item(0, 0)->background().color(), QColor(200, 200, 200));
  // With nothing to list, the list still holds one row that says so.
  ASSERT_EQ(window->ListConfusions->count(), 1);
  EXPECT_EQ(window->ListConfusions->item(0)->text(), QString::fromUtf8("Путаниц нет"));
}

TEST_F(FormProgressTest, ATraineeTheStoreDoesNotHoldIsToldOfAndShowsNothing) {
  AddLessons();
  // The fixture adds a single trainee, so this id belongs to nobody. It has to change before the
  // window is built.
  Trainee += 100;
  const auto window = Window();
  ASSERT_EQ(Script.CountOf("error"), 1);
  // The expected text comes from provoking the store's own error for the same id, so the test
  // doesn't repeat its wording.
  EXPECT_EQ(Script.Calls[0].Text,
            TStoreTexts().Message(ProblemOf([&] { Store->Trainee(Trainee); })));
  EXPECT_EQ(window->SeriesAccuracy->count(), 0);
}

TEST_F(FormProgressTest, TheCsvExportsWriteTheStoresCsv) {
  AddLessons();
  const auto window = Window();
  // The answers are used up in order, one for each save dialog, so they must match the order of
  // the clicks below.
  Script.SaveAnswers = {{true, DbFile("history.csv")}, {true, DbFile("signs")}};
  window->ButtonHistoryCsv->click();
  window->ButtonSignCountsCsv->click();
  EXPECT_EQ(FileBytes(Path("history.csv")), QByteArray::fromStdString(Store->HistoryCsv(Trainee)));
  // A name without an extension gets the table's.
  EXPECT_EQ(FileBytes(Path("signs.csv")), QByteArray::fromStdString(Store->SignCountsCsv(Trainee)));
  ASSERT_EQ(Script.Calls.size(), 2u);
  EXPECT_EQ(Script.Calls[0].FileOptions.Filter, Ansi("Таблица CSV (UTF-8)|*.csv"));
  EXPECT_EQ(Script.CountOf("error"), 0);
}

TEST_F(FormProgressTest, AFailedOrCancelledExportWritesNothing) {
  AddLessons();
  const auto window = Window();
  const std::string missingFolder = DbFile("none/history.csv");
  // The first dialog is accepted with a path in a folder that doesn't exist. The second is
  // cancelled although it carries a name, which must then be ignored.
  Script.SaveAnswers = {{true, missingFolder}, {false, DbFile("cancelled.png")}};
  window->ButtonHistoryCsv->click();
  window->ButtonChartsPng->click();
  ASSERT_EQ(Script.CountOf("error"), 1);
  // Call 0 is the save dialog and call 1 the error that follows it.
  EXPECT_EQ(Script.Calls[1].Text, "Cannot create file " + missingFolder);
  EXPECT_FALSE(QFile::exists(Path("none/history.csv")));
  EXPECT_FALSE(QFile::exists(Path("cancelled.png")));
}

TEST_F(FormProgressTest, ThePictureIsAPngOfTheCharts) {
  AddLessons();
  const auto window = Window();
  // The window is given a size and shown so that the charts' panel is laid out before it is drawn.
  // The width check at the end relies on this size.
  window->resize(1000, 700);
  window->show();
  Script.SaveAnswers = {{true, DbFile("charts.png")}};
  window->ButtonChartsPng->click();
  const QByteArray bytes = FileBytes(Path("charts.png"));
  EXPECT_TRUE(bytes.startsWith("\x89PNG"));
  QImage image;
  ASSERT_TRUE(image.loadFromData(bytes, "PNG"));
  // The picture is in device pixels, so on a scaled screen it is larger than the panel's logical
  // size.
  EXPECT_EQ(image.size(), window->PanelCharts->size() * window->devicePixelRatio());
  EXPECT_GT(window->PanelCharts->width(), 600);
}

TEST_F(FormProgressTest, TheKeyboardReachesEveryControlAndEscapeCloses) {
  AddLessons();
  const auto window = Window();
  window->show();
  QApplication::setActiveWindow(window.get());
  // QApplication::focusWidget() is null while no window is active, and the key clicks below go to
  // whatever it returns.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->GridSigns->setFocus();
  // The ring starts after the grid and must end on it again. A Qt table by default uses Tab to
  // step through its cells, so this also checks that the grid lets the focus out.
  const std::vector<QWidget*> order = {window->ListConfusions,      window->ButtonHistoryCsv,
                                       window->ButtonSignCountsCsv, window->ButtonChartsPng,
                                       window->ButtonClose,         window->GridSigns};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->accessibleName().toStdString();
  }
  // Each export has a mnemonic of its own; the lists' labels lead to them.
  std::set<QString> mnemonics;
  for (QPushButton* button :
       {window->ButtonHistoryCsv, window->ButtonSignCountsCsv, window->ButtonChartsPng})
    mnemonics.insert(QKeySequence::mnemonic(button->text()).toString());
  // Both counts are needed: a single button without a mnemonic would add an empty string and still
  // make three different entries.
  EXPECT_EQ(mnemonics.size(), 3u);
  EXPECT_EQ(mnemonics.count(QString()), 0u);
  EXPECT_EQ(window->LabelSigns->buddy(), window->GridSigns);
  EXPECT_EQ(window->LabelConfusions->buddy(), window->ListConfusions);
  // The key goes to the grid, not the window, so the grid must not swallow it.
  QTest::keyClick(window->GridSigns, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

// The Russian file says what the built-in texts say; the English one its own.
TEST_F(FormProgressTest, ControlsAreNamedFromTheLanguageFile) {
  // No lessons are added, so the list's first row is the text for no confusions and the grid's
  // first hint is the one for an untried sign. Both texts are thereby compared too.
  const auto builtIn = Window();
  const auto russian = Window(90, TUMBEL_SOURCE_DIR "/resources/Rus.lng");
  const auto english = Window(90, TUMBEL_SOURCE_DIR "/resources/Eng.lng");
  // The checks below pick texts by position: 0 is the title, 5 the history button, 9 the pass
  // mark, 10 the list's row. A text added in the middle shifts them.
  auto names = [](const TFormProgress& w) {
    return std::vector<QString>{w.windowTitle(),
                                w.ChartAccuracy->accessibleName(),
                                w.ChartDays->accessibleName(),
                                w.GridSigns->accessibleName(),
                                w.ListConfusions->accessibleName(),
                                w.ButtonHistoryCsv->text(),
                                w.ButtonSignCountsCsv->text(),
                                w.ButtonChartsPng->text(),
                                w.ButtonClose->accessibleName(),
                                w.SeriesPassMark->name(),
                                w.ListConfusions->item(0)->text(),
                                w.GridSigns->item(0, 0)->toolTip()};
  };
  EXPECT_EQ(names(*russian), names(*builtIn));
  // A screen reader names the grid and the list as their captions read, without the colon.
  EXPECT_EQ(builtIn->GridSigns->accessibleName(), QString::fromUtf8("Ошибки по знакам"));
  EXPECT_EQ(english->ListConfusions->accessibleName(), "Frequent confusions");
  const std::vector<QString> eng = names(*english);
  EXPECT_EQ(eng[0], "Progress: " + QString::fromUtf8("Иванов"));
  EXPECT_EQ(eng[5], "&History as CSV...");
  EXPECT_EQ(eng[9], "Pass mark: 90 %");
  EXPECT_EQ(eng[10], "No confusions");
  // An English text equal to the built-in Russian one would mean that it didn't come from the
  // file. The title is left out, having been compared whole above.
  for (size_t k = 1; k < eng.size(); ++k)
    EXPECT_NE(eng[k], names(*builtIn)[k]) << k;
}

} // namespace
