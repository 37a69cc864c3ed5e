/*
 * Both folder choices hang on one marker file, looked up afresh on each call: without it ExeDir
 * comes back unchanged, with it the user's standard paths are used.
 */
#include "ProgramFolder.h"

#include "CodePages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

const char* const InstallationMarker = "Tumbel2.installed";

namespace {

std::string WithSeparator(const QString& Folder) {
  return QStringToAnsi(Folder) + "/";
}

} // namespace

bool IsInstalledCopy(const std::string& ExeDir) {
  // The name is appended directly, so ExeDir must already end with a separator: "/opt/t" would
  // test "/opt/tTumbel2.installed".
  return QFileInfo::exists(AnsiToQString(ExeDir) + InstallationMarker);
}

std::string SettingsFolder(const std::string& ExeDir) {
  if (!IsInstalledCopy(ExeDir))
    return ExeDir;
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tumbel2";
  // A folder that cannot be made shows up later as the settings file's own write error.
  QDir().mkpath(folder);
  return WithSeparator(folder);
}

std::string DefaultInitialDir(const std::string& ExeDir) {
  if (!IsInstalledCopy(ExeDir))
    return ExeDir;
  // Qt can name a folder that does not exist, hence the isDir test before falling back to home.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir())
    return WithSeparator(documents);
  return WithSeparator(QDir::homePath());
}
