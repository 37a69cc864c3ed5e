#pragma once
// What the progress window draws, shaped from the store's records: the accuracy of every round
// with the lessons it was sent in, the lesson and the speeds over the days, the order's signs
// with their error rates, and the most frequent confusions. No widgets here.
#include "Color.h"
#include "StoreRecords.h"

#include <QString>

#include <string>
#include <vector>

struct TChartPoint {
  double X = 0;
  double Y = 0;
};

struct TAccuracyChartData {
  // X is the round's number, from 1.
  std::vector<TChartPoint> Accuracy;
  std::vector<TChartPoint> Tests; // the rounds that were tests
  // The lesson as a staircase over the rounds: it rises half-way between the last round of a
  // lesson and the first of the next.
  std::vector<TChartPoint> LessonSteps;
  // The rounds each new lesson began with, the first round's lesson not counted.
  std::vector<int> StepRounds;
  int MaxLesson = 1;
  // The rounds between the ticks of the rounds' axis, which fall on whole rounds from the
  // first: 1, 2 or 5 times a power of ten, ten ticks at most.
  int RoundTickStep = 1;
};

TAccuracyChartData AccuracyChart(const std::vector<TAccuracyPoint>& History);

struct TDayChartData {
  // X is the day's local midnight in milliseconds since 1970-01-01 UTC.
  std::vector<TChartPoint> Lesson;
  std::vector<TChartPoint> CharSpeed;
  std::vector<TChartPoint> OverallSpeed;
  // The span of the time axis and its ticks, which fall on midnights: a short span has a day
  // either side and a tick each day, a long one runs from the first day to the last with ticks
  // whole days apart where its length allows.
  double FirstX = 0;
  double LastX = 0;
  int TickCount = 3;
  int MaxLesson = 1;
  int MaxSpeed = 0;
};

TDayChartData DayChart(const std::vector<TDayProgress>& Days);

// How bad a sign's error rate is, for its colour in the grid.
enum class TErrorBand { Untried, Good, Fair, Poor, Bad };

struct TSignCell {
  unsigned char Sign = 0; // OEM
  int Samples = 0;
  int Wrong = 0; // of the samples
  double ErrorRate = 0;
  TErrorBand Band = TErrorBand::Untried;
};

// The order's signs (OEM), each once in the order's sequence, with their rates; a sign never
// sent is untried.
std::vector<TSignCell> SignGrid(const std::string& OrderSigns,
                                const std::vector<TSignErrorRate>& Rates);
TErrorBand ErrorBandOf(double ErrorRate);
TColor ErrorBandColor(TErrorBand Band);

// The texts of the grid's hover and of the confusions, from the language's templates (ANSI):
// %sign%, %wrong%, %count%, %rate% (whole per cent) in the sign's; %sign%, %taken%, %count% in
// the confusion's.
QString SignCellHint(const TSignCell& Cell, const std::string& TriedTemplate,
                     const std::string& UntriedTemplate);
QString ConfusionText(const TConfusion& Confusion, const std::string& Template);
