/*
 * Reads a radiogram file whole and lets TStringList split it into lines; a failed open or read
 * throws EFOpenError.
 */
#include "RadiogramFile.h"

#include "CodePages.h"
#include "Errors.h"
#include "Strings.h"

#include <QFile>

std::vector<std::string> ReadRadiogramLines(const std::string& Path) {
  QFile file(AnsiToQString(Path));
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(Path);
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EFOpenError(Path);
  TStringList lines;
  // The explicit size keeps what follows a NUL byte.
  lines.SetText(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  std::vector<std::string> result;
  for (int k = 0; k < lines.Count(); ++k)
    result.push_back(lines[k]);
  return result;
}
