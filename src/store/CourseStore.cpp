/*
 * Keeps trainees, their copying rounds and their sending attempts in an SQLite file and reads them
 * back as records, progress figures and CSV text. OpenFile must succeed first: it opens the file,
 * sets a damaged one aside and brings the schema up to date. After that the store's methods work
 * on one shared connection through Reading or Writing, which turn SQL failures into EStoreError.
 * Adding a round also updates running totals per sign, per confusion and per day, so several
 * progress queries read those totals, not the rounds. Text crosses between the program's ANSI or
 * OEM bytes and the database's Unicode on the way.
 */
#include "CourseStore.h"

#include "CodePages.h"
#include "SqlConnection.h"
#include "StoreSchema.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {

// A single dialect object made on first use. It lives until the program ends, so the reference
// TCourseStoreData keeps to it stays good.
const TSqliteDialect& Sqlite() {
  static const TSqliteDialect dialect;
  return dialect;
}

QString FromAnsi(const std::string& Text) {
  return AnsiToQString(Text);
}
std::string ToAnsi(const QVariant& Value) {
  return QStringToAnsi(Value.toString());
}

// Radiogram text is kept as the characters it shows, so that the database reads right to any
// other program.
QString FromOem(const std::string& Text) {
  // The loop below goes over unsigned char, so that bytes from 128 up reach the table as 128 to
  // 255 and not as negative numbers. ToOem is the way back.
  QString result;
  result.reserve(static_cast<int>(Text.size()));
  for (unsigned char ch : Text)
    result += QChar(OemCharToUnicode(ch));
  return result;
}
std::string ToOem(const QVariant& Value) {
  std::string result;
  for (QChar ch : Value.toString())
    result += static_cast<char>(UnicodeToOemChar(ch.unicode()));
  return result;
}
// A sign is stored as the number of its OEM character; this gives the character itself for the
// CSV.
QString SignText(int Sign) {
  return QChar(OemCharToUnicode(static_cast<unsigned char>(Sign)));
}

// The calendar day by the computer's local time, as year-month-day text. In that form the order of
// the text is also the order of the days, which DailyProgress relies on when it sorts by day.
QString LocalDay(std::int64_t SecondsSinceEpoch) {
  return QDateTime::fromSecsSinceEpoch(SecondsSinceEpoch).date().toString(Qt::ISODate);
}

// An empty name counts as blank too, since all_of is true for an empty range. Only spaces and tabs
// are looked for.
bool Blank(const std::string& Name) {
  return std::all_of(Name.begin(), Name.end(), [](char ch) { return ch == ' ' || ch == '\t'; });
}

// A file's damaged copy goes beside it under a name of its own, with the journal files that
// belong to it: a new database must not take up the old one's log.
std::string PutAside(const std::string& File) {
  const QString path = AnsiToQString(File);
  const QString stem = path + ".corrupt-" + QDate::currentDate().toString(Qt::ISODate);
  // The first damaged copy of a day gets the plain stem. If that name is there already, the loop
  // tries the stem with -2, then -3, until one is free, so an earlier copy is not overwritten.
  QString aside = stem;
  for (int n = 2; QFileInfo::exists(aside); ++n)
    aside = stem + "-" + QString::number(n);
  // An empty result tells Open that the file is still in its place. The journal files are moved
  // only after the main file has been, so that a failed rename leaves the set together.
  if (!QFile::rename(path, aside))
    return std::string();
  for (const char* suffix : {"-wal", "-shm", "-journal"})
    if (QFileInfo::exists(path + suffix))
      QFile::rename(path + suffix, aside + suffix);
  return QStringToAnsi(aside);
}

// Whether the file begins as every SQLite database does (an empty file is a new one). Looked at
// before the database library opens it: on a file that is no database it would drop the log
// beside it when closing.
bool LooksLikeDatabase(const QString& Path) {
  // A file that cannot be opened for reading gives false here, the same answer as one with a
  // foreign header.
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly))
    return false;
  const QByteArray header = file.read(16);
  // The length 16 takes in the zero byte that ends the literal: the header is 15 characters and
  // that zero. A file shorter than 16 bytes but not empty fails the comparison.
  return header.isEmpty() || header == QByteArray("SQLite format 3", 16);
}

// The database open and read; none when the file is no database, is damaged or cannot be read.
std::unique_ptr<TSqlConnection> OpenReadable(const std::string& File, const TStoreOptions& Options,
                                             int& Version) {
  const QString path = AnsiToQString(File);
  // A missing file skips the header check and goes on to the connection, which is how a new
  // database comes about.
  if (QFileInfo::exists(path) && !LooksLikeDatabase(path))
    return nullptr;
  try {
    // The connection belongs to the try block, so on a failure it is destroyed before null is
    // returned. Open renames the file only after that, when this connection no longer holds it.
    auto connection = std::make_unique<TSqlConnection>(Sqlite(), path, Options.BusyTimeoutMs);
    // The probe makes damage show up now, while the file can still be put aside, and not in the
    // middle of later work. Version is set only once the probe has passed.
    connection->Value(Sqlite().ReadableProbe());
    Version = connection->SchemaVersion();
    return connection;
  } catch (const ESqlFailure& failure) {
    // Only damage gives null, because null makes Open move the file away. Another failure, such as
    // a lock held too long, says nothing against the file's contents and is passed on to OpenFile.
    if (Sqlite().Reason(failure.Error) == TStoreReason::Corrupt)
      return nullptr;
    throw;
  }
}

