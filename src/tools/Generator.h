#pragma once
// The training text generator: a pool of symbols in the shares of the symbol table, shuffled,
// fitted to the volume and laid out in rows of five-symbol groups with their framing texts.
// Plain functions; the random source is passed in, so that a fixed seed gives a fixed text.
#include "GenerateAnalizeData.h"

#include <array>
#include <cstdint>
#include <string>

// A 32-bit linear congruential generator: state := state x 134775813 + 1 (mod 2^32); a draw
// below N is the upper 32 bits of the 64-bit product of the new state and N.
class TRandomSource {
public:
  explicit TRandomSource(uint32_t Seed) : FState(Seed) {}
  // An integer 0 .. N - 1; N must be at least 1.
  uint32_t Draw(uint32_t N) {
    FState = FState * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(FState) * N) >> 32);
  }
  uint32_t State() const { return FState; }

private:
  uint32_t FState;
};

// The time of day in milliseconds from the system clock in UTC, the seed of every generation.
uint32_t TimeOfDaySeed();

// What the generator reads from its window.
struct TGeneratorParameters {
  int32_t TextVolume = 20; // V, in groups of five symbols
  int32_t GroupsInRow = 5; // G, at least 1
  bool Formating = true;
  // Formats[line kind][position]: line kind 0 first, 1 following, 2 last; position 0 prefix,
  // 1 separator, 2 suffix. OEM bytes.
  std::array<std::array<std::string, 3>, 3> Formats{
      {{"=|", "|_|", "|_"}, {" |", "|_|", "|_"}, {" |", "|_|", "|_"}}};
};

// The largest volume whose symbol count, V x 5, still fits the table's 32-bit field.
constexpr int32_t MaxTextVolume = INT32_MAX / 5;

// For every selected code in ascending order, Total x Weight / 100 copies (rounded half to
// even): the pool, sorted by code.
std::string BuildPool(const TGenerateAnalizeData& Data, int64_t Total);

// Shuffles the pool by drawing its characters one by one, then fits the result to Total
// characters: copies of drawn characters appended while it is short, characters at drawn
// positions deleted while it is long. O(n log n).
std::string ShuffleAndFit(const std::string& Pool, int64_t Total, TRandomSource& Random);

// Lays the symbols out in V groups of five, G groups a row, with the framing texts.
std::string LayOutRows(const std::string& Symbols, const TGeneratorParameters& Parameters);

// The whole generation from a seeded random source; sets Data.SymbolCount to V x 5.
// Parameters.GroupsInRow must be at least 1 and TextVolume 0 .. MaxTextVolume.
std::string GenerateText(TGenerateAnalizeData& Data, const TGeneratorParameters& Parameters,
                         TRandomSource& Random);
