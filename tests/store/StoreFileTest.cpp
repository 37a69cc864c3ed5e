// The database file itself: where it lies, its schema's versions, a damaged or a newer file,
// another copy of the program holding it, folders and disks that take no writes, and writes cut
// short by a kill.
#include "SqlConnection.h"
#include "StoreLocation.h"
#include "StoreSamples.h"
#include "StoreSchema.h"
#include "StoreTestSupport.h"

#include "SmallDisk.h"
#include "UnwritableFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <set>
#include <thread>

using ::testing::HasSubstr;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// with Bytes also covers a file that is not there.
QByteArray Bytes(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Without At the file is opened WriteOnly, which cuts it to nothing first; with At it is opened
// ReadWrite, so the bytes around the written stretch stay. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void WriteBytes(const QString& Path, const QByteArray& Content, qint64 At = -1) {
  QFile file(Path);
  ASSERT_TRUE(file.open(At < 0 ? QIODevice::WriteOnly : QIODevice::ReadWrite));
  if (At >= 0)
    file.seek(At);
  ASSERT_EQ(file.write(Content), Content.size());
}

const TSqliteDialect Dialect;

// A connection of the test's own, beside the store's.
std::unique_ptr<TSqlConnection> Connect(const QString& Path, int BusyTimeoutMs = 1000) {
  return std::make_unique<TSqlConnection>(Dialect, Path, BusyTimeoutMs);
}

// SQLite answers with the single row "ok" when it finds nothing wrong and with descriptions of the
// faults otherwise, so the first value is enough to compare. The connection is closed again before
// the caller goes on.
QString IntegrityCheck(const QString& Path) {
  return Connect(Path)->Value("PRAGMA integrity_check").toString();
}

// The records a copy of version 1 holds: a trainee with three rounds over two days.
void FillVersion1(TSqlConnection& Db) {
  // Plain SQL with the columns version 1 had; it has to stay as it is when later versions change
  // the tables. The id is fixed at 1 because the rounds below and the Expect functions refer to
  // the trainee by it.
  Db.Run("INSERT INTO trainee (id, name, course_order, lesson, char_speed, overall_speed)"
         " VALUES (1, ?, ?, 3, 70, 30)",
         {QString("Иванов"), QString("КМУ")});
  struct TRound {
    int Id;
    const char* Day;
    int Lesson, CharSpeed;
    double Accuracy;
  } rounds[] = {
      {1, "2026-03-02", 2, 60, 80}, {2, "2026-03-02", 3, 70, 90}, {3, "2026-03-03", 3, 70, 100}};
  // The rounds start an hour apart, so by started_at all three fall on 2 March. The third carries
  // the next day in local_day, and the two days expected later therefore come from the stored day,
  // not from the start time.
  for (const TRound& r : rounds) {
    Db.Run("INSERT INTO attempt (id, trainee_id, started_at, local_day, course_order, lesson,"
           " char_speed, overall_speed, noise, noise_snr, qsb, qsb_depth, qsb_period, qrm,"
           " qrm_speed, qrm_offset, qrm_level, symbols_sent, symbols_wrong, symbols_missed,"
           " symbols_extra, accuracy, duration_ms, is_test) VALUES (?, 1, ?, ?, 'КМУ', ?, ?, 30,"
           " 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 0, 2, 0, ?, 60000, 0)",
           {r.Id, qlonglong(SampleMorning + (r.Id - 1) * 3600), r.Day, r.Lesson, r.CharSpeed,
            r.Accuracy});
    // Each round has one sign sent 10 times and copied right 8 times, so the three together give
    // 30 sent and 6 wrong, an error rate of 0.2.
    Db.Run("INSERT INTO attempt_sign (attempt_id, trainee_id, sign, sent, copied_right, missed)"
           " VALUES (?, 1, ?, 10, 8, 2)",
           {r.Id, OemSign("К")});
  }
  // Only the first two rounds have a confusion, the same pair both times, and 3 + 2 gives the
  // count of 5 expected after the upgrade.
  Db.Run("INSERT INTO attempt_confusion (attempt_id, sign, taken_for, times) VALUES"
         " (1, ?, ?, 3), (2, ?, ?, 2)",
         {OemSign("К"), OemSign("Н"), OemSign("К"), OemSign("Н")});
}

