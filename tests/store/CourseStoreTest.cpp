// The course's records through the store, against a real database file: trainees, rounds, what
// the progress window reads, the exports and the messages.
#include "StoreSamples.h"
#include "StoreTestSupport.h"

#include "IniFile.h"

#include <QString>
#include <gmock/gmock.h>

#include <algorithm>

using ::testing::HasSubstr;

namespace {

// The store is held by pointer so that a test can open the file again midway and read what reached
// it. In Store = Open() the new store is opened before the old one is destroyed, so for a moment
// both are open.
class CourseStoreTest : public TStoreFolderTest {
protected:
  void SetUp() override {
    TStoreFolderTest::SetUp();
    Store = Open();
  }
  // Takes the name in UTF-8 and gives back the trainee as AddTrainee returned it, with the Id that
  // later calls need.
  TTrainee Add(const char* Utf8Name) {
    TTrainee trainee;
    trainee.Name = Ansi(Utf8Name);
    return Store->AddTrainee(trainee);
  }

  std::unique_ptr<TCourseStore> Store;
};

TEST_F(CourseStoreTest, TraineesAreListedByNameAndKeepTheirOwnCourseState) {
  // Added in the reverse of the order expected from Trainees, so that a list in the order of
  // adding would fail.
  TTrainee petrov = Add("Петров");
  TTrainee ivanov = Add("Иванов");
  ivanov.Order = Oem("КМУРЕС");
  ivanov.Lesson = 4;
  ivanov.CharSpeed = 80;
  ivanov.OverallSpeed = 50;
  Store->SaveCourseState(ivanov);

  Store = Open(); // what was written is on disk
  const std::vector<TTrainee> trainees = Store->Trainees();
  ASSERT_EQ(trainees.size(), 2u);
  EXPECT_EQ(trainees[0].Name, Ansi("Иванов"));
  EXPECT_EQ(trainees[0].Order, Oem("КМУРЕС"));
  EXPECT_EQ(trainees[0].Lesson, 4);
  EXPECT_EQ(trainees[0].CharSpeed, 80);
  EXPECT_EQ(trainees[0].OverallSpeed, 50);
  EXPECT_EQ(trainees[1].Id, petrov.Id);
  // Petrov's course state was not saved: lesson 1 and an empty order are what a new trainee starts
  // with, and nothing of Ivanov's state may show up here.
  EXPECT_EQ(trainees[1].Lesson, 1);
  EXPECT_EQ(trainees[1].Order, "");

  Store->RenameTrainee(petrov.Id, Ansi("Петров П."));
  EXPECT_EQ(Store->Trainee(petrov.Id).Name, Ansi("Петров П."));
  EXPECT_EQ(Store->Trainee(ivanov.Id).Lesson, 4);
}

// Typed names and orders go into the database as values, never as SQL text.
TEST_F(CourseStoreTest, TypedNamesAndOrdersAreStoredAsTheyAre) {
  // Quotes that would end an SQL string, a comment mark, blanks at both ends, a %file% placeholder
  // and the forms of SQL parameters. The names must come back unchanged, blanks included.
  const char* names[] = {"Robert'); DROP TABLE trainee;--", "O'Brien \"Док\"", " %file% ",
                         "a\\b ? ?1 :name $1"};
  std::vector<TRecordId> ids;
  for (const char* name : names)
    ids.push_back(Add(name).Id);
  TTrainee trainee = Store->Trainee(ids[0]);
  trainee.Order = Oem("Ё'; DELETE FROM attempt; --\"?");
  Store->SaveCourseState(trainee);
  Store->AddAttempt(SampleAttempt(ids[0], SampleMorning, "A"));

  Store = Open();
  // Had the DROP TABLE in the first name been run, no trainee could be read here.
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_EQ(Store->Trainee(ids[i]).Name, Ansi(names[i]));
  EXPECT_EQ(Store->Trainee(ids[0]).Order, trainee.Order);
  EXPECT_EQ(Store->AccuracyHistory(ids[0]).size(), 1u);
}

TEST_F(CourseStoreTest, NamesThatCannotBeTakenAreRefused) {
  const TTrainee ivanov = Add("Иванов");
  const TTrainee petrov = Add("Петров");
  // The steps are just stored here and run later in the loop, in this order. They share the same
  // two trainees, which works because a refused step must change nothing.
  struct TCase {
    const char* What;
    std::function<void()> Work;
    TStoreProblemKind Kind;
  } cases[] = {
      {"empty", [&] { Add(""); }, TStoreProblemKind::NameEmpty},
      {"blank", [&] { Add("  \t"); }, TStoreProblemKind::NameEmpty},
      {"taken", [&] { Add("Иванов"); }, TStoreProblemKind::NameTaken},
      {"renamed to taken", [&] { Store->RenameTrainee(petrov.Id, Ansi("Иванов")); },
       TStoreProblemKind::NameTaken},
      {"renamed blank", [&] { Store->RenameTrainee(petrov.Id, " "); },
       TStoreProblemKind::NameEmpty},
      {"renamed unknown", [&] { Store->RenameTrainee(petrov.Id + 100, "X"); },
       TStoreProblemKind::NoSuchTrainee},
      {"round of unknown", [&] { Store->AddAttempt(SampleAttempt(petrov.Id + 100, 0, "A")); },
       TStoreProblemKind::NoSuchTrainee},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ProblemOf(c.Work).Kind, c.Kind) << c.What;
  // A trainee may keep its own name.
  Store->RenameTrainee(ivanov.Id, Ansi("Иванов"));
  // Still the two from the start: a refused name leaves no row behind.
  EXPECT_EQ(Store->Trainees().size(), 2u);
  EXPECT_TRUE(Store->AccuracyHistory(petrov.Id).empty());
}

TEST_F(CourseStoreTest, ARoundIsReadBackWhole) {
  const TTrainee trainee = Add("Иванов");
  TAttempt sent = SampleAttempt(trainee.Id, SampleMorning, Oem("КМ5"), 6, 2);
  // SampleAttempt puts a sign's 2 errors down as missed. Here they are split without changing the
  // sum: К is missed once and taken for Н once, while 5 below is taken wrong both times.
  sent.Signs[0].Missed = 1;
  sent.Signs[0].TakenFor = {{OemSign("Н"), 1}};
  sent.Signs[2].Missed = 0;
  sent.Signs[2].TakenFor = {{OemSign("4"), 1}, {OemSign("Н"), 1}};
  sent.SymbolsExtra = 3;
  sent.SymbolsWrong = 4;
  sent.Accuracy = 66.67;
  sent.Test = TTestOutcome{Ansi("не менее 90% за 3 раунда"), Ansi("88,5%; 91%; 93%"), true};
  // A round without a test: its Test must come back without a value, not as a failed outcome.
  TAttempt plain = SampleAttempt(trainee.Id, SampleMorning + 60, "A");

  const TRecordId id = Store->AddAttempt(sent);
  const TRecordId plainId = Store->AddAttempt(plain);
  EXPECT_NE(id, plainId);
  Store = Open();
  const TAttempt got = Store->Attempt(id);
  EXPECT_EQ(got.Id, id);
  EXPECT_EQ(got.TraineeId, trainee.Id);
  EXPECT_EQ(got.StartedAt, sent.StartedAt);
  EXPECT_EQ(got.Order, sent.Order);
  EXPECT_EQ(got.Lesson, sent.Lesson);
  EXPECT_EQ(got.CharSpeed, sent.CharSpeed);
  EXPECT_EQ(got.OverallSpeed, sent.OverallSpeed);
  const TBandConditions &b = got.Band, &e = sent.Band;
  EXPECT_EQ(std::tie(b.Noise, b.NoiseSnr, b.Qsb, b.QsbDepth, b.QsbPeriod, b.Qrm, b.QrmSpeed,
                     b.QrmOffset, b.QrmLevel),
            std::tie(e.Noise, e.NoiseSnr, e.Qsb, e.QsbDepth, e.QsbPeriod, e.Qrm, e.QrmSpeed,
                     e.QrmOffset, e.QrmLevel));
  EXPECT_EQ(std::tie(got.SymbolsSent, got.SymbolsWrong, got.SymbolsMissed, got.SymbolsExtra),
            std::tie(sent.SymbolsSent, sent.SymbolsWrong, sent.SymbolsMissed, sent.SymbolsExtra));
  EXPECT_DOUBLE_EQ(got.Accuracy, 66.67);
  EXPECT_EQ(got.DurationMs, sent.DurationMs);
  ASSERT_TRUE(got.Test.has_value());
  EXPECT_EQ(got.Test->Rule, sent.Test->Rule);
  EXPECT_EQ(got.Test->Figures, sent.Test->Figures);
  EXPECT_TRUE(got.Test->Passed);
  ASSERT_EQ(got.Signs.size(), 3u);
  // The store gives the signs by their code, not in the order they were put in: К, М, 5 come back
  // as 5, К, М, since digits lie below the Cyrillic letters. The expected list is sorted the same
  // way.
  std::vector<TSignResult> expected = sent.Signs;
  std::sort(expected.begin(), expected.end(),
            [](const TSignResult& l, const TSignResult& r) { return l.Sign < r.Sign; });
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got.Signs[i].Sign, expected[i].Sign);
    EXPECT_EQ(got.Signs[i].Sent, expected[i].Sent);
    EXPECT_EQ(got.Signs[i].CopiedRight, expected[i].CopiedRight);
    EXPECT_EQ(got.Signs[i].Missed, expected[i].Missed);
    EXPECT_EQ(got.Signs[i].TakenFor, expected[i].TakenFor);
  }
  EXPECT_FALSE(Store->Attempt(plainId).Test.has_value());
  // plainId was the last one given, so the next number names no round. That is told as a problem,
  // not as an empty round.
  EXPECT_EQ(ProblemOf([&] { Store->Attempt(plainId + 1); }).Kind, TStoreProblemKind::NotRead);
}

