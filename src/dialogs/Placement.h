#pragma once
// Keeping a window's placement in a section of the settings file.
#include <string>

class QWidget;

// Restores Top, Left, Width, Height (each applied at once) and WindowState from the section.
void PlacementRead(const std::string& IniFileName, QWidget* Window, const std::string& Section);
// Stores WindowState and, only for a window in normal state, its four bounds; raises
// EIniFileException when the file cannot be written (the keys after the failure stay unwritten).
void PlacementWrite(const std::string& IniFileName, QWidget* Window, const std::string& Section);
