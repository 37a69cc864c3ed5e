#pragma once
// The symbol shares of a drill after a check: the symbols copied wrong more often get more of the
// text, and every symbol sent keeps a share.
#include "CopyCheck.h"

#include <array>

// Indexed by symbol code (the compared form of the sent symbols); 0 for a symbol not sent. Each
// sent symbol weighs its error rate, at least a tenth of the highest rate (all alike when none
// was copied wrong), and the weights add up to 100.
std::array<double, 256> DrillWeights(const TCopyCheckResult& Result);
// The same rule over tallies gathered elsewhere (a trainee's history of each symbol).
std::array<double, 256> DrillWeights(const std::array<TSymbolTally, 256>& Symbols);
