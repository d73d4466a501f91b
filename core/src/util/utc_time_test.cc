/*
 * Checks format_utc_date_time against fixed times that at builds from a date plus hours, minutes,
 * seconds and nanoseconds.
 */
#include "util/utc_time.h"

#include <gtest/gtest.h>

namespace vemra {
namespace {

using namespace std::chrono;

UtcDateTime at(year_month_day d, hours h, minutes m, seconds s, nanoseconds ns = nanoseconds{0}) {
  return sys_days{d} + h + m + s + ns;
}

TEST(FormatUtcDateTime, WritesTheSubmissionTimeForm) {
  // Cases cover a trimmed fraction, no fraction, all nine digits, a single nanosecond and a date
  // before 1970.
  const std::pair<UtcDateTime, const char*> cases[] = {
      {at(2026y / 3 / 7, 9h, 5min, 3s, 250ms), "2026-03-07 9:05:03.25 +00:00:00"},
      {at(2026y / 3 / 7, 9h, 5min, 3s), "2026-03-07 9:05:03.0 +00:00:00"},
      {at(2026y / 12 / 31, 23h, 59min, 59s, 999'999'999ns), "2026-12-31 23:59:59.999999999 +00:00:00"},
      {at(1970y / 1 / 1, 0h, 0min, 0s, 1ns), "1970-01-01 0:00:00.000000001 +00:00:00"},
      {at(1701y / 6 / 1, 12h, 0min, 0s), "1701-06-01 12:00:00.0 +00:00:00"},
  };
  for (const auto& [t, text] : cases) EXPECT_EQ(format_utc_date_time(t), text);
}

}  // namespace
}  // namespace vemra
