#pragma once
// The course's records: trainees, every round's result and what the progress window reads from
// them. Behind it an embedded database file (SQLite); the same queries are written to run on a
// class's database server. Every operation raises EStoreError; a failed write keeps nothing of
// itself and leaves the store usable.
#include "StoreProblem.h"
#include "StoreRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TCourseStoreData;

struct TStoreOptions {
  // How long a database that another copy of the program is writing is waited for.
  int BusyTimeoutMs = 5000;
};

class TCourseStore {
public:
  // Opens the database file (ANSI path), making it or bringing its schema up to date. A file
  // that cannot be read or is damaged is renamed aside and a new one started: OpenNotice() then
  // tells of it. A file of a newer schema is left untouched and refused.
  static std::unique_ptr<TCourseStore> OpenFile(const std::string& FileName,
                                                const TStoreOptions& Options = {});
  ~TCourseStore();
  TCourseStore(const TCourseStore&) = delete;
  TCourseStore& operator=(const TCourseStore&) = delete;

  const std::string& FileName() const;
  const std::optional<TStoreProblem>& OpenNotice() const;

  // By name.
  std::vector<TTrainee> Trainees();
  TTrainee Trainee(TRecordId Id);
  // Adds a trainee with the given name and course state; gives it with its number.
  TTrainee AddTrainee(const TTrainee& Trainee);
  void RenameTrainee(TRecordId Id, const std::string& Name);
  // Keeps the trainee's order, lesson and speeds.
  void SaveCourseState(const TTrainee& Trainee);

  // Writes the round's result in one transaction; gives its number.
  TRecordId AddAttempt(const TAttempt& Attempt);
  TAttempt Attempt(TRecordId Id);

  // Writes a sending drill's result; gives its number.
  TRecordId AddSendingAttempt(const TSendingAttempt& Attempt);
  // The trainee's sending drills in the order they were written.
  std::vector<TSendingAttempt> SendingAttempts(TRecordId TraineeId);

  // In the order of the rounds.
  std::vector<TAccuracyPoint> AccuracyHistory(TRecordId TraineeId);
  // In the order of the days.
  std::vector<TDayProgress> DailyProgress(TRecordId TraineeId);
  // Each sign the trainee was sent, over its latest Samples sendings; by sign.
  std::vector<TSignErrorRate> SignErrorRates(TRecordId TraineeId, int Samples = 200);
  // The most frequent confusions of all the trainee's rounds, most frequent first.
  std::vector<TConfusion> TopConfusions(TRecordId TraineeId, int Count = 10);

  // The trainee's rounds and per-sign totals as CSV text in UTF-8, a header line first.
  std::string HistoryCsv(TRecordId TraineeId);
  std::string SignCountsCsv(TRecordId TraineeId);

private:
  explicit TCourseStore(std::unique_ptr<TCourseStoreData> Data);
  std::unique_ptr<TCourseStoreData> FData;
};
