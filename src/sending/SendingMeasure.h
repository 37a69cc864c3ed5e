#pragma once
// The keying measured against the text it was meant to send: the decoded text goes through the
// copy check (same alignment, same report), and the timing of every mark and gap is held against
// the ideal at the trainee's own speed, whose unit is found from the keying itself (the dots,
// dashes and gaps inside signs, weighed 1, 3 and 1).
#include "CopyCheck.h"
#include "CopyReport.h"
#include "SendingDecoder.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TSendingMeasureOptions {
  TCheckOptions Check;
  std::size_t WorstSigns = 5; // how many of the signs furthest from ideal to name
};

// One mark for the chart: its length against the ideal (one unit for a dot, three for a dash).
struct TMarkPoint {
  std::size_t Sign = 0; // in the signs measured
  std::size_t Element = 0;
  bool Dash = false;
  std::int64_t LengthUs = 0;
  std::int64_t IdealUs = 0;
};

// One sign of the strip under the text: where it stands in the decoded line and in time, its
// marks, and whether the copy check found it wrong.
struct TStripSign {
  std::size_t Sign = 0;
  std::string Oem;
  int Col = 1; // in the decoded line
  std::int64_t StartUs = 0, EndUs = 0;
  std::vector<std::pair<std::int64_t, std::int64_t>> Marks; // start and end of each
  bool Wrong = false;
  double Deviation = 0; // see TSignTiming
};

// A sign whose timing is off: the mean of its elements' relative distance from the ideal length
// (marks and the gaps inside it), 0 for perfect keying.
struct TSignTiming {
  std::size_t Sign = 0;
  std::string Oem;
  double Deviation = 0;
};

struct TSendingMeasure {
  TCopyCheckResult Check;
  std::string DecodedLine; // the decoded text as checked
  std::size_t Signs = 0;
  double UnitUs = 0;
  double SpeedCpm = 0;       // at the unit found
  double SpeedSpreadCpm = 0; // standard deviation of the signs' own speeds
  double OverallCpm = 0;     // signs per minute from the first mark to the last, gaps included
  double DotUs = 0, DashUs = 0;
  double DashDotRatio = 0;        // ideal 3
  double MarkWeight = 0;          // dot over dot and following gap, in percent; ideal 50
  double ElementGapUnits = 0;     // ideal 1
  double LetterGapUnits = 0;      // ideal 3
  double WordGapUnits = 0;        // ideal 7
  std::vector<TSignTiming> Worst; // furthest from ideal first
  std::vector<TMarkPoint> Marks;
  std::vector<TStripSign> Strip;
};

// TargetLines: the radiogram meant to be sent (its header line first, as the copy check reads it).
TSendingMeasure MeasureSending(const std::deque<TSentSign>& Signs,
                               const std::vector<std::string>& TargetLines,
                               const TSendingMeasureOptions& Options = {});

struct TSendingReportText {
  const char* Key;
  const char* Utf8Default;
};
// The keying report's texts of the language file's section SendingReport, with built-in defaults.
const std::vector<TSendingReportText>& SendingReportTextDefaults();
// Texts by key in the OEM code page.
using TSendingReportTexts = std::map<std::string, std::string>;
TSendingReportTexts DefaultSendingReportTexts();

// The report as radiogram text lines (OEM): the keying figures and the worst signs, then the copy
// check's own report (CopyTexts) of the decoded text against the target.
std::vector<std::string> SendingReportLines(const TSendingMeasure& Measure,
                                            const TSendingReportTexts& Texts,
                                            const TCopyReportTexts& CopyTexts,
                                            const std::string& TargetName, char DecimalPoint = ',');
