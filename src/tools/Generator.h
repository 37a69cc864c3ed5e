#pragma once
// The training text generator: a pool of symbols in the shares of the symbol table, shuffled,
// fitted to the volume and laid out in rows of five-symbol groups with their framing texts.
// Plain functions; the random source is passed in, so that a fixed seed gives a fixed text.
#include "GenerateAnalizeData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
  // The state Steps draws on, without drawing: powers of the affine step are cheap to compose.
  void Advance(uint64_t Steps);
  // The draw below N that the current state gave, then the state before it: the draws in
  // reverse order.
  uint32_t DrawBack(uint32_t N);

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

// The largest volume the command takes: its text, some ten bytes a group, and the document that
// holds it must fit in memory beside the program.
constexpr int32_t MaxTextVolume = 1000000;
// The largest pool the draws can take: a draw is below a 32-bit number.
constexpr uint64_t MaxPoolSize = UINT32_MAX;

// How many copies of each code the pool holds: Total x Weight / 100 for every selected code,
// rounded half to even; the pool is these copies in code order.
using TPoolCounts = std::array<uint64_t, 256>;
TPoolCounts PoolCounts(const TGenerateAnalizeData& Data, int64_t Total);
uint64_t PoolSize(const TPoolCounts& Pool);

// The share of the work done, 0 .. 1, told now and then while the text is built; false stops it.
using TGeneratorProgress = std::function<bool(double Done)>;

// Shuffles the pool by drawing its characters one by one, then fits the result to Total
// characters: copies of drawn characters appended while it is short, characters at drawn
// positions deleted while it is long. Memory follows Total, not the pool's size: only the
// characters that stay are kept. Nothing when Progress stops it.
std::optional<std::string> ShuffleAndFit(const TPoolCounts& Pool, int64_t Total,
                                         TRandomSource& Random,
                                         const TGeneratorProgress& Progress = {});

// Lays the symbols out in V groups of five, G groups a row, with the framing texts.
std::string LayOutRows(const std::string& Symbols, const TGeneratorParameters& Parameters);

// Why a generation cannot run: no row length, a volume past MaxTextVolume, a pool past
// MaxPoolSize.
enum class TGenerationRefusal { None, NoRowLength, VolumeTooLarge, PoolTooLarge };
TGenerationRefusal CheckGeneration(const TGenerateAnalizeData& Data,
                                   const TGeneratorParameters& Parameters);

// The whole generation from a seeded random source; sets Data.SymbolCount to V x 5. The
// parameters must pass CheckGeneration. Nothing when Progress stops it.
std::optional<std::string> GenerateText(TGenerateAnalizeData& Data,
                                        const TGeneratorParameters& Parameters,
                                        TRandomSource& Random, const TGeneratorProgress& Progress);
std::string GenerateText(TGenerateAnalizeData& Data, const TGeneratorParameters& Parameters,
                         TRandomSource& Random);
