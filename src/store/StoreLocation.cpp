#include "StoreLocation.h"

#include "CodePages.h"

#include <QDir>
#include <QStandardPaths>

const char* const DatabaseFileTitle = "Tumbel2.sqlite";

std::string DatabaseFileName(const std::string& ProgramFolder, bool Installed) {
  if (!Installed)
    return ProgramFolder + DatabaseFileTitle;
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tumbel2";
  // A folder that cannot be made shows up as the database's own error on opening.
  QDir().mkpath(folder);
  return QStringToAnsi(folder) + "/" + DatabaseFileTitle;
}