// A field holding a comma, a quote or a line break is put in quotes with its own quotes doubled:
// 5" dish becomes "5"" dish". Other fields, empty ones included, go out unchanged.
QString CsvField(const QString& Text) {
  if (!Text.contains(QChar(',')) && !Text.contains(QChar('"')) && !Text.contains(QChar('\n')) &&
      !Text.contains(QChar('\r')))
    return Text;
  return QChar('"') + QString(Text).replace("\"", "\"\"") + QChar('"');
}

void AddCsvLine(QString& Csv, const QStringList& Fields) {
  QStringList quoted;
  for (const QString& field : Fields)
    quoted << CsvField(field);
  Csv += quoted.join(QChar(',')) + "\r\n";
}

} // namespace

// The state behind TCourseStore: the file name, the notice from opening and the connection, with
// the helpers that build errors. Each problem starts from Problem, so each one names the file.
class TCourseStoreData {
public:
  std::string File;
  // Set only when a damaged file was put aside and opening went on with a new one; empty after an
  // ordinary opening.
  std::optional<TStoreProblem> Notice;
  // The embedded file's; a server's database gets its own when it comes.
  const TSqlDialect& Dialect = Sqlite();
  std::unique_ptr<TSqlConnection> Connection;

  TStoreProblem Problem(TStoreProblemKind Kind) const {
    TStoreProblem problem;
    problem.Kind = Kind;
    problem.File = File;
    return problem;
  }
  EStoreError Error(TStoreProblemKind Kind) const { return EStoreError(Problem(Kind)); }
  // The dialect sorts the driver's error into a reason the program knows, while the driver's own
  // text is kept as the detail, in ANSI.
  EStoreError Failure(TStoreProblemKind Kind, const ESqlFailure& Failure) const {
    TStoreProblem problem = Problem(Kind);
    problem.Reason = Dialect.Reason(Failure.Error);
    problem.Detail = QStringToAnsi(Failure.Error.text());
    return EStoreError(problem);
  }
  EStoreError TooNew(int Version) const {
    TStoreProblem problem = Problem(TStoreProblemKind::TooNew);
    problem.Version = Version;
    problem.KnownVersion = LatestSchemaVersion();
    return EStoreError(problem);
  }
  EStoreError NameProblem(TStoreProblemKind Kind, const std::string& Name) const {
    TStoreProblem problem = Problem(Kind);
    problem.Name = Name;
    return EStoreError(problem);
  }

  // Runs the work on the connection and gives back its result by value. Only ESqlFailure is
  // translated here. The caller gets NotRead from this one and NotStored from Writing, so a query
  // belongs in the wrapper that matches what it does.
  template <class TWork> auto Reading(TWork Work) {
    try {
      return Work(*Connection);
    } catch (const ESqlFailure& failure) {
      throw Failure(TStoreProblemKind::NotRead, failure);
    }
  }
  // No transaction is started here: the work opens its own TWriteTransaction and must call Commit
  // last. An exception on the way leaves the work before Commit is reached.
  template <class TWork> auto Writing(TWork Work) {
    try {
      return Work(*Connection);
    } catch (const ESqlFailure& failure) {
      throw Failure(TStoreProblemKind::NotStored, failure);
    }
  }

  void Open(const TStoreOptions& Options);
  void CheckName(TSqlConnection& Db, const std::string& Name, TRecordId Except) const;
  void CheckTrainee(TSqlConnection& Db, TRecordId Id) const;
};

// Opens the file in a fixed order: read it, put it aside if damaged, refuse a newer schema, set up
// the session, then upgrade. The version is 0 until OpenReadable fills it in.
void TCourseStoreData::Open(const TStoreOptions& Options) {
  int version = 0;
  Connection = OpenReadable(File, Options, version);
  if (!Connection) {
    TStoreProblem notice = Problem(TStoreProblemKind::PutAside);
    notice.Aside = PutAside(File);
    // With the damaged file still in place a second try would meet the same damage, so the notice
    // is turned into a CannotOpen error.
    if (notice.Aside.empty()) {
      notice.Kind = TStoreProblemKind::CannotOpen;
      notice.Reason = TStoreReason::Corrupt;
      throw EStoreError(notice);
    }
    Notice = notice;
    // The damaged file has been moved, so this second try starts a new database under the same
    // name. It is made only once: another null ends in an error and not in a loop of files put
    // aside.
    Connection = OpenReadable(File, Options, version);
    if (!Connection) {
      TStoreProblem problem = Problem(TStoreProblemKind::CannotOpen);
      problem.Reason = TStoreReason::Corrupt;
      throw EStoreError(problem);
    }
  }
  // Before anything is written: a newer program's file stays as that program left it.
  if (version > LatestSchemaVersion())
    throw TooNew(version);
  // The session's settings belong to the connection and not to the schema, so they are run at each
  // opening, before the return for a schema that is already current.
  for (const QString& statement : Connection->Dialect().SessionSetup())
    Connection->Run(statement);
  if (version == LatestSchemaVersion())
    return;
  // The version is read again inside the transaction because the first reading may be out of date.
  // Say two copies both read 1 when 2 is the latest: the copy that comes second now reads 2 and
  // applies no steps, where repeating them would change the tables twice.
  TWriteTransaction transaction(*Connection);
  // Another copy of the program may have brought the schema up meanwhile.
  version = Connection->SchemaVersion();
  if (version > LatestSchemaVersion())
    throw TooNew(version);
  if (version < LatestSchemaVersion())
    ApplySchemaSteps(*Connection, version, LatestSchemaVersion());
  transaction.Commit();
}

