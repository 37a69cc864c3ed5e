// Writes rounds into the database named on its command line without end, and after each one is
// committed prints its number on a line of its own: the test kills it at a random moment and then
// looks for every round it was told of.
#include "CourseStore.h"
#include "StoreSamples.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2)
    return 2;
  try {
    auto store = TCourseStore::OpenFile(argv[1]);
    std::vector<TTrainee> trainees = store->Trainees();
    if (trainees.empty()) {
      TTrainee trainee;
      trainee.Name = Ansi("Курсант");
      trainees.push_back(store->AddTrainee(trainee));
    }
    // Many signs and confusions, so that a round is a transaction of many rows for the kill to
    // fall into.
    const std::string signs = Oem("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЫЬЭЮЯ0123456789");
    for (std::int64_t n = 0;; ++n) {
      TAttempt attempt = SampleAttempt(trainees.front().Id, SampleMorning + n * 600, signs, 7, 2);
      for (TSignResult& s : attempt.Signs) {
        s.Missed = 1;
        s.TakenFor[signs[(s.Sign + n) % signs.size()]] = 1;
      }
      std::printf("%lld\n", static_cast<long long>(store->AddAttempt(attempt)));
      std::fflush(stdout);
    }
  } catch (const EStoreError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