// Serves versions 1 and 2 alike: the totals worked out from version 1's rounds must equal those
// version 2 had already stored. It also adds a round, so a store can be put through it only once.
void ExpectVersion1Records(TCourseStore& Store) {
  ASSERT_EQ(Store.Trainees().size(), 1u);
  EXPECT_EQ(Store.Trainee(1).Name, Ansi("Иванов"));
  EXPECT_EQ(Store.Trainee(1).Order, Oem("КМУ"));
  EXPECT_EQ(Store.AccuracyHistory(1).size(), 3u);
  const std::vector<TDayProgress> days = Store.DailyProgress(1);
  ASSERT_EQ(days.size(), 2u);
  // The first day has rounds 1 and 2: lesson 3 and speed 70 come from the second of them, and the
  // mean accuracy is (80 + 90) / 2 = 85.
  EXPECT_EQ(days[0].Attempts, 2);
  EXPECT_EQ(days[0].Lesson, 3);
  EXPECT_EQ(days[0].CharSpeed, 70);
  EXPECT_DOUBLE_EQ(days[0].MeanAccuracy, 85);
  const std::vector<TSignErrorRate> rates = Store.SignErrorRates(1);
  ASSERT_EQ(rates.size(), 1u);
  EXPECT_EQ(rates[0].Samples, 30);
  EXPECT_DOUBLE_EQ(rates[0].ErrorRate, 0.2);
  const std::vector<TConfusion> top = Store.TopConfusions(1);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].Count, 5);
  // The totals go on from the records brought over.
  TAttempt next = SampleAttempt(1, SampleMorning + Day, Oem("К"), 10, 10);
  // The ten errors are turned from missed signs into confusions with one other sign. Wrong signs
  // then go from 6 of 30 to 16 of 40, and the confusion count from 5 to 15. The round falls on 3
  // March, which already had one, so that day now has two; this relies on the fixture counting
  // days in UTC.
  next.Signs[0].Missed = 0;
  next.Signs[0].TakenFor = {{OemSign("Н"), 10}};
  Store.AddAttempt(next);
  EXPECT_EQ(Store.DailyProgress(1)[1].Attempts, 2);
  EXPECT_DOUBLE_EQ(Store.SignErrorRates(1)[0].ErrorRate, 16.0 / 40);
  EXPECT_EQ(Store.TopConfusions(1)[0].Count, 15);
}

// A copy of version 2 holds the same, with the running totals it kept beside the rounds.
void FillVersion2(TSqlConnection& Db) {
  // The totals below must be the sums of the rounds FillVersion1 writes, so a change there has to
  // be carried over here: 3 × 10 sent, 3 × 8 right, 3 × 2 missed. The day rows hold a sum of
  // accuracies, 80 + 90 = 170, not a mean.
  FillVersion1(Db);
  Db.Run("INSERT INTO trainee_sign (trainee_id, sign, sent, copied_right, missed)"
         " VALUES (1, ?, 30, 24, 6)",
         {OemSign("К")});
  Db.Run("INSERT INTO trainee_confusion (trainee_id, sign, taken_for, times) VALUES (1, ?, ?, 5)",
         {OemSign("К"), OemSign("Н")});
  Db.Run("INSERT INTO trainee_day (trainee_id, day, attempts, lesson, char_speed, overall_speed,"
         " accuracy_sum) VALUES (1, '2026-03-02', 2, 3, 70, 30, 170),"
         " (1, '2026-03-03', 1, 3, 70, 30, 100)");
}

