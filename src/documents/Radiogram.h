#pragma once
// The grammar of a radiogram's lines, which the colouring, the keyer, the copy check and the
// printing share: the first line is the header, a line that begins with "//" is a command line,
// and a command word follows the two slashes.
#include <string>

// The 0-based index of the header line.
constexpr int HeaderLine = 0;
// The 1-based column where a command line's command word begins.
constexpr int CommandWordColumn = 3;

bool IsHeaderLine(int Line);
// A line that begins with "//".
bool IsCommandLine(const std::string& Line);
// Whether the command word Word (in capitals) stands in Line from CommandWordColumn on, letters
// compared without regard to case.
bool CommandWordAtStart(const std::string& Line, const std::string& Word);
