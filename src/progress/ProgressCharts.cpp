/*
 * Turns a trainee's stored records into points, axis limits, colours and texts that a window can
 * show as they are. Rounds and days become chart data with tick spacing chosen to keep the axis
 * readable; the order's signs are joined with their error rates, and each rate picks a band, which
 * in turn picks a colour and a hint. The functions share no state, and the current date matters
 * only when there are no days to chart. Records are taken in the order given, so they must come
 * oldest first.
 */
#include "ProgressCharts.h"

#include "CodePages.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

QString Sign(unsigned char Ch) {
  return OemToDisplayQString(std::string(1, static_cast<char>(Ch)));
}

double DayStart(const std::string& Day) {
  return static_cast<double>(
      QDate::fromString(QString::fromStdString(Day), Qt::ISODate).startOfDay().toMSecsSinceEpoch());
}

constexpr double DayMs = 24.0 * 60 * 60 * 1000;
// More ticks crowd a chart of the window's width.
constexpr int MaxTicks = 10;

// The smallest of 1, 2, 5, 10, 20, 50... rounds apart that keeps to the ticks a chart holds.
int RoundTickStep(size_t Rounds) {
  // Ends at the first step that fits: 60 rounds pass over 1, 2 and 5, which cover 10, 20 and 50,
  // and take 10. No rounds at all give 1.
  for (int power = 1;; power *= 10)
    for (const int step : {power, 2 * power, 5 * power})
      if (Rounds <= size_t{MaxTicks} * static_cast<size_t>(step))
        return step;
}

} // namespace

TAccuracyChartData AccuracyChart(const std::vector<TAccuracyPoint>& History) {
  TAccuracyChartData chart;
  chart.Accuracy.reserve(History.size());
  for (size_t k = 0; k < History.size(); ++k) {
    const TAccuracyPoint& point = History[k];
    const double round = static_cast<double>(k + 1);
    chart.Accuracy.push_back({round, point.Accuracy});
    if (point.Test)
      chart.Tests.push_back({round, point.Accuracy});
    chart.MaxLesson = std::max(chart.MaxLesson, point.Lesson);
    // Lessons 1, 1, 2 give the points (0.5, 1), (2.5, 1), (2.5, 2) and (3.5, 2): the two at the
    // same X draw the riser, and only round 3 enters StepRounds.
    if (k == 0) {
      chart.LessonSteps.push_back({round - 0.5, double(point.Lesson)});
    } else if (point.Lesson != History[k - 1].Lesson) {
      chart.LessonSteps.push_back({round - 0.5, double(History[k - 1].Lesson)});
      chart.LessonSteps.push_back({round - 0.5, double(point.Lesson)});
      chart.StepRounds.push_back(static_cast<int>(k + 1));
    }
  }
  if (!History.empty())
    chart.LessonSteps.push_back({History.size() + 0.5, double(History.back().Lesson)});
  chart.RoundTickStep = RoundTickStep(History.size());
  return chart;
}

TDayChartData DayChart(const std::vector<TDayProgress>& Days) {
  TDayChartData chart;
  for (const TDayProgress& day : Days) {
    const double x = DayStart(day.Day);
    chart.Lesson.push_back({x, double(day.Lesson)});
    chart.CharSpeed.push_back({x, double(day.CharSpeed)});
    chart.OverallSpeed.push_back({x, double(day.OverallSpeed)});
    chart.MaxLesson = std::max(chart.MaxLesson, day.Lesson);
    chart.MaxSpeed = std::max({chart.MaxSpeed, day.CharSpeed, day.OverallSpeed});
  }
  const double now = static_cast<double>(QDate::currentDate().startOfDay().toMSecsSinceEpoch());
  // Without days both ends are today, which the short branch below widens to yesterday and
  // tomorrow with 3 ticks.
  chart.FirstX = Days.empty() ? now : chart.Lesson.front().X;
  chart.LastX = Days.empty() ? now : chart.Lesson.back().X;
  // Rounded, since a day on which the clocks change has 23 or 25 hours.
  const int span = static_cast<int>(std::lround((chart.LastX - chart.FirstX) / DayMs));
  // The added days make span + 2 gaps and span + 3 ticks, so a span of 7 days is the longest that
  // fits, with 10 ticks.
  if (span + 2 <= MaxTicks - 1) {
    chart.FirstX -= DayMs;
    chart.LastX += DayMs;
    chart.TickCount = span + 3;
    return chart;
  }
  chart.TickCount = MaxTicks;
  // Looks for the most ticks whose gaps divide the span: 14 days fail with 9 and 8 gaps and take
  // 7, so 8 ticks two days apart. A span of 11 days divides by none and keeps MaxTicks.
  for (int ticks = MaxTicks; ticks > 2; --ticks)
    if (span % (ticks - 1) == 0) {
      chart.TickCount = ticks;
      break;
    }
  return chart;
}