// Must run inside the transaction that then writes the name, so that the check and the write
// belong together. Except is the row left out of the search: renaming a trainee to the name
// already held passes, and AddTrainee gives 0 because it has no row yet.
void TCourseStoreData::CheckName(TSqlConnection& Db, const std::string& Name,
                                 TRecordId Except) const {
  if (Blank(Name))
    throw NameProblem(TStoreProblemKind::NameEmpty, Name);
  if (Db.Value("SELECT COUNT(*) FROM trainee WHERE name = ? AND id <> ?",
               {FromAnsi(Name), QVariant::fromValue<qlonglong>(Except)})
          .toInt() > 0)
    throw NameProblem(TStoreProblemKind::NameTaken, Name);
}

// An UPDATE that matches no row is no error in SQL, so without this check saving for a deleted or
// unknown trainee would seem to succeed.
void TCourseStoreData::CheckTrainee(TSqlConnection& Db, TRecordId Id) const {
  if (Db.Value("SELECT COUNT(*) FROM trainee WHERE id = ?", {QVariant::fromValue<qlonglong>(Id)})
          .toInt() == 0)
    throw Error(TStoreProblemKind::NoSuchTrainee);
}

namespace {

// Binds a record id as a 64-bit integer. Methods with a parameter that is also called Id hide this
// function and have to call it as ::Id.
QVariant Id(TRecordId Value) {
  return QVariant::fromValue<qlonglong>(Value);
}

// Reads by position, so the numbers here must follow the order of TraineeColumns; a column added
// to one has to be added to the other.
TTrainee TraineeFrom(const QSqlQuery& Row) {
  TTrainee trainee;
  trainee.Id = Row.value(0).toLongLong();
  trainee.Name = ToAnsi(Row.value(1));
  trainee.Order = ToOem(Row.value(2));
  trainee.Lesson = Row.value(3).toInt();
  trainee.CharSpeed = Row.value(4).toInt();
  trainee.OverallSpeed = Row.value(5).toInt();
  return trainee;
}

const char* const TraineeColumns = "id, name, course_order, lesson, char_speed, overall_speed";

} // namespace

std::unique_ptr<TCourseStore> TCourseStore::OpenFile(const std::string& FileName,
                                                     const TStoreOptions& Options) {
  auto data = std::make_unique<TCourseStoreData>();
  // Set before Open, which takes the path from it and names it in the errors it throws.
  data->File = FileName;
  try {
    data->Open(Options);
  } catch (const ESqlFailure& failure) {
    // Covers the SQL failures of the whole opening, the schema steps included, so they reach the
    // caller as CannotOpen.
    throw data->Failure(TStoreProblemKind::CannotOpen, failure);
  }
  return std::unique_ptr<TCourseStore>(new TCourseStore(std::move(data)));
}

TCourseStore::TCourseStore(std::unique_ptr<TCourseStoreData> Data) : FData(std::move(Data)) {}

// Defaulted here, where TCourseStoreData is a complete type, as its unique_ptr needs to delete it.
TCourseStore::~TCourseStore() = default;

const std::string& TCourseStore::FileName() const {
  return FData->File;
}

// Holds a value when the store opened only after a damaged file was put aside; the notice's Aside
// tells where that file is now.
const std::optional<TStoreProblem>& TCourseStore::OpenNotice() const {
  return FData->Notice;
}

std::vector<TTrainee> TCourseStore::Trainees() {
  return FData->Reading([](TSqlConnection& Db) {
    std::vector<TTrainee> trainees;
    QSqlQuery rows = Db.Run(QString("SELECT %1 FROM trainee ORDER BY name").arg(TraineeColumns));
    while (rows.next())
      trainees.push_back(TraineeFrom(rows));
    return trainees;
  });
}

TTrainee TCourseStore::Trainee(TRecordId Id) {
  return FData->Reading([&](TSqlConnection& Db) {
    QSqlQuery rows =
        Db.Run(QString("SELECT %1 FROM trainee WHERE id = ?").arg(TraineeColumns), {::Id(Id)});
    if (!rows.next())
      throw FData->Error(TStoreProblemKind::NoSuchTrainee);
    return TraineeFrom(rows);
  });
}

