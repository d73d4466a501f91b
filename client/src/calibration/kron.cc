/*
 * Kronecker product of a square row-major matrix with a 2 x 2 one: each entry x of a becomes the
 * block x times b.
 */
#include "calibration/kron.h"

#include <cmath>
#include <cstddef>

namespace vemra::norvale {

std::vector<double> kron(std::span<const double> a, const Matrix2& b) {
  const auto m = static_cast<std::size_t>(std::sqrt(static_cast<double>(a.size())));
  const std::size_t side = 2 * m;
  std::vector<double> out(side * side, 0.0);
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < m; ++j) {
      const double x = a[i * m + j];
      // Entry (i, j) fills rows 2i and 2i+1, columns 2j and 2j+1 of out.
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

}  // namespace vemra::norvale
