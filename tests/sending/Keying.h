#pragma once
// Keying for the decoder's tests: a text keyed by the program's own timing, then roughened the
// way a trainee's hand does it (each element off by a random share, dashes too short, gaps
// between letters too long).
#include "KeyEdge.h"
#include "MorseRandom.h"
#include "MorseTiming.h"

#include <string>
#include <vector>

struct THand {
  double Jitter = 0;         // each element off by up to this share either way
  double DashScale = 1;      // dashes' length against the ideal
  double LetterGapScale = 1; // gaps between letters against the ideal
  double WordGapScale = 1;
  std::uint64_t Seed = 1;
};

// OEM bytes of a UTF-8 text.
std::string Oem(const char* Utf8);

// The edges of the text (groups of OEM characters separated by blanks; lines after the first
// are keyed, "//SPEED n" lines change the speed) from StartUs on. EndUs is the end of its last
// mark.
TKeyEdges KeyText(const std::vector<std::string>& Lines, int Cpm, const THand& Trainee,
                  std::int64_t StartUs = 1000000, std::int64_t* EndUs = nullptr);
