#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vemra::norvale {

// The qubit number of a qubit name: "Q", an optional '+', then one or more
// ASCII digits whose value fits 32 bits (leading zeros allowed). Anything
// else, spaces and lower case included, is not a qubit name; callers skip it.
// Defined here, so that callers keep the optional in registers.
inline std::optional<std::uint32_t> parse_qubit_name(std::string_view text) {
  if (text.empty() || text.front() != 'Q') return std::nullopt;
  text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;  // stops long before 64 bits overflow
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace vemra::norvale
