#pragma once
// A small seedable random source of our own, so that the same seed gives the same samples with
// every compiler and library.
#include <cmath>
#include <cstdint>

class TMorseRandom {
public:
  explicit TMorseRandom(uint64_t Seed) : FState(Seed) {}

  uint64_t NextBits() {
    uint64_t z = (FState += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
  // Uniform in 0 .. Count - 1.
  int Below(int Count) { return static_cast<int>(Uniform() * Count); }
  // Standard normal, by the Box-Muller transform.
  double Gaussian() {
    if (FHaveSpare) {
      FHaveSpare = false;
      return FSpare;
    }
    const double u = 1.0 - Uniform();
    const double v = Uniform();
    const double r = std::sqrt(-2.0 * std::log(u));
    FSpare = r * std::sin(2 * M_PI * v);
    FHaveSpare = true;
    return r * std::cos(2 * M_PI * v);
  }

private:
  uint64_t FState;
  double FSpare = 0;
  bool FHaveSpare = false;
};
