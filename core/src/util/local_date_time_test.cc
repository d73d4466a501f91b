/*
 * Tests LocalDateTime three ways: texts that must parse and print back unchanged, texts that must
 * be refused, and comparisons and range limits checked through from_fields.
 */
#include "util/local_date_time.h"

#include <gtest/gtest.h>

#include <array>

namespace vemra {
namespace {

TEST(LocalDateTime, ParsesTheStrictFormAndWritesItBack) {
  // The leap days include 2000 and year 0, both divisible by 400. Years 0000 and 9999 are the two
  // ends of the accepted range.
  const char* texts[] = {
      "2024-03-05 14:07:09", "2024-02-29 23:59:59", "2000-02-29 00:00:00",
      // Far outside the range a nanosecond count from 1970 can hold.
      "0000-01-01 00:00:00", "0000-02-29 12:00:00", "1500-12-31 23:59:59",
      "2263-01-01 00:00:00", "9999-12-31 23:59:59",
  };
  for (const char* text : texts) {
    const auto t = LocalDateTime::parse(text);
    ASSERT_TRUE(t.has_value()) << text;
    EXPECT_EQ(t->to_string(), text);
  }
  // Year 17 prints as 0017, yet each accessor returns the plain number.
  const auto t = *LocalDateTime::parse("0017-11-08 05:04:03");
  EXPECT_EQ((std::array{t.year(), t.month(), t.day(), t.hour(), t.minute(), t.second()}),
            (std::array{17, 11, 8, 5, 4, 3}));
}

TEST(LocalDateTime, RefusesAnythingElse) {
  // Each text is refused either for its shape or for a field out of range. Shape failures include
  // length, separator, sign, fraction and tab. 1900 is divisible by 100 but not by 400, so it has
  // no February 29.
  const char* texts[] = {
      "",
      "2024-3-5 14:07:09",      // not padded
      "2024-03-05 4:07:09",
      "2024-03-05T14:07:09",    // ISO separator
      "2024-03-05 14:07:09 ",   // trailing blank
      " 2024-03-05 14:07:09",
      "2024-03-05 14:07:09.5",
      "2024-03-05 14:07",
      "+2024-03-05 14:07:09",
      "-024-03-05 14:07:09",
      "2024/03/05 14:07:09",
      "2024-02-30 00:00:00",    // no such day
      "2023-02-29 00:00:00",
      "1900-02-29 00:00:00",
      "2024-04-31 00:00:00",
      "2024-00-10 00:00:00",
      "2024-13-10 00:00:00",
      "2024-03-00 00:00:00",
      "2024-03-05 24:00:00",
      "2024-03-05 23:60:00",
      "2024-03-05 23:59:60",    // no leap seconds
      "2024-03-05 1a:00:00",
      "2024-03-05\t14:07:09",
  };
  for (const char* text : texts) EXPECT_EQ(LocalDateTime::parse(text), std::nullopt) << text;
}

TEST(LocalDateTime, ComparesChronologically) {
  // The year decides first: 0999 comes before 1000 although every other field of the earlier value
  // is larger.
  const auto earlier = *LocalDateTime::parse("0999-12-31 23:59:59");
  const auto later = *LocalDateTime::parse("1000-01-01 00:00:00");
  EXPECT_LT(earlier, later);
  EXPECT_EQ(later, *LocalDateTime::from_fields(1000, 1, 1, 0, 0, 0));
  // Years outside 0 to 9999 are refused by from_fields itself, without any text involved.
  EXPECT_EQ(LocalDateTime::from_fields(10000, 1, 1, 0, 0, 0), std::nullopt);
  EXPECT_EQ(LocalDateTime::from_fields(-1, 1, 1, 0, 0, 0), std::nullopt);
}

}  // namespace
}  // namespace vemra
