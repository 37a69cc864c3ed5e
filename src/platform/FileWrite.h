#pragma once
// Replacing the whole content of a file without losing the old one to a failed write.
#include <QByteArray>
#include <QString>

#include <functional>

// Writes Bytes beside the file and renames them over it, so a write that fails (a full disk
// included) leaves the former content whole. Where the folder takes no new file but the file
// itself may be written, the file is written in place. False when the bytes did not all reach
// the file.
bool ReplaceFileContent(const QString& Path, const QByteArray& Bytes);

// Takes the new content of a file piece by piece.
class TContentWriter {
public:
  virtual ~TContentWriter() = default;
  // False when the bytes did not all reach the file; after that nothing more is written.
  virtual bool Write(const char* Data, qint64 Size) = 0;
};

enum class TReplaceResult {
  Written,
  Cancelled,  // Produce gave up
  NotCreated, // neither a file beside it nor the file itself could be opened for writing
  NotWritten, // a write failed (a full disk, for one)
};

// The same for content made as it is written, which need not all be held at once: Produce
// writes it through the writer and returns false to give up. Anything but Written leaves the
// former content whole and no new file. Written in place, the old content is held in memory
// to be put back.
TReplaceResult ReplaceFileContent(const QString& Path,
                                  const std::function<bool(TContentWriter&)>& Produce);

// Whether two paths name one file, through symbolic links and "..": a path that names no file
// yet is taken as written.
bool SameFile(const QString& A, const QString& B);
