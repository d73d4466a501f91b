#pragma once

#include <string>

namespace vemra {

// The shortest decimal digits that read back as the same finite double:
// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^(exponent + 1), that is, the
// first digit stands at the place 10^exponent. Zero is the single digit "0"
// with exponent 0.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// Requires a finite value.
DecimalDigits shortest_digits(double value);

// The number form used in debug texts and error messages: plain decimal with
// at least one fractional digit for zero and magnitudes in [1e-4, 1e16)
// ("2.0", "-0.0", "0.0001"), mantissa and exponent otherwise ("1e16",
// "2.5e-7"), and "NaN", "inf", "-inf".
std::string float_text(double value);

}  // namespace vemra
