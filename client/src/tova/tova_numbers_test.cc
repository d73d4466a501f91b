/*
 * Checks tova_angle_text in its three regimes: named angles within 1e-10 of a multiple of pi,
 * whole numbers written exactly, and other values with ten decimals rounded from the double's
 * exact value.
 */
#include "tova/tova_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vemra::norvale {
namespace {

// The same literal as the named angle in tova_numbers.cc, so kPi / 4 matches exactly.
constexpr double kPi = 3.141592653589793;
const double inf = std::numeric_limits<double>::infinity();

struct Case {
  double value;
  const char* text;
};

// Offsets of 5e-11 and 9e-11 still give the name, while 2e-10 and 1e-9 fall outside the tolerance
// and print as decimals.
TEST(TovaAngleText, NamesTheMultiplesOfPiWithinTheTolerance) {
  const Case cases[] = {
      {kPi, "pi"},
      {-kPi, "-pi"},
      {kPi / 2 + 5e-11, "pi/2"},
      {-kPi / 2 - 5e-11, "-pi/2"},
      {kPi / 4, "pi/4"},
      {-kPi / 4 + 9e-11, "-pi/4"},
      // Just outside the tolerance: a plain number again.
      {kPi + 2e-10, "3.1415926538"},
      {kPi / 4 - 1e-9, "0.7853981624"},
      {kPi * 3 / 4, "2.3561944902"},
  };
  for (const Case& c : cases) EXPECT_EQ(tova_angle_text(c.value), c.text) << c.text;
}

TEST(TovaAngleText, WholeNumbersExactly) {
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0, "1"},
      {-1.0, "-1"},
      {3.0, "3"},
      {-250.0, "-250"},
      {4503599627370497.0, "4503599627370497"},
      {1e23, "99999999999999991611392"},
      {-1e23, "-99999999999999991611392"},
  };
  for (const Case& c : cases) EXPECT_EQ(tova_angle_text(c.value), c.text) << c.text;

  // The largest double prints in full, all 309 digits, because whole numbers always use zero
  // decimals.
  const std::string max = tova_angle_text(std::numeric_limits<double>::max());
  EXPECT_EQ(max.size(), 309u);
  EXPECT_TRUE(max.starts_with("17976931348623157081")) << max;
}

// Values below half of the tenth decimal round to "0", or to "-0" when negative. Exact ties round
// to even.
TEST(TovaAngleText, OtherwiseTenDecimalsWithoutTrailingZeros) {
  const Case cases[] = {
      {0.25, "0.25"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333"},
      {2.0 / 3, "0.6666666667"},
      {-2.0 / 3, "-0.6666666667"},
      {1e-10, "0.0000000001"},
      {1e-11, "0"},
      {-1e-11, "-0"},
      {std::numeric_limits<double>::denorm_min(), "0"},
      // Rounded from the double's exact value, 1.00000000005000000041...
      {1.00000000005, "1.0000000001"},
      // Exact ties: 2^-11 = 0.00048828125 and 3 * 2^-11 = 0.00146484375 go to even.
      {0.00048828125, "0.0004882812"},
      {0.00146484375, "0.0014648438"},
      {std::nan(""), "NaN"},
      {-std::nan(""), "NaN"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(tova_angle_text(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace vemra::norvale
