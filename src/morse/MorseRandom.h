#pragma once
// A small seedable random source of our own, so that the same seed gives the same samples with
// every compiler and library.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

class TMorseRandom {
public:
  explicit TMorseRandom(uint64_t Seed) : FState(Seed) {}

  uint64_t NextBits() { return NextBits(FState); }
  // Uniform in [0, 1).
  double Uniform() { return Uniform(FState); }
  // Uniform in 0 .. Count - 1.
  int Below(int Count) { return static_cast<int>(Uniform() * Count); }
  // Standard normal, by the ziggurat method: the bell is cut into 128 layers of equal area, and
  // a point drawn in a layer nearly always lies under the curve without taking any exp or log.
  double Gaussian() { return Gaussian(Ziggurat(), FState); }
  // Sigma times a standard normal draw added to each of Count values: the draws Gaussian would
  // give one after another, with the state kept at hand.
  void AddGaussians(double* Values, size_t Count, double Sigma) {
    const TZiggurat& z = Ziggurat();
    uint64_t state = FState;
    for (size_t i = 0; i < Count; ++i)
      Values[i] += Sigma * Gaussian(z, state);
    FState = state;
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
  static uint64_t NextBits(uint64_t& State) {
    uint64_t z = (State += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Of the top 53 bits, through a signed integer, which converts to a double in one step.
  static double Fraction(uint64_t Bits) {
    return static_cast<double>(static_cast<int64_t>(Bits >> 11)) * (1.0 / 9007199254740992.0);
  }
  static double Uniform(uint64_t& State) { return Fraction(NextBits(State)); }
  // Negative where bit 7 of the bits is set: the sign bit turned over, for a branch that could
  // not be foretold would cost more than the rest of a draw.
  static double Signed(double X, uint64_t Bits) {
    uint64_t pattern;
    std::memcpy(&pattern, &X, sizeof pattern);
    pattern ^= (Bits & 128) << 56;
    std::memcpy(&X, &pattern, sizeof X);
    return X;
  }
  static double Gaussian(const TZiggurat& Z, uint64_t& State) {
    const uint64_t bits = NextBits(State);
    const int layer = static_cast<int>(bits & 127);
    const double x = Fraction(bits) * Z.X[layer];
    if (x < Z.X[layer + 1])
      return Signed(x, bits);
    // A state of its own for the rare call, so that a loop of draws keeps its state at hand.
    uint64_t rest = State;
    const double outside = OutsideBlock(Z, bits, x, rest);
    State = rest;
    return outside;
  }
  // A draw beyond the block of its layer, made from Bits: in the tail below the bottom layer, or
  // in the wedge between the block and the curve; where it misses the curve, the draws go on.
  __attribute__((noinline)) static double OutsideBlock(const TZiggurat& Z, uint64_t Bits, double X,
                                                       uint64_t& State) {
    for (;;) {
      const int layer = static_cast<int>(Bits & 127);
      const double sign = Bits & 128 ? -1 : 1;
      if (layer == 0)
        return sign * Tail(Z.X[1], State);
      const double y = Z.Y[layer] + Uniform(State) * (Z.Y[layer + 1] - Z.Y[layer]);
      if (y < std::exp(-0.5 * X * X))
        return sign * X;
      Bits = NextBits(State);
      X = Fraction(Bits) * Z.X[Bits & 127];
      if (X < Z.X[(Bits & 127) + 1])
        return Signed(X, Bits);
    }
  }
  // Beyond From, by Marsaglia's method for the tail.
  static double Tail(double From, uint64_t& State) {
    for (;;) {
      const double x = -std::log(1.0 - Uniform(State)) / From;
      const double y = -std::log(1.0 - Uniform(State));
      if (2 * y > x * x)
        return From + x;
    }
  }

  uint64_t FState;
};
