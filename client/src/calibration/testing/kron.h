#pragma once

#include <span>
#include <vector>

#include "calibration/inverse_confusion.h"

namespace vemra::norvale {

// The Kronecker product A (x) B of a square row-major matrix A and a 2 x 2
// matrix B: A's indices become the high part of the result's indices and B's
// the low bit. A's side is the integer square root of its length; entries
// past side^2 are ignored. The result has (2 side)^2 entries, so this is for
// small matrices: the correction itself never builds one.
std::vector<double> kron(std::span<const double> a, const Matrix2& b);

}  // namespace vemra::norvale
