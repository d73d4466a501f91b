#include "debug/number_text.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vemra {

DecimalDigits shortest_digits(double value) {
  assert(std::isfinite(value));
  // Scientific form of the shortest round trip: "-d.ddde-XX".
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific);
  assert(ec == std::errc());
  const char* p = buffer;
  DecimalDigits out;
  if (*p == '-') {
    out.negative = true;
    ++p;
  }
  while (p < end && *p != 'e') {
    if (*p != '.') out.digits.push_back(*p);
    ++p;
  }
  ++p;  // 'e'
  std::from_chars(*p == '+' ? p + 1 : p, end, out.exponent);
  return out;
}

std::string float_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  const DecimalDigits d = shortest_digits(value);
  std::string out = d.negative ? "-" : "";
  const double magnitude = std::fabs(value);
  if (value != 0 && (magnitude < 1e-4 || magnitude >= 1e16)) {
    out += d.digits[0];
    if (d.digits.size() > 1) {
      out += '.';
      out.append(d.digits, 1);
    }
    out += 'e';
    out += std::to_string(d.exponent);
    return out;
  }
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return out;
  }
  const auto whole = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() <= whole) {
    out += d.digits;
    out.append(whole - d.digits.size(), '0');
    out += ".0";
  } else {
    out.append(d.digits, 0, whole);
    out += '.';
    out.append(d.digits, whole);
  }
  return out;
}

}  // namespace vemra
