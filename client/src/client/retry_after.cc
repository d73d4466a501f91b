/*
 * Parses a Retry-After value as whole seconds. Anything but a plain decimal that fits in 64 bits
 * gives the default of 5, and no cap such as kMaxRetryAfterSeconds is applied here.
 */
#include "client/retry_after.h"

#include <limits>

namespace vemra::norvale {

std::uint64_t retry_after_seconds(std::optional<std::string_view> value) {
  constexpr std::uint64_t kDefault = 5;
  if (!value || value->empty()) return kDefault;
  for (char c : *value) {
    const auto byte = static_cast<unsigned char>(c);
    // A tab passes this check but then fails the digit loop, so "1\t" still gives 5.
    if (byte != '\t' && (byte < 0x20 || byte > 0x7e)) return kDefault;
  }
  std::string_view digits = *value;
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return kDefault;

  std::uint64_t seconds = 0;
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  for (char c : digits) {
    if (c < '0' || c > '9') return kDefault;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Overflow is checked before multiplying. For "18446744073709551616", seconds is
    // 1844674407370955161 while (kMax - 6) / 10 is 1844674407370955160, so the default is
    // returned; a last digit of 5 would pass.
    if (seconds > (kMax - digit) / 10) return kDefault;
    seconds = seconds * 10 + digit;
  }
  return seconds;
}

}  // namespace vemra::norvale
