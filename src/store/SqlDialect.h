#pragma once
// Everything that differs between the database servers the store runs on, in one place; the
// schema and the queries are written in the SQL both understand.
#include "StoreProblem.h"

#include <QSqlError>
#include <QString>
#include <QStringList>

class TSqlDialect {
public:
  virtual ~TSqlDialect() = default;

  virtual QString DriverName() const = 0;
  // The driver's connection options: how long a database another program holds is waited for.
  virtual QString ConnectOptions(int BusyTimeoutMs) const = 0;
  // Run once a connection is open, outside any transaction.
  virtual QStringList SessionSetup() const = 0;
  // A query that fails on a file that is no database or a damaged one.
  virtual QString ReadableProbe() const = 0;
  // The schema's number kept in the database, read and written.
  virtual QString ReadVersion() const = 0;
  virtual QString WriteVersion(int Version) const = 0;
  // Opens a transaction that writes, taking the write lock at once: a transaction that reads
  // first and is refused the lock later could not wait for it.
  virtual QString BeginWrite() const = 0;
  // The column type of a record's own number, given by the database on insert.
  virtual QString IdColumn() const = 0;
  virtual TStoreReason Reason(const QSqlError& Error) const = 0;

  // A schema statement with the dialect's types put in ("{id}").
  QString Expand(const char* Statement) const;
};

class TSqliteDialect : public TSqlDialect {
public:
  QString DriverName() const override;
  QString ConnectOptions(int BusyTimeoutMs) const override;
  QStringList SessionSetup() const override;
  QString ReadableProbe() const override;
  QString ReadVersion() const override;
  QString WriteVersion(int Version) const override;
  QString BeginWrite() const override;
  QString IdColumn() const override;
  TStoreReason Reason(const QSqlError& Error) const override;
};
