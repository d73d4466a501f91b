#include "tova/tova_numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace vemra::norvale {

namespace {

// Fixed notation, without exponent: correctly rounded to `precision`
// fractional digits, or the shortest text that reads back exactly. The
// buffer holds the longest such text of any finite double (about 330 bytes).
std::string fixed_text(double value, std::optional<int> precision) {
  std::array<char, 400> buffer;
  const auto [end, ec] =
      precision ? std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::fixed,
                                *precision)
                : std::to_chars(buffer.begin(), buffer.end(), value, std::chars_format::fixed);
  if (ec != std::errc()) return {};
  return std::string(buffer.begin(), end);
}

std::optional<std::string> non_finite_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return std::nullopt;
}

struct NamedAngle {
  double value;
  const char* text;
};

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;

constexpr NamedAngle kNamedAngles[] = {
    {kPi, "pi"},          {-kPi, "-pi"},          {kHalfPi, "pi/2"},
    {-kHalfPi, "-pi/2"}, {kQuarterPi, "pi/4"}, {-kQuarterPi, "-pi/4"},
};

}  // namespace

std::string tova_angle_text(double value) {
  for (const NamedAngle& angle : kNamedAngles) {
    if (std::fabs(value - angle.value) < 1e-10) return angle.text;
  }
  if (value == 0) return "0";
  if (auto text = non_finite_text(value)) return *text;
  if (value - std::trunc(value) == 0) return fixed_text(value, 0);

  // Correctly rounded from the double's exact value, so an exact tie breaks
  // to even, as the C library's "%.10f" does.
  std::string text = fixed_text(value, 10);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text;
}

std::string plain_shortest_text(double value) {
  if (auto text = non_finite_text(value)) return *text;
  return fixed_text(value, std::nullopt);
}

}  // namespace vemra::norvale