// Brought up, a store has room for sending drills beside the rounds it kept.
void ExpectSendingDrills(TCourseStore& Store) {
  TTrainee newcomer;
  newcomer.Name = Ansi("Сидоров");
  // A store brought up from version 0 has no trainee yet and gets one here; the filled versions
  // already have the trainee with id 1.
  const TRecordId trainee = Store.Trainees().empty() ? Store.AddTrainee(newcomer).Id : 1;
  EXPECT_TRUE(Store.SendingAttempts(trainee).empty());
  TSendingAttempt drill;
  drill.TraineeId = trainee;
  drill.Decoded = Oem("ПАРИЖ");
  Store.AddSendingAttempt(drill);
  ASSERT_EQ(Store.SendingAttempts(trainee).size(), 1u);
  EXPECT_EQ(Store.SendingAttempts(trainee)[0].Decoded, Oem("ПАРИЖ"));
}

// Fill writes records into a file that has just been given the tables of Version, and may be null
// for none. Expect then looks at the same file through the store, after it has been brought up.
struct TOlderVersion {
  int Version;
  std::function<void(TSqlConnection&)> Fill;
  std::function<void(TCourseStore&)> Expect;
};

// Needs one entry for each version below the latest; EveryOlderVersionIsBroughtUpWithItsRecords
// fails when a new schema version is added without one. Version 0 is a file with no schema step
// applied.
const TOlderVersion OlderVersions[] = {
    {0, nullptr,
     [](TCourseStore& Store) {
       EXPECT_TRUE(Store.Trainees().empty());
       ExpectSendingDrills(Store);
     }},
    {1, FillVersion1,
     [](TCourseStore& Store) {
       ExpectVersion1Records(Store);
       ExpectSendingDrills(Store);
     }},
    {2, FillVersion2,
     [](TCourseStore& Store) {
       ExpectVersion1Records(Store);
       ExpectSendingDrills(Store);
     }},
};

using StoreFileTest = TStoreFolderTest;

TEST_F(StoreFileTest, TheFileFollowsTheSettingsFilesRule) {
  EXPECT_EQ(DatabaseFileName("/opt/build/Tumbel2/", false), "/opt/build/Tumbel2/Tumbel2.sqlite");
  // The variable is set for the one call and put back before anything is checked, so a failed
  // expectation cannot leave later tests with a data folder inside this test's temporary one.
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", Path("data").toUtf8());
  const std::string installed = DatabaseFileName("/usr/lib/tumbel2/", true);
  qputenv("XDG_DATA_HOME", saved);
  EXPECT_EQ(installed, DbFile("data/tumbel2/Tumbel2.sqlite"));
  // No store is opened in this test, so the folder must have been made by the request for the file
  // name itself.
  EXPECT_TRUE(QFileInfo(Path("data/tumbel2")).isDir());
}

TEST_F(StoreFileTest, ANewFileIsMadeAtTheLatestVersionInWriteAheadMode) {
  // The returned store is dropped at once, which closes it. Write-ahead mode is kept in the
  // database file, so a fresh connection still sees it.
  Open();
  auto db = Connect(Path("Tumbel2.sqlite"));
  EXPECT_EQ(db->SchemaVersion(), LatestSchemaVersion());
  EXPECT_EQ(db->Value("PRAGMA journal_mode").toString(), "wal");
}

// Every older version is brought up to the latest with its records, whether from a file made
// by that version or an empty one.
TEST_F(StoreFileTest, EveryOlderVersionIsBroughtUpWithItsRecords) {
  std::set<int> covered;
  for (const TOlderVersion& older : OlderVersions) {
    SCOPED_TRACE("from version " + std::to_string(older.Version));
    covered.insert(older.Version);
    const QString name = QString("v%1.sqlite").arg(older.Version);
    {
      // The block closes this connection and its transaction before the store opens the file; a
      // write lock still held would make the upgrade wait and fail.
      auto db = Connect(Path(name));
      TWriteTransaction transaction(*db);
      if (older.Version > 0)
        ApplySchemaSteps(*db, 0, older.Version);
      if (older.Fill)
        older.Fill(*db);
      transaction.Commit();
      ASSERT_EQ(db->SchemaVersion(), older.Version);
    }
    auto store = Open(name);
    // No notice means the old file was upgraded in place rather than put aside and replaced by an
    // empty one.
    EXPECT_FALSE(store->OpenNotice().has_value());
    older.Expect(*store);
    store.reset();
    EXPECT_EQ(Connect(Path(name))->SchemaVersion(), LatestSchemaVersion());
    EXPECT_EQ(IntegrityCheck(Path(name)), "ok");
  }
  for (int version = 0; version < LatestSchemaVersion(); ++version)
    EXPECT_EQ(covered.count(version), 1u) << "no older file of version " << version;
}

