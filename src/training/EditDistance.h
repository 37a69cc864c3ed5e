#pragma once
// The edit distance of two symbol strings: the fewest symbols substituted, left out or added.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

int EditDistance(std::string_view A, std::string_view B);

// A string as its runs of one symbol (symbol, length): what a distance against a much shorter
// string needs of it, at hand without reading the string again.
using TSymbolRuns = std::vector<std::pair<char, size_t>>;
TSymbolRuns SymbolRuns(std::string_view Text);
void AppendRuns(TSymbolRuns& Runs, const TSymbolRuns& More);

// A string worth its runs: so much longer than the strings it meets that they bound its cost.
bool MuchLonger(size_t Length, size_t Other);

// The distance of the string of Runs to B.
int EditDistance(const TSymbolRuns& Runs, std::string_view B);
