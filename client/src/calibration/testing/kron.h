#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "calibration/inverse_confusion.h"

namespace vemra::norvale::testing {

// The Kronecker product A (x) B of a square row-major matrix A and a 2 x 2
// matrix B: A's indices become the high part of the result's indices and B's
// the low bit. A's side is the integer square root of its length; entries
// past side^2 are ignored. The result has (2 side)^2 entries, so this is for
// small matrices: the correction itself never builds one, only the dense
// oracle of its tests does.
inline std::vector<double> kron(std::span<const double> a, const Matrix2& b) {
  const auto m = static_cast<std::size_t>(std::sqrt(static_cast<double>(a.size())));
  const std::size_t side = 2 * m;
  std::vector<double> out(side * side, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < m; ++j) {
      const double x = a[i * m + j];
      double* upper = &out[(2 * i) * side + 2 * j];
      double* lower = upper + side;
      upper[0] = x * b[0];
      upper[1] = x * b[1];
      lower[0] = x * b[2];
      lower[1] = x * b[3];
    }
  }
  return out;
}

}  // namespace vemra::norvale::testing
