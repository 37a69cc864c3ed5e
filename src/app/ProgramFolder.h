#pragma once
// Where the program keeps its files. A copy laid out by the installation lives in a shared
// system folder, which must not hold one user's settings: it keeps its settings file in the
// user's configuration folder. The build's program folder keeps it beside the program.
#include <string>

// The file the installation lays out beside the program; the build's program folder has none.
// Write permission cannot tell the two apart: an administrator can write everywhere.
extern const char* const InstallationMarker;

bool IsInstalledCopy(const std::string& ExeDir);

// The folder of the settings file, ending with a separator: ExeDir, or for an installed copy
// the user's configuration folder, created when missing.
std::string SettingsFolder(const std::string& ExeDir);

// Where the file dialogs start when the settings file names no folder: the program's folder,
// or for an installed copy the user's documents (or home) folder.
std::string DefaultInitialDir(const std::string& ExeDir);
