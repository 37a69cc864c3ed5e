#pragma once
// One open connection to a database through a dialect: statements with bound values only (typed
// names and orders never become SQL text), failures raised with the driver's error.
#include "SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

#include <memory>

// A statement that failed; the store turns it into the user's message.
struct ESqlFailure {
  QSqlError Error;
};

class TSqlConnection {
public:
  // Raises ESqlFailure when the database cannot be opened.
  TSqlConnection(const TSqlDialect& Dialect, const QString& DatabaseName, int BusyTimeoutMs);
  ~TSqlConnection();
  TSqlConnection(const TSqlConnection&) = delete;
  TSqlConnection& operator=(const TSqlConnection&) = delete;

  const TSqlDialect& Dialect() const { return FDialect; }

  // A statement prepared anew; for one run many times, Prepare once and Run it.
  QSqlQuery Run(const QString& Sql, const QVariantList& Values = {});
  QSqlQuery Prepare(const QString& Sql);
  void Run(QSqlQuery& Query, const QVariantList& Values);
  // The first column of the first row.
  QVariant Value(const QString& Sql, const QVariantList& Values = {});

  int SchemaVersion();
  void SetSchemaVersion(int Version);

private:
  const TSqlDialect& FDialect;
  QString FName;
  QSqlDatabase FDatabase;
};

// A write transaction, rolled back unless committed.
class TWriteTransaction {
public:
  explicit TWriteTransaction(TSqlConnection& Connection);
  ~TWriteTransaction();
  TWriteTransaction(const TWriteTransaction&) = delete;
  TWriteTransaction& operator=(const TWriteTransaction&) = delete;
  void Commit();

private:
  TSqlConnection& FConnection;
  bool FOpen = true;
};
