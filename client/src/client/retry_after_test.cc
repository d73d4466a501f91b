/*
 * Checks retry_after_seconds against a table of header values and the seconds each must give,
 * printing the value on failure.
 */
#include "client/retry_after.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

TEST(RetryAfterSeconds, ReadsPlainDecimalNumbersOnly) {
  // The largest 64-bit value is accepted and one more overflows. Any sign but a single leading
  // "+", fractions, dates, whitespace, non-ASCII bytes and an embedded NUL all give the default.
  const std::pair<std::optional<std::string_view>, std::uint64_t> cases[] = {
      {std::nullopt, 5},
      {"", 5},
      {"7", 7},
      {"+7", 7},
      {"0", 0},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615ull},
      {"18446744073709551616", 5},
      {"99999999999999999999", 5},
      {"-1", 5},
      {"+", 5},
      {"-", 5},
      {"++1", 5},
      {"1.5", 5},
      {"1 ", 5},
      {"1\t", 5},
      {"Wed, 21 Oct 2015 07:28:00 GMT", 5},
      {"\xc3\xa9", 5},
      {std::string_view("1\0", 2), 5},
  };
  for (const auto& [value, seconds] : cases)
    EXPECT_EQ(retry_after_seconds(value), seconds) << (value ? *value : "<none>");
}

}  // namespace
}  // namespace vemra::norvale