TEST_F(StoreFileTest, ANewerVersionIsRefusedAndLeftAsItIs) {
  const QString path = Path("Tumbel2.sqlite");
  {
    auto store = Open();
    TTrainee trainee;
    trainee.Name = "A";
    store->AddTrainee(trainee);
  }
  {
    // Left by the newer program without a log, so that turning one on would show in the file.
    auto newer = Connect(path);
    // The journal mode is recorded in the file's header. A store that switched to write-ahead mode
    // before looking at the version would change those bytes, and the comparison with the earlier
    // content would catch it.
    newer->Run("PRAGMA journal_mode=DELETE");
    newer->SetSchemaVersion(LatestSchemaVersion() + 1);
  }
  // Read after the block above has closed both connections, so no later write of theirs can
  // account for a difference.
  const QByteArray before = Bytes(path);
  const TStoreProblem problem = ProblemOf([&] { Open(); });
  EXPECT_EQ(problem.Kind, TStoreProblemKind::TooNew);
  EXPECT_EQ(problem.Version, LatestSchemaVersion() + 1);
  EXPECT_EQ(problem.KnownVersion, LatestSchemaVersion());
  EXPECT_THAT(TStoreTexts().Message(problem), HasSubstr(DbFile()));
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(QDir(FDir.path()).entryList({"*.corrupt*"}, QDir::Files), QStringList());
}

