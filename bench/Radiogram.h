#pragma once
// Training radiograms to measure with: a red header, command lines, and rows of five-symbol
// groups of Cyrillic letters and digits with a few Latin letters, in the OEM code page.
#include <string>

// A radiogram of exactly Lines lines.
std::string RadiogramOfLines(int Lines);
// A radiogram of at least Bytes bytes, whole lines only.
std::string RadiogramOfBytes(size_t Bytes);