// The Id in the record passed in is ignored. The returned copy carries the id the database gave,
// read by RETURNING from the same statement that inserted the row.
TTrainee TCourseStore::AddTrainee(const TTrainee& Trainee) {
  return FData->Writing([&](TSqlConnection& Db) {
    TWriteTransaction transaction(Db);
    FData->CheckName(Db, Trainee.Name, 0);
    TTrainee added = Trainee;
    added.Id = Db.Value("INSERT INTO trainee (name, course_order, lesson, char_speed, "
                        "overall_speed) VALUES (?, ?, ?, ?, ?) RETURNING id",
                        {FromAnsi(Trainee.Name), FromOem(Trainee.Order), Trainee.Lesson,
                         Trainee.CharSpeed, Trainee.OverallSpeed})
                   .toLongLong();
    transaction.Commit();
    return added;
  });
}

// The trainee is checked before the name, so an unknown id is reported as such even when the name
// is blank or taken as well.
void TCourseStore::RenameTrainee(TRecordId Id, const std::string& Name) {
  FData->Writing([&](TSqlConnection& Db) {
    TWriteTransaction transaction(Db);
    FData->CheckTrainee(Db, Id);
    FData->CheckName(Db, Name, Id);
    Db.Run("UPDATE trainee SET name = ? WHERE id = ?", {FromAnsi(Name), ::Id(Id)});
    transaction.Commit();
  });
}

// Writes the course order, lesson and speeds only. The name in the record is not stored, so a
// changed name has to go through RenameTrainee.
void TCourseStore::SaveCourseState(const TTrainee& Trainee) {
  FData->Writing([&](TSqlConnection& Db) {
    TWriteTransaction transaction(Db);
    FData->CheckTrainee(Db, Trainee.Id);
    Db.Run("UPDATE trainee SET course_order = ?, lesson = ?, char_speed = ?, overall_speed = ? "
           "WHERE id = ?",
           {FromOem(Trainee.Order), Trainee.Lesson, Trainee.CharSpeed, Trainee.OverallSpeed,
            ::Id(Trainee.Id)});
    transaction.Commit();
  });
}