// A file that cannot be read or is no database any more is renamed, with its log, and a new one
// started; the user is told both names.
TEST_F(StoreFileTest, ADamagedOrUnreadableFileIsPutAsideAndANewOneStarted) {
  // The store is closed when the lambda returns, and SQLite then moves the log into the main file.
  // The damage done next thus falls on a complete database, not on one whose records still lie in
  // the log.
  const auto validFile = [&](const QString& Path) {
    auto store = TCourseStore::OpenFile(QStringToAnsi(Path));
    TTrainee trainee;
    trainee.Name = "A";
    store->AddTrainee(trainee);
  };
  struct TCase {
    const char* What;
    std::function<void(const QString&)> Damage;
    bool Unreadable = false;
  } cases[] = {
      {"no database",
       [](const QString& Path) {
         WriteBytes(Path, QByteArray("Это не база данных\n").repeated(300));
         // A log beside the damaged file has to move with it, or it would be left next to the new
         // database under the name that one's own log takes.
         WriteBytes(Path + "-wal", "old log");
       }},
      {"header overwritten",
       [&](const QString& Path) {
         validFile(Path);
         // The first 16 bytes are the signature by which SQLite knows its files; the rest of the
         // database stays intact.
         WriteBytes(Path, QByteArray(16, 'x'), 0);
       }},
      {"schema page overwritten",
       [&](const QString& Path) {
         validFile(Path);
         // The file header takes 100 bytes and is left valid, so the file still passes for a
         // database. The damage lies in the schema table that follows and shows only when the
         // schema is read.
         WriteBytes(Path, QByteArray(3000, '\xFF'), 100);
       }},
      {"unreadable", [&](const QString& Path) { validFile(Path); }, true},
  };
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const QString path = Path(QString("case%1.sqlite").arg(++n));
    c.Damage(path);
    // Taken before the file is locked, as Bytes would give an empty array for an unreadable one.
    const QByteArray damaged = Bytes(path);
    const qint64 size = QFileInfo(path).size();
    std::unique_ptr<TCourseStore> store;
    {
      // The lock lasts only while the store is opened; the store is declared outside the block so
      // that it outlives it.
      std::unique_ptr<TUnwritablePath> locked;
      if (c.Unreadable) {
        locked = std::make_unique<TUnwritablePath>(path, 0, 0644);
        // An account with full rights can read a file whatever its mode. The store would then open
        // it normally and the case would prove nothing.
        ASSERT_FALSE(QFile(path).open(QIODevice::ReadOnly)) << "the file is still readable";
      }
      store = TCourseStore::OpenFile(QStringToAnsi(path));
    }
    ASSERT_TRUE(store->OpenNotice().has_value());
    const TStoreProblem& notice = *store->OpenNotice();
    const QString aside = path + ".corrupt-" + today;
    EXPECT_EQ(notice.Kind, TStoreProblemKind::PutAside);
    EXPECT_EQ(notice.File, QStringToAnsi(path));
    EXPECT_EQ(notice.Aside, QStringToAnsi(aside));
    const std::string message = TStoreTexts().Message(notice);
    // The name put aside begins with the original path, so the path alone would be found inside
    // it. The space after it makes sure the original name also stands by itself.
    EXPECT_THAT(message, HasSubstr(QStringToAnsi(path) + " "));
    EXPECT_THAT(message, HasSubstr(QStringToAnsi(aside)));
    // The size comes from the file system and needs no right to read the file, so it is checked in
    // the unreadable case too, where the content is not compared.
    EXPECT_EQ(QFileInfo(aside).size(), size);
    if (!c.Unreadable) {
      EXPECT_EQ(Bytes(aside), damaged);
    }
    EXPECT_TRUE(store->Trainees().empty());
    TTrainee trainee;
    trainee.Name = "B";
    store->AddTrainee(trainee);
    EXPECT_EQ(store->Trainees().size(), 1u);
  }
  // The suffix goes before "-wal", so the log keeps the name SQLite expects for the log of the
  // renamed database.
  EXPECT_EQ(Bytes(Path("case1.sqlite.corrupt-" + today + "-wal")), "old log")
      << QDir(FDir.path()).entryList().join(" ").toStdString();
  EXPECT_NE(Bytes(Path("case1.sqlite-wal")).left(7), "old log");

  // Put aside again the same day: the first copy stays.
  WriteBytes(Path("case1.sqlite"), "again");
  auto store = TCourseStore::OpenFile(DbFile("case1.sqlite"));
  ASSERT_TRUE(store->OpenNotice().has_value());
  // The day's plain name is taken by the copy from the loop, so the second one gets "-2". The size
  // check below shows that the first copy still has its 300 repeated lines and not the five bytes
  // of "again".
  EXPECT_EQ(store->OpenNotice()->Aside, DbFile("case1.sqlite.corrupt-" + today + "-2"));
  EXPECT_EQ(Bytes(Path("case1.sqlite.corrupt-" + today + "-2")), "again");
  EXPECT_EQ(QFileInfo(Path("case1.sqlite.corrupt-" + today)).size(),
            QByteArray("Это не база данных\n").repeated(300).size());
}

TEST_F(StoreFileTest, TwoCopiesOfTheProgramShareTheFile) {
  auto first = Open();
  auto second = Open();
  TTrainee trainee;
  trainee.Name = "A";
  trainee = first->AddTrainee(trainee);
  ASSERT_EQ(second->Trainees().size(), 1u);
  // Each store writes one round on the same day. A count of 2 shows that the second write added to
  // the day's total the first store's or its own earlier round left in the file, not to a figure
  // kept in memory.
  second->AddAttempt(SampleAttempt(trainee.Id, SampleMorning, "AB"));
  first->AddAttempt(SampleAttempt(trainee.Id, SampleMorning + 1, "AB"));
  EXPECT_EQ(first->AccuracyHistory(trainee.Id).size(), 2u);
  EXPECT_EQ(second->AccuracyHistory(trainee.Id).size(), 2u);
  EXPECT_EQ(second->DailyProgress(trainee.Id).at(0).Attempts, 2);
}

