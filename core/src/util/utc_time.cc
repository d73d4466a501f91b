/*
 * Reads the current time at nanosecond resolution and formats a UtcDateTime as date, time, trimmed
 * fraction and a zero offset.
 */
#include "util/utc_time.h"

#include <cstdio>
#include <cstdlib>

namespace vemra {

UtcDateTime utc_now() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string format_utc_date_time(UtcDateTime t) {
  using namespace std::chrono;
  // floor rounds toward the earlier day, so times before 1970 still leave a non-negative time of
  // day.
  const auto day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss time{t - day};

  const int y = static_cast<int>(date.year());
  char fraction[16];
  std::snprintf(fraction, sizeof fraction, "%09lld",
                static_cast<long long>(time.subseconds().count()));
  std::string frac = fraction;
  while (frac.size() > 1 && frac.back() == '0') frac.pop_back();

  char text[96];
  std::snprintf(text, sizeof text, "%s%04d-%02u-%02u %lld:%02lld:%02lld.%s +00:00:00",
                y < 0 ? "-" : "", std::abs(y), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<long long>(time.hours().count()),
                static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()), frac.c_str());
  return text;
}

}  // namespace vemra
