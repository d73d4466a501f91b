#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace vemra::norvale {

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

// The shortest-unit text of a duration: "120s", "2.5s", "250ms", "1.5µs", "0ns".
std::string format_duration(Duration d);

}  // namespace vemra::norvale