// Stores the round, its signs and confusions, and adds them to the trainee's totals, in one
// transaction. The totals are not worked out again from the rounds when read, so a round kept
// without its share in them would leave the figures wrong for good.
TRecordId TCourseStore::AddAttempt(const TAttempt& A) {
  return FData->Writing([&](TSqlConnection& Db) {
    TWriteTransaction transaction(Db);
    FData->CheckTrainee(Db, A.TraineeId);
    const TBandConditions& b = A.Band;
    const QString day = LocalDay(A.StartedAt);
    // Values are bound by position and must keep the order of the column list. A round that is no
    // test stores NULL in the three test columns, since an empty QVariant binds as NULL; that
    // keeps "not a test" apart from "failed", which is 0.
    const TRecordId id =
        Db.Value("INSERT INTO attempt (trainee_id, started_at, local_day, course_order, lesson,"
                 " char_speed, overall_speed, noise, noise_snr, qsb, qsb_depth, qsb_period, qrm,"
                 " qrm_speed, qrm_offset, qrm_level, symbols_sent, symbols_wrong, symbols_missed,"
                 " symbols_extra, accuracy, duration_ms, is_test, test_rule, test_figures,"
                 " test_passed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                 " ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                 {Id(A.TraineeId),
                  QVariant::fromValue<qlonglong>(A.StartedAt),
                  day,
                  FromOem(A.Order),
                  A.Lesson,
                  A.CharSpeed,
                  A.OverallSpeed,
                  int(b.Noise),
                  b.NoiseSnr,
                  int(b.Qsb),
                  b.QsbDepth,
                  b.QsbPeriod,
                  int(b.Qrm),
                  b.QrmSpeed,
                  b.QrmOffset,
                  b.QrmLevel,
                  A.SymbolsSent,
                  A.SymbolsWrong,
                  A.SymbolsMissed,
                  A.SymbolsExtra,
                  A.Accuracy,
                  A.DurationMs,
                  int(A.Test.has_value()),
                  A.Test ? QVariant(FromAnsi(A.Test->Rule)) : QVariant(),
                  A.Test ? QVariant(FromAnsi(A.Test->Figures)) : QVariant(),
                  A.Test ? QVariant(int(A.Test->Passed)) : QVariant()})
            .toLongLong();

    // The trainee's id is repeated in each sign row, which lets SignErrorRates find a trainee's
    // signs without joining the rounds. The statements are prepared once and run again for each
    // sign.
    QSqlQuery sign = Db.Prepare("INSERT INTO attempt_sign (attempt_id, trainee_id, sign, sent,"
                                " copied_right, missed) VALUES (?, ?, ?, ?, ?, ?)");
    // The first round with a sign inserts its total and later ones add to it: a row at 40 sent and
    // 36 right, given a round of 5 sent and 4 right, becomes 45 and 40. The name "excluded" stands
    // for the row that was to be inserted.
    QSqlQuery signTotal =
        Db.Prepare("INSERT INTO trainee_sign (trainee_id, sign, sent, copied_right, missed)"
                   " VALUES (?, ?, ?, ?, ?) ON CONFLICT (trainee_id, sign) DO UPDATE SET"
                   " sent = trainee_sign.sent + excluded.sent,"
                   " copied_right = trainee_sign.copied_right + excluded.copied_right,"
                   " missed = trainee_sign.missed + excluded.missed");
    QSqlQuery confusion = Db.Prepare("INSERT INTO attempt_confusion (attempt_id, sign, taken_for,"
                                     " times) VALUES (?, ?, ?, ?)");
    QSqlQuery confusionTotal = Db.Prepare(
        "INSERT INTO trainee_confusion (trainee_id, sign, taken_for, times) VALUES (?, ?, ?, ?)"
        " ON CONFLICT (trainee_id, sign, taken_for) DO UPDATE SET"
        " times = trainee_confusion.times + excluded.times");
    for (const TSignResult& s : A.Signs) {
      Db.Run(sign, {Id(id), Id(A.TraineeId), s.Sign, s.Sent, s.CopiedRight, s.Missed});
      Db.Run(signTotal, {Id(A.TraineeId), s.Sign, s.Sent, s.CopiedRight, s.Missed});
      for (const auto& [takenFor, times] : s.TakenFor) {
        Db.Run(confusion, {Id(id), s.Sign, takenFor, times});
        Db.Run(confusionTotal, {Id(A.TraineeId), s.Sign, takenFor, times});
      }
    }
    // Releases the four statements, so that none of them is still active when the transaction
    // commits.
    for (QSqlQuery* query : {&sign, &signTotal, &confusion, &confusionTotal})
      query->finish();

    // One row per trainee and day. The lesson and the two speeds keep the day's highest, each by
    // itself, so they may come from different rounds. Accuracy is kept as a sum because a mean
    // could not be added to: rounds of 90 and 80 give 2 attempts and 170, which DailyProgress
    // turns into 85.
    Db.Run("INSERT INTO trainee_day (trainee_id, day, attempts, lesson, char_speed,"
           " overall_speed, accuracy_sum) VALUES (?, ?, 1, ?, ?, ?, ?)"
           " ON CONFLICT (trainee_id, day) DO UPDATE SET"
           " attempts = trainee_day.attempts + 1,"
           " lesson = CASE WHEN excluded.lesson > trainee_day.lesson"
           " THEN excluded.lesson ELSE trainee_day.lesson END,"
           " char_speed = CASE WHEN excluded.char_speed > trainee_day.char_speed"
           " THEN excluded.char_speed ELSE trainee_day.char_speed END,"
           " overall_speed = CASE WHEN excluded.overall_speed > trainee_day.overall_speed"
           " THEN excluded.overall_speed ELSE trainee_day.overall_speed END,"
           " accuracy_sum = trainee_day.accuracy_sum + excluded.accuracy_sum",
           {Id(A.TraineeId), day, A.Lesson, A.CharSpeed, A.OverallSpeed, A.Accuracy});
    transaction.Commit();
    return id;
  });
}

