#include "debug/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vemra {
namespace {

TEST(FloatText, PlainDecimalAndExponentForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {2.0, "2.0"},
      {1.5, "1.5"},
      {-1.0, "-1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {1e-5, "1e-5"},
      {2.5e-7, "2.5e-7"},
      {-2.5e-7, "-2.5e-7"},
      {1e16, "1e16"},
      {1.5e16, "1.5e16"},
      {9999999999999998.0, "9999999999999998.0"},
      {123456.789, "123456.789"},
      {100.0, "100.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e300, "1e300"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308"},
      {std::nan(""), "NaN"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(float_text(c.value), c.text) << c.text;
}

}  // namespace
}  // namespace vemra
