/*
 * Checks format_duration against a table. Whole seconds print bare and a fraction drops its
 * trailing zeros. Under one second, the largest unit reached is used. The largest Duration keeps
 * all nine digits.
 */
#include "util/duration.h"

#include <gtest/gtest.h>

#include <utility>

namespace vemra {
namespace {

TEST(FormatDuration, UsesTheShortestUnit) {
  const std::pair<Duration, const char*> cases[] = {
      {{120, 0}, "120s"},
      {{3, 0}, "3s"},
      {{2, 500'000'000}, "2.5s"},
      {{1, 1}, "1.000000001s"},
      {{0, 250'000'000}, "250ms"},
      {{0, 500'000'000}, "500ms"},
      {{0, 1'500'000}, "1.5ms"},
      {{0, 1'000'000}, "1ms"},
      {{0, 1'500}, "1.5\u00b5s"},
      {{0, 999}, "999ns"},
      {{0, 0}, "0ns"},
      {{UINT64_MAX, 999'999'999}, "18446744073709551615.999999999s"},
  };
  for (const auto& [d, text] : cases) EXPECT_EQ(format_duration(d), text);
}

}  // namespace
}  // namespace vemra
