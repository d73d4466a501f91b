#pragma once

#include <chrono>
#include <string>

namespace vemra {

// A UTC date and time with nanosecond resolution.
using UtcDateTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// The current UTC wall-clock time.
UtcDateTime utc_now();

// "2026-03-07 9:05:03.25 +00:00:00": the date, the hour without a leading
// zero, the fraction of the second without trailing zeros (at least one
// digit), and the UTC offset.
std::string format_utc_date_time(UtcDateTime t);

}  // namespace vemra
