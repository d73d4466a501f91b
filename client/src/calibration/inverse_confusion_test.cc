/*
 * Tests inverse_confusion_matrix against the exact formula, a product back to the identity, the
 * singular cutoff and fidelities outside [0, 1].
 */
#include "calibration/inverse_confusion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vemra::norvale {
namespace {

TEST(InverseConfusionMatrix, InvertsTheConfusionMatrix) {
  const double f0 = 0.9, f1 = 0.8;
  const Matrix2 inv = inverse_confusion_matrix(f0, f1);
  // inv = [F1, F1 - 1, F0 - 1, F0] / det, each entry times the one reciprocal.
  const double r = 1.0 / ((f0 + f1) - 1.0);
  // EXPECT_EQ compares exactly, so r is computed the same way the code computes it.
  EXPECT_EQ(inv, (Matrix2{f1 * r, (f1 - 1) * r, (f0 - 1) * r, f0 * r}));
  const Matrix2 confusion = {f0, 1 - f1, 1 - f0, f1};
  const double product[] = {
      inv[0] * confusion[0] + inv[1] * confusion[2], inv[0] * confusion[1] + inv[1] * confusion[3],
      inv[2] * confusion[0] + inv[3] * confusion[2], inv[2] * confusion[1] + inv[3] * confusion[3]};
  const double identity[] = {1, 0, 0, 1};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(product[k], identity[k], 1e-15) << k;
}

TEST(InverseConfusionMatrix, ANearlySingularQubitIsLeftUncorrected) {
  const std::pair<double, double> singular[] = {
      {0.5, 0.5}, {0.3, 0.7}, {0.5, 0.5 + 5e-13}, {std::nan(""), 0.9}, {0.9, std::nan("")}};
  for (const auto& [f0, f1] : singular)
    EXPECT_EQ(inverse_confusion_matrix(f0, f1), kIdentity2) << f0 << " " << f1;
  // A determinant of 2e-12 is past the cutoff, so a correction comes back.
  EXPECT_NE(inverse_confusion_matrix(0.5, 0.5 + 2e-12), kIdentity2);
  // Values outside [0, 1] are used as they are.
  const Matrix2 wide = inverse_confusion_matrix(1.2, 1.3);
  // det = 1.2 + 1.3 - 1 = 1.5, so the entries are 1.3, 0.3, 0.2 and 1.2 over 1.5.
  const double expected[] = {1.3 / 1.5, 0.3 / 1.5, 0.2 / 1.5, 1.2 / 1.5};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(wide[k], expected[k], 1e-15) << k;
}

}  // namespace
}  // namespace vemra::norvale
