#include "client/duration.h"

namespace vemra::norvale {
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

std::string format_duration(Duration d) {
  if (d.secs > 0) return with_fraction(d.secs, d.nanos, 9, "s");
  if (d.nanos >= 1'000'000) return with_fraction(d.nanos / 1'000'000, d.nanos % 1'000'000, 6, "ms");
  if (d.nanos >= 1'000) return with_fraction(d.nanos / 1'000, d.nanos % 1'000, 3, "\u00b5s");
  return std::to_string(d.nanos) + "ns";
}

}  // namespace vemra::norvale
