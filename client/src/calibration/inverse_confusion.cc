/*
 * Inverts one qubit's 2 x 2 readout confusion matrix as its adjugate times 1/det.
 */
#include "calibration/inverse_confusion.h"

#include <cmath>

namespace vemra::norvale {

Matrix2 inverse_confusion_matrix(double fidelity_0, double fidelity_1) {
  const double det = (fidelity_0 + fidelity_1) - 1.0;
  if (!(std::abs(det) >= 1e-12)) return kIdentity2;  // NaN lands here too
  // All four entries multiply by this one reciprocal.
  const double inv = 1.0 / det;
  return {fidelity_1 * inv, (fidelity_1 - 1.0) * inv, (fidelity_0 - 1.0) * inv, fidelity_0 * inv};
}

}  // namespace vemra::norvale
