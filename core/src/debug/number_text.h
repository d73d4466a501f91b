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

// Every text below is made from the shortest digits, so each reads back as
// the same double; the forms differ only in where they switch to an exponent
// and how they write it.

// The number form used in debug texts and error messages: plain decimal with
// at least one fractional digit for zero and magnitudes in [1e-4, 1e16)
// ("2.0", "-0.0", "0.0001"), mantissa and exponent otherwise ("1e16",
// "2.5e-7"), and "NaN", "inf", "-inf".
std::string float_text(double value);

// The form of a floating-point number in JSON text: plain decimal with at
// least one fractional digit for zero and magnitudes in [1e-4, 1e15)
// ("2.0", "0.0001", "123456789012345.0"), mantissa and a signed exponent of
// at least two digits otherwise ("1e+15", "1.5e-05", "1e+23"). JSON has no
// text for NaN and the infinities; they come out as float_text writes them.
std::string json_float_text(double value);

// Plain decimals without an exponent, from the double's exact value rather
// than from its shortest digits: 1e23 is "99999999999999991611392". NaN and
// the infinities come out as float_text writes them.

// The shortest such text that reads back as the same double: "2.5", "-1",
// "0.0000001".
std::string plain_shortest_text(double value);

// Correctly rounded to `decimals` fractional digits, an exact tie to even as
// the C library's "%.*f" does: "0.3333333333" for 1/3 to ten, "2.50" for 2.5
// to two.
std::string fixed_decimal_text(double value, int decimals);

}  // namespace vemra
