#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vemra::norvale {

// The qubit number of a qubit name: "Q", an optional '+', then one or more
// ASCII digits whose value fits 32 bits (leading zeros allowed). Anything
// else, spaces and lower case included, is not a qubit name; callers skip it.
std::optional<std::uint32_t> parse_qubit_name(std::string_view text);

}  // namespace vemra::norvale
