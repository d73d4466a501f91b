/*
 * Turns a share of the shots into a whole count, clamped to the unsigned 64-bit range.
 */
#include "calibration/shot_count.h"

#include <cmath>
#include <limits>

namespace vemra::norvale {

std::uint64_t shot_count(double share, std::uint64_t shots) {
  const double scaled = std::round(share * static_cast<double>(shots));
  if (!(scaled > 0)) return 0;  // NaN and anything not above zero
  constexpr double kTwoTo64 = 18446744073709551616.0;
  // Converting a double at or above 2^64 to uint64 is undefined, so it saturates before the cast.
  if (scaled >= kTwoTo64) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(scaled);
}

}  // namespace vemra::norvale
