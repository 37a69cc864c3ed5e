#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The device buffers small writes and may report the failure of the last flush nowhere but in
// its error state, so each step is checked.
bool WriteAll(QFileDevice& File, const QByteArray& Bytes) {
  return File.write(Bytes) == Bytes.size() && File.flush() && File.error() == QFileDevice::NoError;
}

bool WriteThroughTemporaryFile(QSaveFile& File, const QByteArray& Bytes) {
  if (!WriteAll(File, Bytes)) {
    File.cancelWriting();
    return false;
  }
  return File.commit();
}

bool OverwriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  const bool written = WriteAll(file, Bytes);
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

// Truncating gives up the old content before the new is safe, so a write that fails (the new
// text longer than the disk holds) puts the old bytes back; they fit where they stood before.
bool WriteInPlace(const QString& Path, const QByteArray& Bytes) {
  const QFileInfo info(Path);
  if (!info.isFile() || !info.isWritable())
    return false;
  QFile old(Path);
  const bool oldRead = old.open(QIODevice::ReadOnly);
  const QByteArray oldBytes = oldRead ? old.readAll() : QByteArray();
  old.close();
  if (OverwriteFile(Path, Bytes))
    return true;
  if (oldRead)
    OverwriteFile(Path, oldBytes);
  return false;
}

} // namespace

bool ReplaceFileContent(const QString& Path, const QByteArray& Bytes) {
  QSaveFile file(Path);
  if (file.open(QIODevice::WriteOnly))
    return WriteThroughTemporaryFile(file, Bytes);
  return WriteInPlace(Path, Bytes);
}