// Texts with quotes and the like go in as values, never as part of the statement.
TEST_F(CourseStoreTest, SendingDrillsAreReadBackWholeByTrainee) {
  const TTrainee ivanov = Add("Иванов");
  const TTrainee petrov = Add("Петров");
  TSendingAttempt first;
  first.TraineeId = ivanov.Id;
  first.StartedAt = SampleMorning;
  first.TargetName = Ansi("урок 3'); DROP TABLE trainee; --");
  first.Decoded = Oem("ПАРИЖ ВО*НА \"КОНЕЦ\"");
  first.Input = Ansi("ключ: пробел");
  first.SymbolsSent = 15;
  // The counts differ from one another, so that two columns changed over would show.
  first.SymbolsWrong = 1;
  first.SymbolsMissed = 2;
  first.SymbolsExtra = 3;
  first.Accuracy = 80;
  // These fractions are sums of powers of two, such as 6.25 = 4 + 2 + 1/4, so a double holds them
  // exactly and the tie below can compare without a tolerance.
  first.SpeedCpm = 92.5;
  first.SpeedSpreadCpm = 6.25;
  first.OverallCpm = 71.5;
  first.DashDotRatio = 2.75;
  first.MarkWeight = 48.5;
  first.ElementGapUnits = 1.125;
  first.LetterGapUnits = 4.25;
  first.WordGapUnits = 8.5;
  first.DurationMs = 61500;
  TSendingAttempt second = first;
  // Ten minutes later than the first and added after Petrov's drill, so the list has to pick out
  // Ivanov's two and keep the older one in front.
  second.StartedAt += 600;
  second.Decoded = Oem("ПАРИЖ");
  TSendingAttempt other = first;
  other.TraineeId = petrov.Id;

  const TRecordId firstId = Store->AddSendingAttempt(first);
  const TRecordId otherId = Store->AddSendingAttempt(other);
  const TRecordId secondId = Store->AddSendingAttempt(second);
  Store = Open();
  const std::vector<TSendingAttempt> got = Store->SendingAttempts(ivanov.Id);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Id, firstId);
  EXPECT_EQ(got[1].Id, secondId);
  EXPECT_EQ(Store->SendingAttempts(petrov.Id).at(0).Id, otherId);
  const TSendingAttempt& g = got[0];
  EXPECT_EQ(g.TraineeId, ivanov.Id);
  EXPECT_EQ(g.StartedAt, first.StartedAt);
  EXPECT_EQ(g.TargetName, first.TargetName);
  EXPECT_EQ(g.Decoded, first.Decoded);
  EXPECT_EQ(g.Input, first.Input);
  EXPECT_EQ(std::tie(g.SymbolsSent, g.SymbolsWrong, g.SymbolsMissed, g.SymbolsExtra, g.DurationMs),
            std::tie(first.SymbolsSent, first.SymbolsWrong, first.SymbolsMissed, first.SymbolsExtra,
                     first.DurationMs));
  EXPECT_EQ(std::tie(g.Accuracy, g.SpeedCpm, g.SpeedSpreadCpm, g.OverallCpm, g.DashDotRatio,
                     g.MarkWeight, g.ElementGapUnits, g.LetterGapUnits, g.WordGapUnits),
            std::tie(first.Accuracy, first.SpeedCpm, first.SpeedSpreadCpm, first.OverallCpm,
                     first.DashDotRatio, first.MarkWeight, first.ElementGapUnits,
                     first.LetterGapUnits, first.WordGapUnits));
  EXPECT_EQ(got[1].Decoded, Oem("ПАРИЖ"));
  // The target's name held a DROP TABLE; the trainees are still there.
  EXPECT_EQ(Store->Trainees().size(), 2u);

  TSendingAttempt unknown = first;
  unknown.TraineeId = petrov.Id + 100;
  EXPECT_EQ(ProblemOf([&] { Store->AddSendingAttempt(unknown); }).Kind,
            TStoreProblemKind::NoSuchTrainee);
  EXPECT_EQ(Store->SendingAttempts(ivanov.Id).size(), 2u);
}

