#pragma once
// A radiogram file read as text lines without a window, by the rules of the document window: the
// bytes unchanged (a NUL among them), lines broken at CR LF, CR or LF.
#include <string>
#include <vector>

// Raises the platform's "Cannot open file %s" when the file cannot be read.
std::vector<std::string> ReadRadiogramLines(const std::string& Path);
