#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace vemra {

// A span of time as whole seconds plus nanoseconds. Seconds run over the whole
// unsigned 64-bit range, which no count of nanoseconds could hold.
struct Duration {
  std::uint64_t secs = 0;
  std::uint32_t nanos = 0;  // always below 1'000'000'000

  static constexpr std::uint32_t kNanosPerSec = 1'000'000'000;

  static constexpr Duration from_secs(std::uint64_t s) { return {s, 0}; }
  static constexpr Duration from_millis(std::uint64_t ms) {
    return {ms / 1000, static_cast<std::uint32_t>(ms % 1000) * 1'000'000};
  }
  constexpr bool is_zero() const { return secs == 0 && nanos == 0; }

  friend constexpr auto operator<=>(const Duration&, const Duration&) = default;
};

// a - b, or zero when b is the later one.
constexpr Duration saturating_sub(Duration a, Duration b) {
  if (a <= b) return {};
  if (a.nanos >= b.nanos) return {a.secs - b.secs, a.nanos - b.nanos};
  return {a.secs - b.secs - 1, a.nanos + Duration::kNanosPerSec - b.nanos};
}

// A number of seconds as a duration, to the nearest nanosecond; nothing for
// a negative, NaN or infinite value, or one of 2^64 seconds or more.
std::optional<Duration> duration_from_seconds(double seconds);

// The shortest-unit text of a duration: "120s", "2.5s", "250ms", "1.5µs", "0ns".
std::string format_duration(Duration d);

}  // namespace vemra