TEST_F(CourseStoreTest, AccuracyAndDaysFollowTheRoundsOfOneTrainee) {
  const TTrainee ivanov = Add("Иванов");
  const TTrainee petrov = Add("Петров");
  struct TRound {
    std::int64_t At;
    int Lesson, CharSpeed;
    double Accuracy;
  } rounds[] = {{SampleMorning, 2, 60, 80},
                {SampleMorning + 3600, 3, 50, 90},
                {SampleMorning + Day, 3, 70, 95}};
  for (const TRound& r : rounds) {
    TAttempt a = SampleAttempt(ivanov.Id, r.At, "A");
    a.Lesson = r.Lesson;
    a.CharSpeed = r.CharSpeed;
    a.Accuracy = r.Accuracy;
    Store->AddAttempt(a);
  }
  TAttempt test = SampleAttempt(petrov.Id, SampleMorning, "B");
  // A failed outcome still makes the round a test: the point is marked for having an outcome, not
  // for passing.
  test.Test = TTestOutcome{"rule", "", false};
  Store->AddAttempt(test);

  const std::vector<TAccuracyPoint> points = Store->AccuracyHistory(ivanov.Id);
  ASSERT_EQ(points.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(points[i].StartedAt, rounds[i].At);
    EXPECT_DOUBLE_EQ(points[i].Accuracy, rounds[i].Accuracy);
    EXPECT_EQ(points[i].Lesson, rounds[i].Lesson);
    EXPECT_FALSE(points[i].Test);
  }
  EXPECT_TRUE(Store->AccuracyHistory(petrov.Id).at(0).Test);

  const std::vector<TDayProgress> days = Store->DailyProgress(ivanov.Id);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(days[0].Day, "2026-03-02");
  EXPECT_EQ(days[0].Attempts, 2);
  // Lesson and CharSpeed are each the day's highest: 3 from the second round and 60 from the
  // first, where the day's last round would give 50. The accuracy is the mean, (80 + 90) / 2 = 85.
  EXPECT_EQ(days[0].Lesson, 3);
  EXPECT_EQ(days[0].CharSpeed, 60);
  EXPECT_DOUBLE_EQ(days[0].MeanAccuracy, 85);
  EXPECT_EQ(days[1].Day, "2026-03-03");
  EXPECT_EQ(days[1].Attempts, 1);
  EXPECT_EQ(days[1].CharSpeed, 70);
  EXPECT_EQ(Store->DailyProgress(petrov.Id).size(), 1u);
}

