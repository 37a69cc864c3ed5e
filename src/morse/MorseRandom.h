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
  // Standard normal, by the ziggurat method: the bell is cut into 128 layers of equal area, and
  // a point drawn in a layer nearly always lies under the curve without taking any exp or log.
  double Gaussian() {
    const TZiggurat& z = Ziggurat();
    for (;;) {
      const uint64_t bits = NextBits();
      const int layer = static_cast<int>(bits & 127);
      const double sign = bits & 128 ? -1 : 1;
      const double x = static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0) * z.X[layer];
      if (x < z.X[layer + 1])
        return sign * x;
      if (layer == 0)
        return sign * Tail(z.X[1]);
      // The wedge between the layer's inner edge and the curve.
      const double y = z.Y[layer] + Uniform() * (z.Y[layer + 1] - z.Y[layer]);
      if (y < std::exp(-0.5 * x * x))
        return sign * x;
    }
  }

private:
  // Layer i spans 0 .. X[i] from the height Y[i] up to Y[i + 1], the curve's heights at X[i] and
  // X[i + 1]; the bottom layer is the block under X[1] together with the tail beyond it.
  struct TZiggurat {
    double X[129];
    double Y[129];
    TZiggurat() {
      const double r = 3.442619855899;         // where the tail starts
      const double area = 9.91256303526217e-3; // of each layer
      X[1] = r;
      Y[1] = std::exp(-0.5 * r * r);
      X[0] = area / Y[1];
      Y[0] = 0;
      for (int i = 1; i < 128; ++i) {
        const double y = Y[i] + area / X[i];
        X[i + 1] = y < 1 ? std::sqrt(-2 * std::log(y)) : 0;
        Y[i + 1] = y < 1 ? y : 1;
      }
      X[128] = 0;
      Y[128] = 1;
    }
  };
  static const TZiggurat& Ziggurat() {
    static const TZiggurat ziggurat;
    return ziggurat;
  }
  // Beyond From, by Marsaglia's method for the tail.
  double Tail(double From) {
    for (;;) {
      const double x = -std::log(1.0 - Uniform()) / From;
      const double y = -std::log(1.0 - Uniform());
      if (2 * y > x * x)
        return From + x;
    }
  }

  uint64_t FState;
};
