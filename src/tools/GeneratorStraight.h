#pragma once
// The generator's draws done the straightforward way, removing characters from a string at
// each draw (O(n^2)). It is the yardstick that the fast ShuffleAndFit must match character for
// character, in the tests and in the benchmark.
#include "Generator.h"

std::string ShuffleAndFitStraight(std::string Pool, int64_t Total, TRandomSource& Random);
