#pragma once
// Speeds read in characters or in words per minute: the word PARIS, five characters to the word.
#include <cmath>
#include <string>

enum class TSpeedUnit { Cpm, Wpm };

constexpr int CharactersPerWord = 5;

inline double CpmToWpm(double Cpm) {
  return Cpm / CharactersPerWord;
}
// The whole characters per minute nearest a speed in words per minute.
inline int WpmToCpm(double Wpm) {
  return static_cast<int>(std::lround(Wpm * CharactersPerWord));
}

// A speed kept in characters per minute as the unit shows it: "100"; in words per minute with a
// decimal comma where it is not whole ("20", "15,2"); a fifth of a word is always one decimal.
inline std::string SpeedValueText(int Cpm, TSpeedUnit Unit) {
  if (Unit == TSpeedUnit::Cpm)
    return std::to_string(Cpm);
  const int tenths = Cpm * 10 / CharactersPerWord;
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0)
    text += "," + std::to_string(tenths % 10);
  return text;
}
