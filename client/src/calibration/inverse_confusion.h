#pragma once

#include <array>

namespace vemra::norvale {

// A 2 x 2 matrix, row-major: [a, b, c, d] has rows (a, b) and (c, d).
using Matrix2 = std::array<double, 4>;

inline constexpr Matrix2 kIdentity2 = {1.0, 0.0, 0.0, 1.0};

// The inverse of one qubit's readout confusion matrix [F0, 1 - F1, 1 - F0, F1]
// (column: the state prepared, row: the state read). When the determinant
// F0 + F1 - 1 is within 1e-12 of zero, or NaN, the qubit is left uncorrected:
// the identity. Fidelities are taken as they are, also outside [0, 1].
Matrix2 inverse_confusion_matrix(double fidelity_0, double fidelity_1);

}  // namespace vemra::norvale
