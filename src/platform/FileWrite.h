#pragma once
// Replacing the whole content of a file without losing the old one to a failed write.
#include <QByteArray>
#include <QString>

// Writes Bytes beside the file and renames them over it, so a write that fails (a full disk
// included) leaves the former content whole. Where the folder takes no new file but the file
// itself may be written, the file is written in place. False when the bytes did not all reach
// the file.
bool ReplaceFileContent(const QString& Path, const QByteArray& Bytes);
