#pragma once
// Where the course's database lies: by the rule of the settings file, beside the program in the
// build's program folder, and in the user's data folder for an installed copy (a shared system
// folder must not hold one user's records).
#include <string>

extern const char* const DatabaseFileTitle;

// ProgramFolder ends with a separator; Installed tells an installed copy (the caller knows it by
// the installation's marker). The user's data folder is created when missing.
std::string DatabaseFileName(const std::string& ProgramFolder, bool Installed);