// A database another copy is writing is waited for as long as the timeout, then reported busy;
// what that copy writes is kept, and nothing is put aside.
TEST_F(StoreFileTest, AHeldDatabaseIsReportedBusyAndNeverOverwritten) {
  TStoreOptions impatient;
  // Each refused write waits out the whole timeout, so a short one keeps the test quick.
  impatient.BusyTimeoutMs = 100;
  auto store = Open("Tumbel2.sqlite", impatient);
  TTrainee trainee;
  trainee.Name = "A";
  trainee = store->AddTrainee(trainee);

  auto holder = Connect(Path("Tumbel2.sqlite"));
  {
    TWriteTransaction held(*holder);
    holder->Run("INSERT INTO trainee (name, course_order, lesson, char_speed, overall_speed)"
                " VALUES ('Holder', '', 1, 60, 30)");
    // Two different kinds of write are tried while the lock is held, and both must report the same
    // problem.
    for (const auto& work : std::vector<std::function<void()>>{
             [&] { store->AddAttempt(SampleAttempt(trainee.Id, SampleMorning, "A")); },
             [&] { store->RenameTrainee(trainee.Id, "B"); }}) {
      const TStoreProblem problem = ProblemOf(work);
      EXPECT_EQ(problem.Kind, TStoreProblemKind::NotStored);
      EXPECT_EQ(problem.Reason, TStoreReason::Busy);
    }
    // A copy that starts meanwhile reads what was committed before.
    EXPECT_EQ(Open("Tumbel2.sqlite", impatient)->Trainees().size(), 1u);
    // A file another copy is starting is not taken for a damaged one.
    auto starter = Connect(Path("new.sqlite"));
    // The new file has no tables yet but is locked for writing, so the store can neither find a
    // schema nor make one. It must report this as busy rather than take the file for a broken one.
    TWriteTransaction starting(*starter);
    const TStoreProblem problem = ProblemOf([&] { Open("new.sqlite", impatient); });
    EXPECT_EQ(problem.Kind, TStoreProblemKind::CannotOpen);
    EXPECT_EQ(problem.Reason, TStoreReason::Busy);
    held.Commit();
  }
  // The two are "A" and the holder's own, committed just above. The refused round left nothing
  // behind, and the same store can write it once the lock is gone.
  EXPECT_EQ(store->Trainees().size(), 2u);
  EXPECT_TRUE(store->AccuracyHistory(trainee.Id).empty());
  store->AddAttempt(SampleAttempt(trainee.Id, SampleMorning, "A"));
  EXPECT_EQ(store->AccuracyHistory(trainee.Id).size(), 1u);
  EXPECT_EQ(QDir(FDir.path()).entryList({"*.corrupt*"}, QDir::Files), QStringList());
}

TEST_F(StoreFileTest, AWriteWaitsForAnotherCopyToFinish) {
  auto store = Open();
  TTrainee trainee;
  trainee.Name = "A";
  trainee = store->AddTrainee(trainee);
  // Holds the main thread back until the other one has its write lock; otherwise the store could
  // write first and never have to wait.
  std::promise<void> locked;
  std::thread other([&] {
    auto holder = Connect(Path("Tumbel2.sqlite"));
    TWriteTransaction held(*holder);
    holder->Run("INSERT INTO trainee (name, course_order, lesson, char_speed, overall_speed)"
                " VALUES ('Holder', '', 1, 60, 30)");
    locked.set_value();
    // Another copy's write that takes a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    held.Commit();
  });
  locked.get_future().wait();
  // The exception is caught here because one that left the test while the thread was still
  // joinable would end the whole program through std::terminate.
  EXPECT_NO_THROW(store->AddAttempt(SampleAttempt(trainee.Id, SampleMorning, "A")));
  other.join();
  EXPECT_EQ(store->Trainees().size(), 2u);
  EXPECT_EQ(store->AccuracyHistory(trainee.Id).size(), 1u);
}