// A sign's rate counts its latest sendings only, the oldest round of them in part.
TEST_F(CourseStoreTest, ErrorRatesCountEachSignsLatestSamples) {
  const TTrainee trainee = Add("Иванов");
  const TTrainee other = Add("Петров");
  const unsigned char a = OemSign("А"), b = OemSign("Б");
  struct TRound {
    unsigned char Sign;
    int Sent, Wrong;
  } rounds[] = {{a, 300, 300}, {a, 150, 75}, {b, 10, 1}, {a, 100, 0}};
  // The rounds share one start time, so the latest are those added last.
  for (const TRound& r : rounds)
    Store->AddAttempt(
        SampleAttempt(trainee.Id, SampleMorning, std::string(1, r.Sign), r.Sent, r.Wrong));
  // Added last and all wrong: if it were counted for the first trainee, these 200 would fill the
  // whole sample and bring the rate of А to 1.
  Store->AddAttempt(SampleAttempt(other.Id, SampleMorning, std::string(1, a), 200, 200));

  const std::vector<TSignErrorRate> rates = Store->SignErrorRates(trainee.Id);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(rates[0].Sign, a);
  // 200 sendings are the limit when none is given, so the oldest round of 300, all wrong, is not
  // reached.
  EXPECT_EQ(rates[0].Samples, 200);
  // The newest 100 all right, then 100 of the 150 with half of them wrong.
  EXPECT_DOUBLE_EQ(rates[0].ErrorRate, 0.25);
  EXPECT_EQ(rates[1].Sign, b);
  EXPECT_EQ(rates[1].Samples, 10);
  EXPECT_DOUBLE_EQ(rates[1].ErrorRate, 0.1);
  // A limit above what there is takes in everything: 100 + 150 + 300 = 550 sendings with 0 + 75 +
  // 300 = 375 wrong.
  EXPECT_DOUBLE_EQ(Store->SignErrorRates(trainee.Id, 700).at(0).ErrorRate, 375.0 / 550);
}