// Puts a round together from three tables: its own row, then the signs, then the confusions, which
// need the signs in place to be attached to.
TAttempt TCourseStore::Attempt(TRecordId Id) {
  return FData->Reading([&](TSqlConnection& Db) {
    TAttempt a;
    {
      QSqlQuery row = Db.Run(
          "SELECT id, trainee_id, started_at, course_order, lesson, char_speed, overall_speed,"
          " noise, noise_snr, qsb, qsb_depth, qsb_period, qrm, qrm_speed, qrm_offset, qrm_level,"
          " symbols_sent, symbols_wrong, symbols_missed, symbols_extra, accuracy, duration_ms,"
          " is_test, test_rule, test_figures, test_passed FROM attempt WHERE id = ?",
          {::Id(Id)});
      if (!row.next()) {
        TStoreProblem problem = FData->Problem(TStoreProblemKind::NotRead);
        problem.Reason = TStoreReason::Other;
        problem.Detail = "no round " + std::to_string(Id);
        throw EStoreError(problem);
      }
      int c = 0;
      // Each call takes the next column, so the assignments below must stay in the order of the
      // SELECT. A field added in the middle of one list only would shift everything after it.
      const auto next = [&] { return row.value(c++); };
      a.Id = next().toLongLong();
      a.TraineeId = next().toLongLong();
      a.StartedAt = next().toLongLong();
      a.Order = ToOem(next());
      a.Lesson = next().toInt();
      a.CharSpeed = next().toInt();
      a.OverallSpeed = next().toInt();
      TBandConditions& b = a.Band;
      b.Noise = next().toInt() != 0;
      b.NoiseSnr = next().toInt();
      b.Qsb = next().toInt() != 0;
      b.QsbDepth = next().toInt();
      b.QsbPeriod = next().toInt();
      b.Qrm = next().toInt() != 0;
      b.QrmSpeed = next().toInt();
      b.QrmOffset = next().toInt();
      b.QrmLevel = next().toInt();
      a.SymbolsSent = next().toInt();
      a.SymbolsWrong = next().toInt();
      a.SymbolsMissed = next().toInt();
      a.SymbolsExtra = next().toInt();
      a.Accuracy = next().toDouble();
      a.DurationMs = next().toInt();
      // The test columns come last, so leaving them unread for an ordinary round shifts nothing.
      // Test then stays empty.
      if (next().toInt() != 0) {
        TTestOutcome test;
        test.Rule = ToAnsi(next());
        test.Figures = ToAnsi(next());
        test.Passed = next().toInt() != 0;
        a.Test = test;
      }
    }
    QSqlQuery signs = Db.Run("SELECT sign, sent, copied_right, missed FROM attempt_sign"
                             " WHERE attempt_id = ? ORDER BY sign",
                             {::Id(Id)});
    while (signs.next()) {
      TSignResult s;
      s.Sign = static_cast<unsigned char>(signs.value(0).toInt());
      s.Sent = signs.value(1).toInt();
      s.CopiedRight = signs.value(2).toInt();
      s.Missed = signs.value(3).toInt();
      a.Signs.push_back(s);
    }
    QSqlQuery confusions = Db.Run(
        "SELECT sign, taken_for, times FROM attempt_confusion WHERE attempt_id = ?", {::Id(Id)});
    while (confusions.next()) {
      const auto sign = static_cast<unsigned char>(confusions.value(0).toInt());
      const auto found = std::find_if(a.Signs.begin(), a.Signs.end(),
                                      [&](const TSignResult& s) { return s.Sign == sign; });
      // A confusion whose sign has no row in this round is passed over, as there is no result to
      // hold it.
      if (found != a.Signs.end())
        found->TakenFor[static_cast<unsigned char>(confusions.value(1).toInt())] =
            confusions.value(2).toInt();
    }
    return a;
  });
}

// The points come in the order of the rounds' ids and not of their start times, so a change of the
// computer's clock does not reorder them.
std::vector<TAccuracyPoint> TCourseStore::AccuracyHistory(TRecordId TraineeId) {
  return FData->Reading([&](TSqlConnection& Db) {
    std::vector<TAccuracyPoint> points;
    // The lesson is read from each round's row by its key, found through the index.
    QSqlQuery rows = Db.Run("SELECT id, started_at, accuracy, is_test, lesson FROM attempt"
                            " WHERE trainee_id = ? ORDER BY id",
                            {Id(TraineeId)});
    while (rows.next())
      points.push_back({rows.value(0).toLongLong(), rows.value(1).toLongLong(),
                        rows.value(2).toDouble(), rows.value(3).toInt() != 0,
                        rows.value(4).toInt()});
    return points;
  });
}

std::vector<TDayProgress> TCourseStore::DailyProgress(TRecordId TraineeId) {
  return FData->Reading([&](TSqlConnection& Db) {
    std::vector<TDayProgress> days;
    QSqlQuery rows = Db.Run("SELECT day, attempts, lesson, char_speed, overall_speed,"
                            " accuracy_sum FROM trainee_day WHERE trainee_id = ? ORDER BY day",
                            {Id(TraineeId)});
    while (rows.next()) {
      TDayProgress day;
      // The day is plain digits and hyphens, as LocalDay wrote it, so it needs no code page
      // conversion.
      day.Day = rows.value(0).toString().toStdString();
      day.Attempts = rows.value(1).toInt();
      day.Lesson = rows.value(2).toInt();
      day.CharSpeed = rows.value(3).toInt();
      day.OverallSpeed = rows.value(4).toInt();
      day.MeanAccuracy = day.Attempts > 0 ? rows.value(5).toDouble() / day.Attempts : 0;
      days.push_back(day);
    }
    return days;
  });
}

// Gives the share of errors over each sign's latest Samples sendings, so that old mistakes fade as
// the trainee improves. A sign that was never sent is not in the list, and one sent less often is
// judged by what there is, with the number used given beside the rate.
std::vector<TSignErrorRate> TCourseStore::SignErrorRates(TRecordId TraineeId, int Samples) {
  return FData->Reading([&](TSqlConnection& Db) {
    std::vector<TSignErrorRate> rates;
    // The signs are collected first, and their query ends with its block, before the statement for
    // the rounds is run for each of them.
    std::vector<int> signs;
    {
      QSqlQuery rows =
          Db.Run("SELECT sign FROM trainee_sign WHERE trainee_id = ? AND sent > 0 ORDER BY sign",
                 {Id(TraineeId)});
      while (rows.next())
        signs.push_back(rows.value(0).toInt());
    }
    // Each round sent the sign at least once, so its latest Samples rounds hold its latest
    // Samples sendings; of the oldest round only the share needed is taken.
    QSqlQuery latest = Db.Prepare("SELECT sent, copied_right FROM attempt_sign"
                                  " WHERE trainee_id = ? AND sign = ? AND sent > 0"
                                  " ORDER BY attempt_id DESC LIMIT ?");
    for (int sign : signs) {
      // The LIMIT is enough because each row stands for at least one sending: Samples rows hold
      // Samples sendings or more.
      Db.Run(latest, {Id(TraineeId), sign, Samples});
      int samples = 0;
      double errors = 0;
      while (samples < Samples && latest.next()) {
        const int sent = latest.value(0).toInt();
        const int wrong = sent - latest.value(1).toInt();
        const int taken = std::min(sent, Samples - samples);
        // With 10 samples wanted, a latest round of 6 sent and 1 wrong counts in full: 1 error.
        // The round before, 8 sent and 2 wrong, gives only the 4 still needed: 2 * 4 / 8 = 1
        // error. The rate is 2 / 10 = 0.2. The query's sent > 0 keeps this division from meeting a
        // zero.
        errors += static_cast<double>(wrong) * taken / sent;
        samples += taken;
      }
      // The loop may stop with rows still unread, so the statement is reset before it is bound
      // again for the next sign.
      latest.finish();
      rates.push_back(
          {static_cast<unsigned char>(sign), samples, samples > 0 ? errors / samples : 0});
    }
    return rates;
  });
}

