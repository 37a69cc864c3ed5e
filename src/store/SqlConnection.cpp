/*
 * Carries SQL over one named Qt connection, held from construction to destruction. The one-call
 * Run and Value both go through Prepare and the binding Run, so a driver error in either leaves as
 * ESqlFailure. A write transaction borrows the connection, which must outlive it.
 */
#include "SqlConnection.h"

#include <QSqlError>

#include <atomic>

namespace {

// Qt replaces a connection added under a name already in use, so each gets its own number,
// atomically across threads.
QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QString("tumbel_store_%1").arg(++counter);
}

} // namespace

TSqlConnection::TSqlConnection(const TSqlDialect& Dialect, const QString& DatabaseName,
                               int BusyTimeoutMs)
    : FDialect(Dialect), FName(NewConnectionName()) {
  FDatabase = QSqlDatabase::addDatabase(Dialect.DriverName(), FName);
  FDatabase.setDatabaseName(DatabaseName);
  FDatabase.setConnectOptions(Dialect.ConnectOptions(BusyTimeoutMs));
  if (!FDatabase.open()) {
    const QSqlError error = FDatabase.lastError();
    // The member must let go of the connection before its name is removed, or Qt finds it still in
    // use.
    FDatabase = QSqlDatabase();
    QSqlDatabase::removeDatabase(FName);
    throw ESqlFailure{error};
  }
}

TSqlConnection::~TSqlConnection() {
  FDatabase.close();
  FDatabase = QSqlDatabase();
  QSqlDatabase::removeDatabase(FName);
}

QSqlQuery TSqlConnection::Prepare(const QString& Sql) {
  QSqlQuery query(FDatabase);
  query.setForwardOnly(true);
  if (!query.prepare(Sql))
    throw ESqlFailure{query.lastError()};
  return query;
}

void TSqlConnection::Run(QSqlQuery& Query, const QVariantList& Values) {
  for (int i = 0; i < Values.size(); ++i)
    Query.bindValue(i, Values[i]);
  if (!Query.exec())
    throw ESqlFailure{Query.lastError()};
}

QSqlQuery TSqlConnection::Run(const QString& Sql, const QVariantList& Values) {
  QSqlQuery query = Prepare(Sql);
  Run(query, Values);
  return query;
}

QVariant TSqlConnection::Value(const QString& Sql, const QVariantList& Values) {
  QSqlQuery query = Run(Sql, Values);
  // next() is false both for no row and for a failed fetch; without an error the result is a null
  // QVariant, which SchemaVersion turns into 0.
  if (!query.next()) {
    if (query.lastError().isValid())
      throw ESqlFailure{query.lastError()};
    return QVariant();
  }
  return query.value(0);
}

int TSqlConnection::SchemaVersion() {
  return Value(FDialect.ReadVersion()).toInt();
}

void TSqlConnection::SetSchemaVersion(int Version) {
  Run(FDialect.WriteVersion(Version));
}

TWriteTransaction::TWriteTransaction(TSqlConnection& Connection) : FConnection(Connection) {
  FConnection.Run(FConnection.Dialect().BeginWrite());
}

TWriteTransaction::~TWriteTransaction() {
  if (!FOpen)
    return;
  // A failed rollback leaves nothing more to undo: the database drops an unfinished transaction.
  try {
    FConnection.Run("ROLLBACK");
  } catch (const ESqlFailure&) {
  }
}

void TWriteTransaction::Commit() {
  // If this throws, FOpen stays true and the destructor still rolls back.
  FConnection.Run("COMMIT");
  FOpen = false;
}
