#include "debug/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace vemra {
namespace {

// Each value in both forms: the debug form switches to an exponent at 1e16
// and writes it bare, the JSON form at 1e15 with a sign and two digits.
TEST(NumberText, DebugAndJsonForms) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* debug;
    const char* json;
  } cases[] = {
      {2.0, "2.0", "2.0"},
      {1.5, "1.5", "1.5"},
      {-1.0, "-1.0", "-1.0"},
      {0.0, "0.0", "0.0"},
      {-0.0, "-0.0", "-0.0"},
      {0.0001, "0.0001", "0.0001"},
      {0.00012, "0.00012", "0.00012"},
      {1e-5, "1e-5", "1e-05"},
      {2.5e-7, "2.5e-7", "2.5e-07"},
      {-2.5e-7, "-2.5e-7", "-2.5e-07"},
      {999999999999999.0, "999999999999999.0", "999999999999999.0"},
      {123456789012345.6, "123456789012345.6", "123456789012345.6"},
      {1e15, "1000000000000000.0", "1e+15"},
      {1.5e15, "1500000000000000.0", "1.5e+15"},
      {1e16, "1e16", "1e+16"},
      {1.5e16, "1.5e16", "1.5e+16"},
      {9999999999999998.0, "9999999999999998.0", "9.999999999999998e+15"},
      {123456.789, "123456.789", "123456.789"},
      {100.0, "100.0", "100.0"},
      {0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"},
      // Stored just below 1e23; the shortest digits that read back are "1".
      {1e23, "1e23", "1e+23"},
      {1e100, "1e100", "1e+100"},
      {1e300, "1e300", "1e+300"},
      {5e-324, "5e-324", "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e308", "1.7976931348623157e+308"},
      // JSON has no text for these; messages show them as the debug form does.
      {std::nan(""), "NaN", "NaN"},
      {inf, "inf", "inf"},
      {-inf, "-inf", "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(float_text(c.value), c.debug) << c.debug;
    EXPECT_EQ(json_float_text(c.value), c.json) << c.json;
  }
}

// Doubles spread over the whole range by their bit patterns: both forms read
// back as the very same value, sign of zero included.
TEST(NumberText, EveryFormReadsBackExactly) {
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    double value;
    std::memcpy(&value, &state, sizeof value);
    if (!std::isfinite(value)) continue;
    for (const std::string& text : {float_text(value), json_float_text(value)}) {
      const double back = std::strtod(text.c_str(), nullptr);
      ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
  }
}

TEST(PlainShortestText, ShortestRoundTripWithoutExponent) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {2.5, "2.5"},
      {-1.0, "-1"},
      {2.99999999999, "2.99999999999"},
      {1e-7, "0.0000001"},
      // The exact value is one digit shorter than "1" and 23 zeros.
      {1e23, "99999999999999991611392"},
      {0.1 + 0.2, "0.30000000000000004"},
      {std::nan(""), "NaN"},
      {inf, "inf"},
      {-inf, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_shortest_text(c.value), c.text) << c.text;
  // The longest text of all: "-0.", 323 zeros and "5".
  EXPECT_EQ(plain_shortest_text(-std::numeric_limits<double>::denorm_min()).size(), 327u);
}

}  // namespace
}  // namespace vemra
