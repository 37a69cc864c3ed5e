#pragma once
// The generator as it was before its work was bounded: the pool as a string of every copy, the
// shuffle and the deletions over positions of the whole pool. The program's generator must give
// this text, character for character, for every input that this one finishes.
#include "Generator.h"

namespace Reference {

std::string BuildPool(const TGenerateAnalizeData& Data, int64_t Total);
std::string ShuffleAndFit(const std::string& Pool, int64_t Total, TRandomSource& Random);
std::string GenerateText(TGenerateAnalizeData& Data, const TGeneratorParameters& Parameters,
                         TRandomSource& Random);

} // namespace Reference