TEST_F(StoreFileTest, AFolderThatTakesNoFilesIsReported) {
  ASSERT_TRUE(QDir(FDir.path()).mkdir("locked"));
  const TUnwritableFolder locked(Path("locked"));
  // Checked first, because where the folder still took files the store would open and the test
  // would fail for the wrong reason.
  ASSERT_TRUE(locked.Active());
  const TStoreProblem problem = ProblemOf([&] { Open("locked/Tumbel2.sqlite"); });
  EXPECT_EQ(problem.Kind, TStoreProblemKind::CannotOpen);
  EXPECT_EQ(problem.Reason, TStoreReason::ReadOnly);
  const std::string message = TStoreTexts().Message(problem);
  EXPECT_THAT(message, HasSubstr(DbFile("locked/Tumbel2.sqlite") + " "));
  EXPECT_THAT(message, HasSubstr(TStoreTexts().Text("ReasonReadOnly")));
  EXPECT_FALSE(QFileInfo::exists(Path("locked/Tumbel2.sqlite")));
}

TEST_F(StoreFileTest, AWriteToAReadOnlyFileIsReportedAndTheRecordsStayReadable) {
  TRecordId id = 0;
  {
    auto store = Open();
    TTrainee trainee;
    trainee.Name = "A";
    id = store->AddTrainee(trainee).Id;
    store->AddAttempt(SampleAttempt(id, SampleMorning, "A"));
  }
  // The first store is closed by now, so the records are in the file before it is locked. Only the
  // file is locked, not its folder: opening must still succeed, and the problem comes with the
  // write.
  const TUnwritableFile locked(Path("Tumbel2.sqlite"));
  ASSERT_TRUE(locked.Active());
  auto store = Open();
  const TStoreProblem problem =
      ProblemOf([&] { store->AddAttempt(SampleAttempt(id, SampleMorning, "A")); });
  EXPECT_EQ(problem.Kind, TStoreProblemKind::NotStored);
  EXPECT_EQ(problem.Reason, TStoreReason::ReadOnly);
  EXPECT_EQ(store->AccuracyHistory(id).size(), 1u);
}

TEST_F(StoreFileTest, AWriteToAFullDiskIsReportedAndKeepsEveryEarlierRound) {
  ASSERT_TRUE(QDir(FDir.path()).mkdir("disk"));
  // Declared before the store so that it is destroyed after it: the disk must not go while the
  // database on it is open. Where mounting is not possible the test is skipped, not failed.
  TSmallDisk disk(Path("disk"), "size=1m");
  if (!disk.Mounted())
    GTEST_SKIP() << "cannot mount a small file system here: " << disk.Reason();
  auto store = Open("disk/Tumbel2.sqlite");
  TTrainee trainee;
  trainee.Name = "A";
  trainee = store->AddTrainee(trainee);
  const std::string signs = Oem("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЫЬЭЮЯ");
  // One round is stored while there is room, so that there is an earlier record for the failed
  // write to leave untouched.
  store->AddAttempt(SampleAttempt(trainee.Id, SampleMorning, signs));
  ASSERT_TRUE(disk.Fill());

  const TStoreProblem problem =
      ProblemOf([&] { store->AddAttempt(SampleAttempt(trainee.Id, SampleMorning + 1, signs)); });
  EXPECT_EQ(problem.Kind, TStoreProblemKind::NotStored);
  EXPECT_EQ(problem.Reason, TStoreReason::DiskFull);
  EXPECT_THAT(TStoreTexts().Message(problem), HasSubstr(TStoreTexts().Text("ReasonDiskFull")));
  EXPECT_EQ(store->AccuracyHistory(trainee.Id).size(), 1u);
  // The day's total still counts one round, so the failed write was undone as a whole, totals
  // included.
  EXPECT_EQ(store->DailyProgress(trainee.Id).at(0).Attempts, 1);

  // Once there is room again the same store goes on.
  ASSERT_TRUE(QFile::remove(Path("disk/filler")));
  store->AddAttempt(SampleAttempt(trainee.Id, SampleMorning + 2, signs));
  EXPECT_EQ(store->AccuracyHistory(trainee.Id).size(), 2u);
  store.reset();
  EXPECT_EQ(IntegrityCheck(Path("disk/Tumbel2.sqlite")), "ok");
}