// Reads the running totals, so the whole history counts. Pairs met equally often are ordered by
// sign and then by what it was taken for, which keeps the list the same from one call to the next.
std::vector<TConfusion> TCourseStore::TopConfusions(TRecordId TraineeId, int Count) {
  return FData->Reading([&](TSqlConnection& Db) {
    std::vector<TConfusion> confusions;
    QSqlQuery rows = Db.Run("SELECT sign, taken_for, times FROM trainee_confusion"
                            " WHERE trainee_id = ? ORDER BY times DESC, sign, taken_for LIMIT ?",
                            {Id(TraineeId), Count});
    while (rows.next())
      confusions.push_back({static_cast<unsigned char>(rows.value(0).toInt()),
                            static_cast<unsigned char>(rows.value(1).toInt()),
                            rows.value(2).toInt()});
    return confusions;
  });
}

// One line per round, oldest id first. The result is UTF-8, unlike the ANSI and OEM texts in the
// records. The header names must stay in step with the fields added below.
std::string TCourseStore::HistoryCsv(TRecordId TraineeId) {
  return FData->Reading([&](TSqlConnection& Db) {
    QString csv;
    AddCsvLine(csv,
               {"date",       "time",          "trainee",       "order",          "lesson",
                "char_speed", "overall_speed", "noise",         "noise_snr",      "qsb",
                "qsb_depth",  "qsb_period",    "qrm",           "qrm_speed",      "qrm_offset",
                "qrm_level",  "symbols_sent",  "symbols_wrong", "symbols_missed", "symbols_extra",
                "accuracy",   "duration_s",    "test",          "test_rule",      "test_figures",
                "test_passed"});
    QSqlQuery rows = Db.Run(
        "SELECT a.started_at, t.name, a.course_order, a.lesson, a.char_speed, a.overall_speed,"
        " a.noise, a.noise_snr, a.qsb, a.qsb_depth, a.qsb_period, a.qrm, a.qrm_speed,"
        " a.qrm_offset, a.qrm_level, a.symbols_sent, a.symbols_wrong, a.symbols_missed,"
        " a.symbols_extra, a.accuracy, a.duration_ms, a.is_test, a.test_rule, a.test_figures,"
        " a.test_passed FROM attempt a JOIN trainee t ON t.id = a.trainee_id"
        " WHERE a.trainee_id = ? ORDER BY a.id",
        {Id(TraineeId)});
    while (rows.next()) {
      const QDateTime when = QDateTime::fromSecsSinceEpoch(rows.value(0).toLongLong());
      QStringList fields = {when.toString("yyyy-MM-dd"), when.toString("HH:mm:ss"),
                            rows.value(1).toString(), rows.value(2).toString()};
      // Columns 3 to 18, from the lesson to the extra symbols, go out as they are stored. The
      // numbers follow the SELECT, so a column put in there moves these bounds and the indexes
      // after them.
      for (int c = 3; c <= 18; ++c)
        fields << rows.value(c).toString();
      // QString::number writes a decimal point whatever the system's language, so these figures do
      // not run into the comma between fields. A duration of 65432 ms comes out as 65.4 seconds.
      fields << QString::number(rows.value(19).toDouble(), 'f', 2)
             << QString::number(rows.value(20).toInt() / 1000.0, 'f', 1);
      const bool test = rows.value(21).toInt() != 0;
      // For a round that is no test the rule and figures are NULL and come out empty, and the
      // result is left empty as well, so it cannot be read as a failed test.
      fields << QString::number(int(test)) << rows.value(22).toString() << rows.value(23).toString()
             << (test ? QString::number(rows.value(24).toInt()) : QString());
      AddCsvLine(csv, fields);
    }
    return csv.toUtf8().toStdString();
  });
}

