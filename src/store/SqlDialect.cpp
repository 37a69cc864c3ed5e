#include "SqlDialect.h"

QString TSqlDialect::Expand(const char* Statement) const {
  return QString::fromUtf8(Statement).replace("{id}", IdColumn());
}

QString TSqliteDialect::DriverName() const {
  return "QSQLITE";
}

QString TSqliteDialect::ConnectOptions(int BusyTimeoutMs) const {
  return QString("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs);
}

QStringList TSqliteDialect::SessionSetup() const {
  // The write-ahead log lets a second copy of the program read while one writes, and a write cut
  // short leaves the database as it was before it.
  return {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON"};
}

QString TSqliteDialect::ReadableProbe() const {
  return "SELECT COUNT(*) FROM sqlite_master";
}

QString TSqliteDialect::ReadVersion() const {
  return "PRAGMA user_version";
}

QString TSqliteDialect::WriteVersion(int Version) const {
  return QString("PRAGMA user_version=%1").arg(Version);
}

QString TSqliteDialect::BeginWrite() const {
  return "BEGIN IMMEDIATE";
}

QString TSqliteDialect::IdColumn() const {
  return "INTEGER PRIMARY KEY";
}

TStoreReason TSqliteDialect::Reason(const QSqlError& Error) const {
  // The primary result code, whether the driver gives the extended one or not.
  bool number = false;
  const int code = Error.nativeErrorCode().toInt(&number) & 0xFF;
  if (!number)
    return TStoreReason::Other;
  switch (code) {
  case 5: // SQLITE_BUSY
  case 6: // SQLITE_LOCKED
    return TStoreReason::Busy;
  case 3:  // SQLITE_PERM
  case 8:  // SQLITE_READONLY
  case 14: // SQLITE_CANTOPEN: the file, or its journal beside it, cannot be made
    return TStoreReason::ReadOnly;
  case 13: // SQLITE_FULL
    return TStoreReason::DiskFull;
  case 11: // SQLITE_CORRUPT
  case 26: // SQLITE_NOTADB
    return TStoreReason::Corrupt;
  default:
    return TStoreReason::Other;
  }
}
