#include "debug/number_text.h"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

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

namespace {

// Where a form switches from plain decimal to mantissa and exponent, and
// how it writes the exponent.
struct NumberForm {
  int lowest_plain_exponent;   // of the first digit, inclusive
  int highest_plain_exponent;  // inclusive
  bool signed_two_digit_exponent;
};

constexpr NumberForm kDebugForm{-4, 15, false};
constexpr NumberForm kJsonForm{-4, 14, true};

void append_exponent(std::string& out, int exponent, bool signed_two_digits) {
  out += 'e';
  if (!signed_two_digits) {
    out += std::to_string(exponent);
    return;
  }
  out += exponent < 0 ? '-' : '+';
  const std::string magnitude = std::to_string(std::abs(exponent));
  if (magnitude.size() < 2) out += '0';
  out += magnitude;
}

// "d.ddd" (or "d" alone) followed by the exponent.
void append_scientific(std::string& out, const DecimalDigits& d, const NumberForm& form) {
  out += d.digits[0];
  if (d.digits.size() > 1) {
    out += '.';
    out.append(d.digits, 1);
  }
  append_exponent(out, d.exponent, form.signed_two_digit_exponent);
}

// "0.000ddd", "ddd.ddd" or "ddd000.0": at least one digit after the point.
void append_plain(std::string& out, const DecimalDigits& d) {
  if (d.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
    out += d.digits;
    return;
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
}

// The shortest digits decide the layout, so a value that rounds to a power
// of ten is laid out as that power: 1e23, stored a little below it, is
// "1e+23" and not "9.999999999999999e+22".
std::string finite_text(double value, const NumberForm& form) {
  const DecimalDigits d = shortest_digits(value);
  std::string out = d.negative ? "-" : "";
  const bool plain = value == 0 || (d.exponent >= form.lowest_plain_exponent &&
                                    d.exponent <= form.highest_plain_exponent);
  if (plain) {
    append_plain(out, d);
  } else {
    append_scientific(out, d, form);
  }
  return out;
}

// "NaN", "inf" or "-inf" for the values that are not finite, which every
// form writes alike.
std::optional<std::string> non_finite_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return std::nullopt;
}

std::string number_text(double value, const NumberForm& form) {
  if (auto text = non_finite_text(value)) return *text;
  return finite_text(value, form);
}

// Fixed notation: rounded to `decimals` fractional digits, or the shortest
// text that reads back exactly. The buffer holds the longest such text of any
// finite double (about 330 bytes).
std::string fixed_text(double value, std::optional<int> decimals) {
  if (auto text = non_finite_text(value)) return *text;
  std::array<char, 400> buffer;
  const auto [end, ec] =
      decimals ? std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::fixed,
                               *decimals)
               : std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::fixed);
  if (ec != std::errc()) return {};
  return std::string(buffer.begin(), end);
}

}  // namespace

std::string float_text(double value) { return number_text(value, kDebugForm); }

std::string json_float_text(double value) { return number_text(value, kJsonForm); }

std::string plain_shortest_text(double value) { return fixed_text(value, std::nullopt); }

std::string fixed_decimal_text(double value, int decimals) { return fixed_text(value, decimals); }

}  // namespace vemra