// A writer killed at random moments, fifty times: the file stays whole and holds every round the
// writer had seen committed, each with all its rows, and the running totals agree with the rounds.
TEST_F(StoreFileTest, KillsDuringWritesKeepEveryCommittedRound) {
  const QString path = Path("Tumbel2.sqlite");
  std::random_device seeder;
  // The trace prints the seed with any failure, so the same rounds and delays can be drawn again.
  // The moment of the kill within a write still depends on the machine.
  const unsigned seed = seeder();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<TRecordId> committed;
  // All the runs use the same file, so each writer after the first has to open what the last kill
  // left behind.
  for (int kill = 0; kill < 50; ++kill) {
    QProcess writer;
    writer.start(STORE_KILL_WRITER, {path});
    ASSERT_TRUE(writer.waitForStarted());
    // Some rounds written, then the kill falls somewhere in the next ones.
    const int rounds = std::uniform_int_distribution<int>(1, 4)(random);
    int seen = 0;
    // New output is waited for only when no whole line is left in the buffer, as the inner loop
    // stops early only once enough rounds are seen.
    while (seen < rounds) {
      ASSERT_TRUE(writer.waitForReadyRead(30000)) << writer.readAllStandardError().toStdString();
      while (writer.canReadLine() && seen < rounds) {
        committed.push_back(writer.readLine().trimmed().toLongLong());
        ++seen;
      }
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished());
    // The writer returns 1 on a store error and otherwise never ends, so a crash exit shows that
    // it was the kill that stopped it.
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
    // Lines already in the pipe were printed after their commit.
    for (const QByteArray& line : writer.readAllStandardOutput().split('\n'))
      if (!line.isEmpty())
        committed.push_back(line.toLongLong());
  }

  ASSERT_EQ(IntegrityCheck(path), "ok");
  auto store = Open();
  EXPECT_FALSE(store->OpenNotice().has_value());
  for (TRecordId id : committed) {
    const TAttempt attempt = store->Attempt(id);
    // The writer's rounds have 31 letters and 10 digits, 41 signs, each with exactly one
    // confusion.
    ASSERT_EQ(attempt.Signs.size(), 41u) << id;
    EXPECT_EQ(attempt.Signs.back().TakenFor.size(), 1u) << id;
  }
  auto db = Connect(path);
  const qlonglong rounds = db->Value("SELECT COUNT(*) FROM attempt").toLongLong();
  // There may be more rounds than numbers: a kill can fall after a commit but before its number is
  // printed. The reverse would be a lost round.
  EXPECT_GE(rounds, static_cast<qlonglong>(committed.size()));
  EXPECT_EQ(db->Value("SELECT SUM(attempts) FROM trainee_day").toLongLong(), rounds);
  // Whole rounds only: with 41 sign rows and 41 confusions in each, 100 rounds must give 4100 of
  // both. A round stored in part, or totals saved apart from their round, would break one of these
  // equalities.
  EXPECT_EQ(db->Value("SELECT COUNT(*) FROM attempt_sign").toLongLong(), rounds * 41);
  EXPECT_EQ(db->Value("SELECT SUM(sent) FROM trainee_sign").toLongLong(),
            db->Value("SELECT SUM(sent) FROM attempt_sign").toLongLong());
  EXPECT_EQ(db->Value("SELECT SUM(times) FROM trainee_confusion").toLongLong(), rounds * 41);
}

} // namespace
