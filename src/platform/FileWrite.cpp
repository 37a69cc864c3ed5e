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

bool WriteInPlace(const QString& Path, const QByteArray& Bytes) {
  const QFileInfo info(Path);
  if (!info.isFile() || !info.isWritable())
    return false;
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  const bool written = WriteAll(file, Bytes);
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

} // namespace

bool ReplaceFileContent(const QString& Path, const QByteArray& Bytes) {
  QSaveFile file(Path);
  if (file.open(QIODevice::WriteOnly))
    return WriteThroughTemporaryFile(file, Bytes);
  return WriteInPlace(Path, Bytes);
}
