#pragma once
// Records the store tests and the writer that is killed mid-write both make.
#include "AnsiText.h"
#include "CodePages.h"
#include "StoreRecords.h"

#include <string>

// Interface text (a name, a rule) and radiogram text (an order) from the UTF-8 of the sources.
inline std::string Ansi(const char* Utf8) {
  return AnsiText(Utf8);
}
inline std::string Oem(const char* Utf8) {
  return AnsiToOem(AnsiText(Utf8));
}
inline unsigned char OemSign(const char* Utf8) {
  return static_cast<unsigned char>(Oem(Utf8).at(0));
}

// 2026-03-02 10:00:00 UTC, and a day's seconds.
constexpr std::int64_t SampleMorning = 1772445600;
constexpr std::int64_t Day = 24 * 60 * 60;

// A round of the given signs, each sent Sent times with Wrong of them missed.
inline TAttempt SampleAttempt(TRecordId Trainee, std::int64_t StartedAt, const std::string& Signs,
                              int Sent = 5, int Wrong = 1) {
  TAttempt a;
  a.TraineeId = Trainee;
  a.StartedAt = StartedAt;
  a.Order = Oem("КМУРЕСНАПЗ");
  a.Lesson = 3;
  a.CharSpeed = 60;
  a.OverallSpeed = 40;
  a.Band = {true, 10, true, 50, 8, false, 90, 300, -6};
  for (unsigned char sign : Signs) {
    TSignResult s;
    s.Sign = sign;
    s.Sent = Sent;
    s.CopiedRight = Sent - Wrong;
    s.Missed = Wrong;
    a.Signs.push_back(s);
    a.SymbolsSent += Sent;
    a.SymbolsMissed += Wrong;
  }
  a.Accuracy = a.SymbolsSent ? 100.0 * (a.SymbolsSent - a.SymbolsMissed) / a.SymbolsSent : 0;
  a.DurationMs = 61500;
  return a;
}
