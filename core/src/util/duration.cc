#include "util/duration.h"

#include <cmath>

namespace vemra {
namespace {

// `whole`, then the fraction written with `digits` digits and its trailing
// zeros dropped (nothing at all when the fraction is zero), then `unit`.
std::string with_fraction(std::uint64_t whole, std::uint32_t fraction, int digits,
                          const char* unit) {
  std::string text = std::to_string(whole);
  if (fraction != 0) {
    std::string frac = std::to_string(fraction);
    frac.insert(0, static_cast<std::size_t>(digits) - frac.size(), '0');
    frac.erase(frac.find_last_not_of('0') + 1);
    text += '.';
    text += frac;
  }
  return text + unit;
}

}  // namespace

std::optional<Duration> duration_from_seconds(double seconds) {
  constexpr double kTwoTo64 = 18446744073709551616.0;
  if (!(seconds >= 0) || !(seconds < kTwoTo64)) return std::nullopt;  // NaN fails both
  const double whole = std::floor(seconds);
  auto secs = static_cast<std::uint64_t>(whole);
  // Exact: a double minus its floor loses nothing.
  auto nanos = static_cast<std::uint64_t>(std::llround((seconds - whole) * 1e9));
  if (nanos >= Duration::kNanosPerSec) {
    secs += 1;
    nanos -= Duration::kNanosPerSec;
  }
  return Duration{secs, static_cast<std::uint32_t>(nanos)};
}

std::string format_duration(Duration d) {
  if (d.secs > 0) return with_fraction(d.secs, d.nanos, 9, "s");
  if (d.nanos >= 1'000'000) return with_fraction(d.nanos / 1'000'000, d.nanos % 1'000'000, 6, "ms");
  if (d.nanos >= 1'000) return with_fraction(d.nanos / 1'000, d.nanos % 1'000, 3, "\u00b5s");
  return std::to_string(d.nanos) + "ns";
}

}  // namespace vemra
