#pragma once

#include <cstdint>

namespace vemra::norvale {

// The count of an outcome with this share of the shots: share x shots,
// rounded to the nearest whole number with halves away from zero, and
// saturated: NaN and values below zero give 0, values at or above 2^64 give
// the largest 64-bit count.
std::uint64_t shot_count(double share, std::uint64_t shots);

}  // namespace vemra::norvale
