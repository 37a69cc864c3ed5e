#include "GenerateAnalizeData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

TGenerateAnalizeData GenerateData;
TGenerateAnalizeData AnalizeData;

int64_t RoundHalfEven(double Value) {
  const double nearest = std::round(Value);
  if (std::fabs(Value - std::trunc(Value)) == 0.5)
    return static_cast<int64_t>(2 * std::round(Value / 2));
  return static_cast<int64_t>(nearest);
}

namespace {

// "1,5E-05" as the general form writes exponents: no plus sign, no leading zeros.
std::string ShortExponent(const std::string& Text) {
  const size_t e = Text.find('E');
  if (e == std::string::npos)
    return Text;
  std::string mantissa = Text.substr(0, e + 1);
  size_t i = e + 1;
  if (Text[i] == '-')
    mantissa += Text[i++];
  else if (Text[i] == '+')
    ++i;
  while (i + 1 < Text.size() && Text[i] == '0')
    ++i;
  return mantissa + Text.substr(i);
}

bool IsDigit(char C) {
  return std::isdigit(static_cast<unsigned char>(C)) != 0;
}

// Skips a run of digits from I on; returns how many there were.
size_t SkipDigits(const std::string& S, size_t& I) {
  const size_t start = I;
  while (I < S.size() && IsDigit(S[I]))
    ++I;
  return I - start;
}

// A decimal number: optional sign, digits with at most one comma among or after them (at least
// one digit in all), an optional exponent.
bool IsDecimalNumber(const std::string& S) {
  size_t i = 0;
  if (i < S.size() && (S[i] == '+' || S[i] == '-'))
    ++i;
  size_t digits = SkipDigits(S, i);
  if (i < S.size() && S[i] == ',')
    digits += SkipDigits(S, ++i);
  if (digits == 0)
    return false;
  if (i < S.size() && (S[i] == 'e' || S[i] == 'E')) {
    ++i;
    if (i < S.size() && (S[i] == '+' || S[i] == '-'))
      ++i;
    if (SkipDigits(S, i) == 0)
      return false;
  }
  return i == S.size();
}

// Whether a decimal number (as IsDecimalNumber takes it, the comma made a point) is 1 or more in
// magnitude: the place of its first significant digit (0 for the units), shifted by its
// exponent, is not below the units.
bool AboveOne(const std::string& Number) {
  const size_t e = std::min(Number.find_first_of("eE"), Number.size());
  const size_t point = std::min(Number.find('.'), e);
  const size_t first = Number.find_first_of("123456789");
  if (first >= e)
    return false;
  const int64_t place = first < point ? static_cast<int64_t>(point - first) - 1
                                      : -static_cast<int64_t>(first - point);
  int64_t exponent = 0;
  size_t i = e + 1;
  const bool negative = i < Number.size() && Number[i] == '-';
  if (i < Number.size() && (Number[i] == '+' || Number[i] == '-'))
    ++i;
  // Far past any double's range either way; held there, so that nothing overflows.
  for (; i < Number.size(); ++i)
    exponent = std::min<int64_t>(exponent * 10 + (Number[i] - '0'), 1000000000);
  return place + (negative ? -exponent : exponent) >= 0;
}

std::string Trimmed(const std::string& S) {
  size_t first = 0;
  size_t last = S.size();
  while (first < last && static_cast<unsigned char>(S[first]) <= ' ')
    ++first;
  while (last > first && static_cast<unsigned char>(S[last - 1]) <= ' ')
    --last;
  return S.substr(first, last - first);
}

} // namespace

std::string WeightToStr(double Weight) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15G", Weight);
  std::string text = ShortExponent(buffer);
  for (char& c : text)
    if (c == '.')
      c = ',';
  return text;
}

double StrToWeight(const std::string& S, double Min, double Max) {
  std::string text = Trimmed(S);
  if (!IsDecimalNumber(text))
    return Min;
  for (char& c : text)
    if (c == ',')
      c = '.';
  // from_chars takes no leading plus sign and ignores the locale the toolkit may have set.
  const size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
  double value = Min;
  const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range && AboveOne(text))
    return text[start] == '-' ? Min : Max;
  if (error == std::errc::result_out_of_range)
    value = 0; // too small for a double: an underflow, not an overflow
  else if (error != std::errc() || end != text.data() + text.size())
    return Min;
  if (value < Min)
    return Min;
  if (value > Max)
    return Max;
  return value;
}

TVolume SelectedVolume(const TGenerateAnalizeData& Data) {
  TVolume volume;
  for (const TSymbolEntry& entry : Data.Symbols)
    if (entry.IsSelected)
      volume.Sum += entry.Weight;
  volume.Percent = RoundHalfEven(volume.Sum);
  return volume;
}

bool EqualiseWeights(TGenerateAnalizeData& Data) {
  int selected = 0;
  for (const TSymbolEntry& entry : Data.Symbols)
    selected += entry.IsSelected ? 1 : 0;
  if (selected == 0)
    return false;
  for (TSymbolEntry& entry : Data.Symbols)
    if (entry.IsSelected)
      entry.Weight = 100.0 / selected;
  return true;
}

void ResetSymbols(TGenerateAnalizeData& Data) {
  for (TSymbolEntry& entry : Data.Symbols) {
    entry.IsSelected = false;
    entry.Count = 0;
    entry.Weight = 0;
  }
}

std::string WeightDigits(const std::string& Text) {
  std::string kept;
  for (char c : Text)
    if (IsDigit(c) || c == ',')
      kept += c;
  return kept;
}