// Takes a fraction, not per cent; each bound belongs to the worse band, so exactly 0.05 is Fair.
TErrorBand ErrorBandOf(double ErrorRate) {
  if (ErrorRate < 0.05)
    return TErrorBand::Good;
  if (ErrorRate < 0.15)
    return TErrorBand::Fair;
  if (ErrorRate < 0.30)
    return TErrorBand::Poor;
  return TErrorBand::Bad;
}

// The lowest byte is red and the highest blue, the reverse of the usual RRGGBB.
TColor ErrorBandColor(TErrorBand Band) {
  switch (Band) {
  case TErrorBand::Untried:
    return 0xC8C8C8; // grey
  case TErrorBand::Good:
    return 0x64C85A; // green: red 90, green 200, blue 100
  case TErrorBand::Fair:
    return 0x50DCBE; // yellow-green: red 190, green 220, blue 80
  case TErrorBand::Poor:
    return 0x3CB4FA; // orange: red 250, green 180, blue 60
  case TErrorBand::Bad:
    break;
  }
  return 0x5050EB; // red: red 235, green 80, blue 80
}

std::vector<TSignCell> SignGrid(const std::string& OrderSigns,
                                const std::vector<TSignErrorRate>& Rates) {
  std::vector<TSignCell> cells;
  bool seen[256] = {};
  // Unsigned, so that OEM codes above 127 index the table instead of going negative.
  for (unsigned char sign : OrderSigns) {
    if (seen[sign])
      continue;
    seen[sign] = true;
    TSignCell cell;
    cell.Sign = sign;
    const auto rate = std::find_if(Rates.begin(), Rates.end(),
                                   [sign](const TSignErrorRate& r) { return r.Sign == sign; });
    if (rate != Rates.end() && rate->Samples > 0) {
      cell.Samples = rate->Samples;
      cell.ErrorRate = rate->ErrorRate;
      // The count is worked back from the rate and rounded: 0.15 of 20 samples is 3.
      cell.Wrong = static_cast<int>(std::lround(rate->ErrorRate * rate->Samples));
      cell.Band = ErrorBandOf(rate->ErrorRate);
    }
    cells.push_back(cell);
  }
  return cells;
}

QString SignCellHint(const TSignCell& Cell, const std::string& TriedTemplate,
                     const std::string& UntriedTemplate) {
  if (Cell.Band == TErrorBand::Untried)
    return AnsiToQString(UntriedTemplate).replace("%sign%", Sign(Cell.Sign));
  return AnsiToQString(TriedTemplate)
      .replace("%sign%", Sign(Cell.Sign))
      .replace("%wrong%", QString::number(Cell.Wrong))
      .replace("%count%", QString::number(Cell.Samples))
      .replace("%rate%", QString::number(std::lround(Cell.ErrorRate * 100)));
}

QString ConfusionText(const TConfusion& Confusion, const std::string& Template) {
  return AnsiToQString(Template)
      .replace("%sign%", Sign(Confusion.Sign))
      .replace("%taken%", Sign(Confusion.TakenFor))
      .replace("%count%", QString::number(Confusion.Count));
}
