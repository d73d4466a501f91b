/*
 * Formats a parameter value as TOVA text. A value within 1e-10 of one of six named multiples of pi
 * gives the name. Zero gives "0". NaN, the infinities and whole numbers use zero decimals.
 * Anything else uses ten decimals with trailing zeros cut off.
 */
#include "tova/tova_numbers.h"

#include <cmath>

#include "debug/number_text.h"

namespace vemra::norvale {

namespace {

struct NamedAngle {
  double value;
  const char* text;
};

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;

// The six angles lie far apart, so at most one of them is within the tolerance of any value.
constexpr NamedAngle kNamedAngles[] = {
    {kPi, "pi"},          {-kPi, "-pi"},          {kHalfPi, "pi/2"},
    {-kHalfPi, "-pi/2"}, {kQuarterPi, "pi/4"}, {-kQuarterPi, "-pi/4"},
};

}  // namespace

std::string tova_angle_text(double value) {
  for (const NamedAngle& angle : kNamedAngles) {
    // NaN fails every comparison here and below, so it reaches the non-finite branch.
    if (std::fabs(value - angle.value) < 1e-10) return angle.text;
  }
  // Catches -0.0 as well, so it prints as "0" rather than "-0".
  if (value == 0) return "0";
  // NaN and the infinities are written by name, whole numbers exactly.
  if (!std::isfinite(value) || value - std::trunc(value) == 0) return fixed_decimal_text(value, 0);
  std::string text = fixed_decimal_text(value, 10);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace vemra::norvale