// One line per sign from the running totals, with the signs it was taken for in a single field,
// the most frequent first.
std::string TCourseStore::SignCountsCsv(TRecordId TraineeId) {
  return FData->Reading([&](TSqlConnection& Db) {
    std::map<int, QStringList> takenFor;
    {
      QSqlQuery rows = Db.Run("SELECT sign, taken_for, times FROM trainee_confusion"
                              " WHERE trainee_id = ? ORDER BY sign, times DESC, taken_for",
                              {Id(TraineeId)});
      while (rows.next())
        takenFor[rows.value(0).toInt()]
            << SignText(rows.value(1).toInt()) + ":" + rows.value(2).toString();
    }
    QString csv;
    AddCsvLine(csv, {"sign", "sent", "copied_right", "missed", "taken_wrong", "taken_for"});
    QSqlQuery rows = Db.Run("SELECT sign, sent, copied_right, missed FROM trainee_sign"
                            " WHERE trainee_id = ? ORDER BY sign",
                            {Id(TraineeId)});
    while (rows.next()) {
      const int sign = rows.value(0).toInt();
      const qlonglong sent = rows.value(1).toLongLong();
      const qlonglong right = rows.value(2).toLongLong();
      const qlonglong missed = rows.value(3).toLongLong();
      // The number taken wrong is not stored but is what remains: 20 sent, 15 right and 2 missed
      // leave 3. A sign with no confusions gets an empty list from the map, and so an empty last
      // field.
      AddCsvLine(csv, {SignText(sign), QString::number(sent), QString::number(right),
                       QString::number(missed), QString::number(sent - right - missed),
                       takenFor[sign].join(' ')});
    }
    return csv.toUtf8().toStdString();
  });
}

// A sending attempt is a single row: unlike AddAttempt, it adds nothing to the totals per sign or
// per day, so those figures speak of copying only. The Id in the record is ignored and the new one
// returned.
TRecordId TCourseStore::AddSendingAttempt(const TSendingAttempt& A) {
  return FData->Writing([&](TSqlConnection& Db) {
    TWriteTransaction transaction(Db);
    FData->CheckTrainee(Db, A.TraineeId);
    const TRecordId id =
        Db.Value("INSERT INTO sending_attempt (trainee_id, started_at, target_name, decoded, input,"
                 " symbols_sent, symbols_wrong, symbols_missed, symbols_extra, accuracy,"
                 " speed_cpm, speed_spread_cpm, overall_cpm, dash_dot_ratio, mark_weight,"
                 " element_gap_units, letter_gap_units, word_gap_units, duration_ms)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                 {Id(A.TraineeId), QVariant::fromValue<qlonglong>(A.StartedAt),
                  FromAnsi(A.TargetName), FromOem(A.Decoded), FromAnsi(A.Input), A.SymbolsSent,
                  A.SymbolsWrong, A.SymbolsMissed, A.SymbolsExtra, A.Accuracy, A.SpeedCpm,
                  A.SpeedSpreadCpm, A.OverallCpm, A.DashDotRatio, A.MarkWeight, A.ElementGapUnits,
                  A.LetterGapUnits, A.WordGapUnits, A.DurationMs})
            .toLongLong();
    transaction.Commit();
    return id;
  });
}

std::vector<TSendingAttempt> TCourseStore::SendingAttempts(TRecordId TraineeId) {
  return FData->Reading([&](TSqlConnection& Db) {
    std::vector<TSendingAttempt> attempts;
    QSqlQuery rows =
        Db.Run("SELECT id, trainee_id, started_at, target_name, decoded, input, symbols_sent,"
               " symbols_wrong, symbols_missed, symbols_extra, accuracy, speed_cpm,"
               " speed_spread_cpm, overall_cpm, dash_dot_ratio, mark_weight, element_gap_units,"
               " letter_gap_units, word_gap_units, duration_ms FROM sending_attempt"
               " WHERE trainee_id = ? ORDER BY id",
               {Id(TraineeId)});
    while (rows.next()) {
      // The counter starts anew for each row, and the reads below follow the order of the SELECT,
      // as in Attempt.
      int c = 0;
      const auto next = [&] { return rows.value(c++); };
      TSendingAttempt a;
      a.Id = next().toLongLong();
      a.TraineeId = next().toLongLong();
      a.StartedAt = next().toLongLong();
      a.TargetName = ToAnsi(next());
      a.Decoded = ToOem(next());
      a.Input = ToAnsi(next());
      a.SymbolsSent = next().toInt();
      a.SymbolsWrong = next().toInt();
      a.SymbolsMissed = next().toInt();
      a.SymbolsExtra = next().toInt();
      // The nine measured figures lie next to each other in the SELECT. This list must keep their
      // order, since a swapped pair would still compile and give each figure the other's value.
      for (double* figure :
           {&a.Accuracy, &a.SpeedCpm, &a.SpeedSpreadCpm, &a.OverallCpm, &a.DashDotRatio,
            &a.MarkWeight, &a.ElementGapUnits, &a.LetterGapUnits, &a.WordGapUnits})
        *figure = next().toDouble();
      a.DurationMs = next().toInt();
      attempts.push_back(a);
    }
    return attempts;
  });
}