TEST_F(CourseStoreTest, TheTenMostFrequentConfusionsOverAllRounds) {
  const TTrainee trainee = Add("Иванов");
  const TTrainee other = Add("Петров");
  const std::string signs = Oem("АБВГДЕЖЗИЙКЛ");
  // Sign i is taken for the next one i + 1 times in one round and i + 2 in the other: 2i + 3.
  for (int round = 0; round < 2; ++round) {
    TAttempt a = SampleAttempt(trainee.Id, SampleMorning + round, signs, 30, 0);
    // Twelve signs give eleven pairs, as the last one has no next. Their sums run from 3 to 23
    // with no two alike, so the order is settled and a list of ten leaves out just the first pair,
    // А taken for Б.
    for (size_t i = 0; i + 1 < signs.size(); ++i)
      a.Signs[i].TakenFor[static_cast<unsigned char>(signs[i + 1])] =
          static_cast<int>(i) + 1 + round;
    Store->AddAttempt(a);
  }
  TAttempt foreign = SampleAttempt(other.Id, SampleMorning, signs.substr(0, 1), 30, 0);
  // The same pair as the one left out. Counted in, it would come to 1003 and head the list.
  foreign.Signs[0].TakenFor[static_cast<unsigned char>(signs[1])] = 1000;
  Store->AddAttempt(foreign);

  const std::vector<TConfusion> top = Store->TopConfusions(trainee.Id);
  ASSERT_EQ(top.size(), 10u);
  for (size_t k = 0; k < top.size(); ++k) {
    // k = 0 gives i = 10, К taken for Л 23 times; k = 9 gives i = 1, Б taken for В 5 times.
    const size_t i = signs.size() - 2 - k; // the most frequent first
    EXPECT_EQ(top[k].Sign, static_cast<unsigned char>(signs[i])) << k;
    EXPECT_EQ(top[k].TakenFor, static_cast<unsigned char>(signs[i + 1])) << k;
    EXPECT_EQ(top[k].Count, static_cast<int>(2 * i + 3)) << k;
  }
}

