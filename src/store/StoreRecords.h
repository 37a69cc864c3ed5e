#pragma once
// What the course keeps: trainees with their place in the course, and the result of every round.
// Texts are the program's bytes: names, rules and figures in the ANSI code page (Windows-1251),
// orders and signs as radiogram text (code page 866).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using TRecordId = std::int64_t;

struct TTrainee {
  TRecordId Id = 0;
  std::string Name;
  // The signs in the order they are learnt, and how far the trainee has come.
  std::string Order;
  int Lesson = 1;
  int CharSpeed = 60;    // characters per minute
  int OverallSpeed = 30; // characters per minute
};

struct TBandConditions {
  bool Noise = false;
  int NoiseSnr = 0; // dB
  bool Qsb = false;
  int QsbDepth = 0;  // per cent
  int QsbPeriod = 0; // seconds
  bool Qrm = false;
  int QrmSpeed = 0;  // characters per minute
  int QrmOffset = 0; // Hz
  int QrmLevel = 0;  // dB against the signal
};

// How one sign of a round was copied: taken for another sign (TakenFor) or missed, the rest right.
struct TSignResult {
  unsigned char Sign = 0;
  int Sent = 0;
  int CopiedRight = 0;
  int Missed = 0;
  std::map<unsigned char, int> TakenFor;
};

// A round that was a test: the rule it was judged by, the figures the judgement rests on, and
// whether it was passed.
struct TTestOutcome {
  std::string Rule;
  std::string Figures;
  bool Passed = false;
};

struct TAttempt {
  TRecordId Id = 0;
  TRecordId TraineeId = 0;
  std::int64_t StartedAt = 0; // seconds since 1970-01-01 UTC
  std::string Order;
  int Lesson = 1;
  int CharSpeed = 0;
  int OverallSpeed = 0;
  TBandConditions Band;
  int SymbolsSent = 0;
  int SymbolsWrong = 0;
  int SymbolsMissed = 0;
  int SymbolsExtra = 0;
  double Accuracy = 0; // per cent
  int DurationMs = 0;
  std::vector<TSignResult> Signs; // by sign
  std::optional<TTestOutcome> Test;
};

// What the progress window draws.
struct TAccuracyPoint {
  TRecordId AttemptId = 0;
  std::int64_t StartedAt = 0;
  double Accuracy = 0;
  bool Test = false;
  int Lesson = 1;
};

// One calendar day (local time) of a trainee's rounds.
struct TDayProgress {
  std::string Day; // YYYY-MM-DD
  int Attempts = 0;
  int Lesson = 0;       // the highest of the day
  int CharSpeed = 0;    // the highest of the day
  int OverallSpeed = 0; // the highest of the day
  double MeanAccuracy = 0;
};

// The share of a sign's latest samples (each sending of it) not copied right.
struct TSignErrorRate {
  unsigned char Sign = 0;
  int Samples = 0;
  double ErrorRate = 0; // 0 to 1
};

// A sending drill: what was meant and what the keying read as, the copy check's figures for it
// and the keying measured.
struct TSendingAttempt {
  TRecordId Id = 0;
  TRecordId TraineeId = 0;
  std::int64_t StartedAt = 0; // seconds since 1970-01-01 UTC
  std::string TargetName;     // the radiogram or lesson meant to be sent (ANSI)
  std::string Decoded;        // the text the keying read as (radiogram text)
  std::string Input;          // the key it was sent on, as the window names it (ANSI)
  int SymbolsSent = 0;
  int SymbolsWrong = 0;
  int SymbolsMissed = 0;
  int SymbolsExtra = 0;
  double Accuracy = 0; // per cent
  double SpeedCpm = 0;
  double SpeedSpreadCpm = 0;
  double OverallCpm = 0;
  double DashDotRatio = 0;
  double MarkWeight = 0; // per cent
  double ElementGapUnits = 0;
  double LetterGapUnits = 0;
  double WordGapUnits = 0;
  int DurationMs = 0;
};

struct TConfusion {
  unsigned char Sign = 0;
  unsigned char TakenFor = 0;
  int Count = 0;
};
