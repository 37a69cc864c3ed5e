/*
 * Turns text into 32-bit integers. TryStrToInt parses in one pass: leading spaces, sign,
 * hexadecimal prefix, then digits to the very end, so a trailing space fails. StrToIntDef and
 * StrToInt wrap it and differ only in how they answer a failure.
 */
#include "Errors.h"

#include <cstdint>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

} // namespace

bool TryStrToInt(const std::string& S, int& Value) {
  size_t i = 0;
  const size_t n = S.size();
  while (i < n && S[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (S[i] == '-' || S[i] == '+')) {
    negative = S[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < n && S[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < n && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Empty text, or a sign or prefix with no digits after it, ends here.
  if (i >= n)
    return false;
  uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = hex ? HexDigit(S[i]) : (S[i] >= '0' && S[i] <= '9' ? S[i] - '0' : -1);
    if (digit < 0)
      return false;
    // The limit is checked after each digit, so the 64-bit sum cannot wrap however long the text
    // is.
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
    // Hexadecimal may spell the whole 32-bit pattern (system colours); decimal must fit.
    if (magnitude > (hex ? 0xFFFFFFFFull : 0x80000000ull))
      return false;
  }
  // "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
  if (hex) {
    const auto bits = static_cast<uint32_t>(magnitude);
    const auto value = static_cast<int32_t>(bits);
    Value = negative ? static_cast<int>(-static_cast<int64_t>(value)) : value;
    return true;
  }
  // The loop lets 2147483648 through for "-2147483648"; without the minus it is out of range.
  if (!negative && magnitude > 0x7FFFFFFFull)
    return false;
  Value = static_cast<int>(negative ? -static_cast<int64_t>(magnitude)
                                    : static_cast<int64_t>(magnitude));
  return true;
}

int StrToIntDef(const std::string& S, int Default) {
  int value = 0;
  return TryStrToInt(S, value) ? value : Default;
}

int StrToInt(const std::string& S) {
  int value = 0;
  if (!TryStrToInt(S, value))
    throw EConvertError(S);
  return value;
}
