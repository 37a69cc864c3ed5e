#pragma once
// A trainee's rounds in a real database file, for the progress window's tests.
#include "store/StoreSamples.h"
#include "store/StoreTestSupport.h"

#include <utility>
#include <vector>

class TProgressStoreTest : public TStoreFolderTest {
protected:
  void SetUp() override {
    TStoreFolderTest::SetUp();
    Store = Open();
    TTrainee trainee;
    trainee.Name = Ansi("Иванов");
    Trainee = Store->AddTrainee(trainee).Id;
  }
  // A round of one lesson; each sign with the number sent and the number missed.
  TRecordId AddRound(int Lesson, std::int64_t At,
                     const std::vector<std::pair<const char*, std::pair<int, int>>>& Signs,
                     bool Test = false) {
    TAttempt a = SampleAttempt(Trainee, At, "");
    a.Lesson = Lesson;
    for (const auto& [sign, counts] : Signs) {
      TSignResult s;
      s.Sign = OemSign(sign);
      s.Sent = counts.first;
      s.Missed = counts.second;
      s.CopiedRight = counts.first - counts.second;
      a.Signs.push_back(s);
      a.SymbolsSent += s.Sent;
      a.SymbolsMissed += s.Missed;
    }
    a.Accuracy = a.SymbolsSent ? 100.0 * (a.SymbolsSent - a.SymbolsMissed) / a.SymbolsSent : 0;
    if (Test)
      a.Test = TTestOutcome{"90", "", a.Accuracy >= 90};
    return Store->AddAttempt(a);
  }

  std::unique_ptr<TCourseStore> Store;
  TRecordId Trainee = 0;
};
