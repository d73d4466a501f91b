/*
 * Parses "Q", an optional '+' and decimal digits into a qubit number, so "Q+007" gives 7 while
 * "Q", "q7" and "Q 7" give nothing.
 */
#include "device_config/qubit_name.h"

namespace vemra::norvale {

std::optional<std::uint32_t> parse_qubit_name(std::string_view text) {
  if (text.empty() || text.front() != 'Q') return std::nullopt;
  text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // "Q4294967295" is accepted and "Q4294967296" refused at its last digit.
    if (value > UINT32_MAX) return std::nullopt;  // stops long before 64 bits overflow
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace vemra::norvale
