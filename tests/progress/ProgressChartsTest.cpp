// What the progress window draws, shaped from a trainee's rounds in a real database file.
#include "ProgressCharts.h"
#include "ProgressSamples.h"

#include <QDate>
#include <QDateTime>

namespace {

class ProgressChartsTest : public TProgressStoreTest {};

TEST_F(ProgressChartsTest, AccuracyFollowsTheRoundsAndTheLessonRisesBetweenThem) {
  // StepRounds holds the rounds, counted from 1, at which the lesson differs from the round
  // before: 1, 1, 2, 4, 4 changes at 3 and 4. The staircase turns halfway between rounds, at 2.5
  // and 3.5, and runs half a round past both ends. The jump from 2 to 4 is a single step.
  struct TCase {
    const char* Name;
    std::vector<int> Lessons;
    std::vector<int> StepRounds;
    std::vector<std::pair<double, double>> Staircase;
  } cases[] = {
      {"empty history", {}, {}, {}},
      {"one round", {3}, {}, {{0.5, 3}, {1.5, 3}}},
      {"lesson steps",
       {1, 1, 2, 4, 4},
       {3, 4},
       {{0.5, 1}, {2.5, 1}, {2.5, 2}, {3.5, 2}, {3.5, 4}, {5.5, 4}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a database file and a trainee of its own, so rounds don't pile up from case
    // to case. AddRound writes to whatever Store and Trainee hold, so both are replaced first.
    Store = Open(QString::fromUtf8(c.Name) + ".sqlite");
    TTrainee trainee;
    trainee.Name = Ansi("Петров");
    Trainee = Store->AddTrainee(trainee).Id;
    // Round k, from 0, misses k of 10 signs, which gives the accuracy 100 - 10k expected below.
    // Only the second round is a test, so a history of one round has none.
    for (size_t k = 0; k < c.Lessons.size(); ++k)
      AddRound(c.Lessons[k], SampleMorning + 60 * k, {{"К", {10, int(k)}}}, k == 1);

    const TAccuracyChartData chart = AccuracyChart(Store->AccuracyHistory(Trainee));
    ASSERT_EQ(chart.Accuracy.size(), c.Lessons.size());
    for (size_t k = 0; k < c.Lessons.size(); ++k) {
      EXPECT_EQ(chart.Accuracy[k].X, k + 1.0);
      EXPECT_DOUBLE_EQ(chart.Accuracy[k].Y, 100.0 - 10 * k);
    }
    EXPECT_EQ(chart.Tests.size(), c.Lessons.size() > 1 ? 1u : 0u);
    EXPECT_EQ(chart.StepRounds, c.StepRounds);
    std::vector<std::pair<double, double>> staircase;
    for (const TChartPoint& p : chart.LessonSteps)
      staircase.emplace_back(p.X, p.Y);
    EXPECT_EQ(staircase, c.Staircase);
  }
}

TEST_F(ProgressChartsTest, TheRoundsTicksAreWholeRoundsTenAtMost) {
  // The step is the smallest of 1, 2, 5, 10, 20 and so on that needs no more than ten steps for
  // the rounds. For 21 rounds a step of 2 would need eleven, so it is 5; 50 still fits 5, and 51
  // needs 10. An empty history gets 1.
  struct TCase {
    size_t Rounds;
    int Step;
  } cases[] = {{0, 1},  {3, 1},   {10, 1},         {11, 2},        {21, 5},
               {50, 5}, {51, 10}, {100000, 10000}, {100001, 20000}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rounds);
    // Default points will do, as only their number matters to the step.
    EXPECT_EQ(AccuracyChart(std::vector<TAccuracyPoint>(c.Rounds)).RoundTickStep, c.Step);
  }
}

TEST_F(ProgressChartsTest, DaysGiveTheLessonAndTheSpeedsAtLocalMidnight) {
  EXPECT_TRUE(DayChart(Store->DailyProgress(Trainee)).Lesson.empty());

  AddRound(2, SampleMorning, {{"К", {10, 1}}});
  AddRound(3, SampleMorning + 3600, {{"К", {10, 1}}});
  AddRound(4, SampleMorning + 2 * Day, {{"К", {10, 1}}});
  const TDayChartData chart = DayChart(Store->DailyProgress(Trainee));
  // The X values are milliseconds since the epoch, while Day and the rounds' times are in seconds,
  // hence the factor of 1000.
  const double first = QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toMSecsSinceEpoch();
  ASSERT_EQ(chart.Lesson.size(), 2u);
  EXPECT_EQ(chart.Lesson[0].X, first);
  EXPECT_EQ(chart.Lesson[1].X, first + 2 * Day * 1000.0);
  // The first day's rounds are of lessons 2 and 3, and the day gives one point, at 3.
  EXPECT_EQ(chart.Lesson[0].Y, 3);
  EXPECT_EQ(chart.Lesson[1].Y, 4);
  EXPECT_EQ(chart.CharSpeed[0].Y, 60);
  EXPECT_EQ(chart.OverallSpeed[0].Y, 40);
  EXPECT_EQ(chart.MaxLesson, 4);
  EXPECT_EQ(chart.MaxSpeed, 60);
  // A day either side, a tick on each midnight.
  EXPECT_EQ(chart.FirstX, first - Day * 1000.0);
  EXPECT_EQ(chart.LastX, first + 3 * Day * 1000.0);
  // The rounds fall on 2 and 4 March, so the axis runs from 1 to 5 March with five midnights.
  EXPECT_EQ(chart.TickCount, 5);
}

TEST_F(ProgressChartsTest, TheTicksOfALongSpanFallOnWholeDays) {
  // SpanDays lies between the first and the last day with rounds. Up to 7, the axis adds a day at
  // either side and has a tick each day: 6 gives 8 days and 9 ticks. From 8 on, the axis is the
  // span itself with ten ticks at most: 30 days get 7 ticks, 5 days apart, and 90 get 10, 10 days
  // apart. 31 divides by nothing from 2 to 9, and ten ticks are expected across it.
  struct TCase {
    int SpanDays, TickCount, AxisDays;
  } cases[] = {{6, 9, 8}, {7, 10, 9}, {8, 9, 8}, {30, 7, 30}, {90, 10, 90}, {31, 10, 31}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.SpanDays);
    const QDate first(2026, 3, 2);
    std::vector<TDayProgress> days(2);
    days[0].Day = first.toString(Qt::ISODate).toStdString();
    days[1].Day = first.addDays(c.SpanDays).toString(Qt::ISODate).toStdString();
    const TDayChartData chart = DayChart(days);
    EXPECT_EQ(chart.TickCount, c.TickCount);
    EXPECT_EQ(chart.LastX - chart.FirstX, c.AxisDays * Day * 1000.0);
  }
}

TEST_F(ProgressChartsTest, ErrorRatesFallIntoTheirColourBands) {
  // A band includes its lower bound: 0.05 is already Fair, 0.15 Poor and 0.30 Bad.
  struct TCase {
    double Rate;
    TErrorBand Band;
  } cases[] = {{0, TErrorBand::Good},      {0.0499, TErrorBand::Good}, {0.05, TErrorBand::Fair},
               {0.1499, TErrorBand::Fair}, {0.15, TErrorBand::Poor},   {0.2999, TErrorBand::Poor},
               {0.30, TErrorBand::Bad},    {1, TErrorBand::Bad}};
  for (const TCase& c : cases)
    EXPECT_EQ(ErrorBandOf(c.Rate), c.Band) << c.Rate;
  // Each band has a colour of its own, untried signs grey.
  const TErrorBand bands[] = {TErrorBand::Untried, TErrorBand::Good, TErrorBand::Fair,
                              TErrorBand::Poor, TErrorBand::Bad};
  for (TErrorBand a : bands)
    for (TErrorBand b : bands)
      EXPECT_EQ(ErrorBandColor(a) == ErrorBandColor(b), a == b);
  EXPECT_EQ(ErrorBandColor(TErrorBand::Untried), 0xC8C8C8);
}

TEST_F(ProgressChartsTest, TheGridHoldsTheOrdersSignsWithTheirRatesAndTheUntriedGrey) {
  // The counts put one sign in each band: 0, 2, 5 and 10 wrong of 20 are 0, 10, 25 and 50 percent.
  AddRound(1, SampleMorning, {{"К", {20, 0}}, {"М", {20, 2}}, {"Ш", {20, 20}}});
  AddRound(1, SampleMorning + 60, {{"У", {20, 5}}, {"Р", {20, 10}}});
  // Е is in the order but never sent; Ш was sent but is not in the order; М comes twice.
  const std::vector<TSignCell> cells = SignGrid(Oem("КМУРЕМ"), Store->SignErrorRates(Trainee, 200));
  // The cells keep the order's sequence, and the second М adds no cell.
  struct TExpected {
    const char* Sign;
    int Samples, Wrong;
    TErrorBand Band;
    const char* Hint;
  } expected[] = {
      {"К", 20, 0, TErrorBand::Good, "К: ошибок 0 из 20 (0 %)"},
      {"М", 20, 2, TErrorBand::Fair, "М: ошибок 2 из 20 (10 %)"},
      {"У", 20, 5, TErrorBand::Poor, "У: ошибок 5 из 20 (25 %)"},
      {"Р", 20, 10, TErrorBand::Bad, "Р: ошибок 10 из 20 (50 %)"},
      {"Е", 0, 0, TErrorBand::Untried, "Е: ещё не передавался"},
  };
  // The loop indexes expected by the cells' count, so a different size must end the test here.
  ASSERT_EQ(cells.size(), std::size(expected));
  for (size_t k = 0; k < cells.size(); ++k) {
    SCOPED_TRACE(expected[k].Sign);
    EXPECT_EQ(cells[k].Sign, OemSign(expected[k].Sign));
    EXPECT_EQ(cells[k].Samples, expected[k].Samples);
    EXPECT_EQ(cells[k].Wrong, expected[k].Wrong);
    EXPECT_EQ(cells[k].Band, expected[k].Band);
    // The second pattern serves signs without samples. In the first, the lone percent sign after
    // %rate% is plain text and must survive the replacement.
    EXPECT_EQ(SignCellHint(cells[k], Ansi("%sign%: ошибок %wrong% из %count% (%rate% %)"),
                           Ansi("%sign%: ещё не передавался")),
              QString::fromUtf8(expected[k].Hint));
  }
}

TEST_F(ProgressChartsTest, ConfusionsReadAsTheSignTakenForAnother) {
  TAttempt a = SampleAttempt(Trainee, SampleMorning, Oem("ШЕ"), 10, 0);
  // 3 right and 7 taken for Щ account for all 10 sendings of Ш, as 8 and 2 do for Е.
  a.Signs[0].CopiedRight = 3;
  a.Signs[0].TakenFor = {{OemSign("Щ"), 7}};
  a.Signs[1].CopiedRight = 8;
  a.Signs[1].TakenFor = {{OemSign("И"), 2}};
  Store->AddAttempt(a);
  const std::vector<TConfusion> confusions = Store->TopConfusions(Trainee, 10);
  ASSERT_EQ(confusions.size(), 2u);
  const std::string rule = Ansi("%sign% принят как %taken%: %count%");
  // The more frequent confusion comes first, 7 before 2.
  EXPECT_EQ(ConfusionText(confusions[0], rule), QString::fromUtf8("Ш принят как Щ: 7"));
  EXPECT_EQ(ConfusionText(confusions[1], rule), QString::fromUtf8("Е принят как И: 2"));
}

} // namespace