TEST_F(CourseStoreTest, ExportsAreUtf8CsvWithFieldsQuotedWhereNeeded) {
  TTrainee trainee = Add("Иванов, \"Ваня\"");
  TAttempt a = SampleAttempt(trainee.Id, SampleMorning + 5, Oem("АБ"), 10, 2);
  // The two errors of Б move from missed to taken for В, so that the two rows of the sign counts
  // differ in where their errors stand.
  a.Signs[1].Missed = 0;
  a.Signs[1].TakenFor = {{OemSign("В"), 2}};
  a.Accuracy = 80;
  a.Test = TTestOutcome{Ansi("Зачёт"), Ansi("80%"), false};
  Store->AddAttempt(a);

  // fromStdString reads UTF-8, so Cyrillic left in a one-byte code page would not match below.
  const QStringList history = QString::fromStdString(Store->HistoryCsv(trainee.Id)).split("\r\n");
  ASSERT_EQ(history.size(), 3); // header, one round, the last line's end
  EXPECT_TRUE(history[0].startsWith("date,time,trainee,order,lesson,"));
  // The name holds a comma and quotes, so the field is quoted and its own quotes are doubled. The
  // 5 seconds added to the start show in the time, and the 0 at the end is the test not passed.
  EXPECT_EQ(history[1], "2026-03-02,10:00:05,\"Иванов, \"\"Ваня\"\"\",КМУРЕСНАПЗ,3,60,40,"
                        "1,10,1,50,8,0,90,300,-6,20,0,4,0,80.00,61.5,1,Зачёт,80%,0");
  EXPECT_EQ(history[2], "");

  EXPECT_EQ(QString::fromStdString(Store->SignCountsCsv(trainee.Id)),
            "sign,sent,copied_right,missed,taken_wrong,taken_for\r\n"
            "А,10,8,2,0,\r\n"
            "Б,10,8,0,2,В:2\r\n");
}

TEST(StoreTexts, MessagesNameTheFilesAndTheReason) {
  TStoreProblem problem;
  problem.Kind = TStoreProblemKind::PutAside;
  problem.File = Ansi("/дом/Tumbel2.sqlite");
  problem.Aside = Ansi("/дом/Tumbel2.sqlite.corrupt-2026-03-02");
  // New texts are the built-in Russian ones until Read takes those of a language file.
  TStoreTexts texts;
  EXPECT_EQ(texts.Message(problem),
            Ansi("Файл базы данных /дом/Tumbel2.sqlite не читается или повреждён. Он "
                 "переименован в /дом/Tumbel2.sqlite.corrupt-2026-03-02, начата новая база "
                 "данных."));

  problem.Kind = TStoreProblemKind::NotStored;
  // If the placeholders were filled one after another over the whole text, the %reason% brought in
  // by the file name could be replaced as well.
  problem.File = "/a/%reason%.sqlite"; // a placeholder in a value stays as it is
  problem.Reason = TStoreReason::DiskFull;
  texts.Read(TUMBEL_SOURCE_DIR "/resources/Eng.lng");
  EXPECT_EQ(texts.Message(problem),
            "Not stored in the database /a/%reason%.sqlite: the disk is full.");
  // For Other the message gives Detail as the reason, in place of a text from the language file.
  problem.Reason = TStoreReason::Other;
  problem.Detail = "disk I/O error";
  EXPECT_THAT(texts.Message(problem), HasSubstr(": disk I/O error."));
}

// Each text of the section has its key in both shipped language files.
TEST(StoreTexts, ShippedLanguageFilesHoldEveryText) {
  const TStoreTexts builtIn;
  for (const char* file : {"Rus.lng", "Eng.lng"}) {
    const TIniFile language(std::string(TUMBEL_SOURCE_DIR "/resources/") + file);
    // The keys are listed by hand, so a text added to the section is covered once its key is added
    // here too.
    for (const char* key :
         {"CannotOpen", "NotStored", "NotRead", "PutAside", "TooNew", "NameEmpty", "NameTaken",
          "NoSuchTrainee", "ReasonReadOnly", "ReasonDiskFull", "ReasonBusy", "ReasonCorrupt"}) {
      // ReadString with an empty default cannot tell a missing key from an empty text, so the key
      // is asked for by itself. The Russian text must also equal the built-in one; for English it
      // is enough that the key is there.
      EXPECT_TRUE(language.ValueExists("Store", key)) << file << " " << key;
      if (std::string(file) == "Rus.lng") {
        EXPECT_EQ(language.ReadString("Store", key, ""), builtIn.Text(key)) << key;
      }
    }
  }
}

} // namespace
