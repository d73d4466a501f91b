/*
 * Pins down kron's index layout with small hand-worked products, and how it treats a first factor
 * whose length is not a square.
 */
#include "calibration/testing/kron.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

using Dense = std::vector<double>;
using testing::kron;

TEST(Kron, OfOneIsTheSecondFactor) {
  EXPECT_EQ(kron(Dense{1.0}, {2, 3, 4, 5}), (Dense{2, 3, 4, 5}));
}

TEST(Kron, PutsTheSecondFactorOnTheLowBit) {
  // With the 2x2 identity first, B fills the two diagonal 2x2 blocks: rows 0-1 and 2-3 belong to
  // A's indices 0 and 1.
  EXPECT_EQ(kron(Dense{1, 0, 0, 1}, {2, 3, 4, 5}), (Dense{2, 3, 0, 0,  //
                                                          4, 5, 0, 0,  //
                                                          0, 0, 2, 3,  //
                                                          0, 0, 4, 5}));
  EXPECT_EQ(kron(Dense{1, 2, 3, 4}, {1, 0, 0, -1}), (Dense{1, 0, 2, 0,    //
                                                           0, -1, 0, -2,  //
                                                           3, 0, 4, 0,    //
                                                           0, -3, 0, -4}));
}

TEST(Kron, UsesOnlyTheSquarePartOfItsFirstFactor) {
  // Length 5 has side 2: the fifth entry is ignored.
  EXPECT_EQ(kron(Dense{1, 0, 0, 1, 9}, kIdentity2), kron(Dense{1, 0, 0, 1}, kIdentity2));
  // An empty first factor has side 0, so the product is empty too.
  EXPECT_EQ(kron(Dense{}, kIdentity2), Dense{});
}

}  // namespace
}  // namespace vemra::norvale
