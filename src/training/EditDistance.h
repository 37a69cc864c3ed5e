#pragma once
// The edit distance of two symbol strings: the fewest symbols substituted, left out or added.
#include <string_view>

int EditDistance(std::string_view A, std::string_view B);
