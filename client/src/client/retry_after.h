#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vemra::norvale {

// The pause, in whole seconds, that a 429 reply's first Retry-After value
// asks for: a plain decimal number with an optional "+"; 5 when the header is
// missing or anything else.
std::uint64_t retry_after_seconds(std::optional<std::string_view> value);

// The longest pause the client takes for a 429, so that one reply cannot
// block a call for an unreasonable time.
inline constexpr std::uint64_t kMaxRetryAfterSeconds = 300;

}  // namespace vemra::norvale
