#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The device buffers small writes and may report the failure of a flush nowhere but in its
// error state, so each step is checked, and the last flush before the file is given up.
class TDeviceWriter : public TContentWriter {
public:
  explicit TDeviceWriter(QFileDevice& File) : FFile(File) {}
  bool Write(const char* Data, qint64 Size) override {
    FFailed = FFailed || FFile.write(Data, Size) != Size || FFile.error() != QFileDevice::NoError;
    return !FFailed;
  }
  bool Flush() {
    FFailed = FFailed || !FFile.flush() || FFile.error() != QFileDevice::NoError;
    return !FFailed;
  }
  bool Failed() const { return FFailed; }

private:
  QFileDevice& FFile;
  bool FFailed = false;
};

// Runs Produce to the end and flushes what it wrote; a failed write outweighs giving up.
TReplaceResult Produced(TDeviceWriter& Writer,
                        const std::function<bool(TContentWriter&)>& Produce) {
  const bool complete = Produce(Writer);
  if (Writer.Failed())
    return TReplaceResult::NotWritten;
  if (!complete)
    return TReplaceResult::Cancelled;
  return Writer.Flush() ? TReplaceResult::Written : TReplaceResult::NotWritten;
}

TReplaceResult WriteThroughTemporaryFile(QSaveFile& File,
                                         const std::function<bool(TContentWriter&)>& Produce) {
  TDeviceWriter writer(File);
  const TReplaceResult result = Produced(writer, Produce);
  if (result != TReplaceResult::Written) {
    File.cancelWriting();
    return result;
  }
  return File.commit() ? TReplaceResult::Written : TReplaceResult::NotWritten;
}

bool OverwriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  TDeviceWriter writer(file);
  const bool written = writer.Write(Bytes.constData(), Bytes.size()) && writer.Flush();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

// Truncating gives up the old content before the new is safe, so a write that fails (the new
// content longer than the disk holds) or is given up puts the old bytes back; they fit where
// they stood before.
TReplaceResult WriteInPlace(const QString& Path,
                            const std::function<bool(TContentWriter&)>& Produce) {
  const QFileInfo info(Path);
  if (!info.isFile() || !info.isWritable())
    return TReplaceResult::NotCreated;
  QFile old(Path);
  const bool oldRead = old.open(QIODevice::ReadOnly);
  const QByteArray oldBytes = oldRead ? old.readAll() : QByteArray();
  old.close();
  QFile file(Path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return TReplaceResult::NotCreated;
  TDeviceWriter writer(file);
  TReplaceResult result = Produced(writer, Produce);
  file.close();
  if (result == TReplaceResult::Written && file.error() != QFileDevice::NoError)
    result = TReplaceResult::NotWritten;
  if (result != TReplaceResult::Written && oldRead)
    OverwriteFile(Path, oldBytes);
  return result;
}

} // namespace

TReplaceResult ReplaceFileContent(const QString& Path,
                                  const std::function<bool(TContentWriter&)>& Produce) {
  QSaveFile file(Path);
  if (file.open(QIODevice::WriteOnly))
    return WriteThroughTemporaryFile(file, Produce);
  return WriteInPlace(Path, Produce);
}

bool ReplaceFileContent(const QString& Path, const QByteArray& Bytes) {
  return ReplaceFileContent(Path, [&Bytes](TContentWriter& Writer) {
           return Writer.Write(Bytes.constData(), Bytes.size());
         }) == TReplaceResult::Written;
}

bool SameFile(const QString& A, const QString& B) {
  const auto resolved = [](const QString& Path) {
    const QFileInfo info(Path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
  };
  return resolved(A) == resolved(B);
}
