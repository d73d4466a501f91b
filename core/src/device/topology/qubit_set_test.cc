/*
 * Checks that QubitSet keeps each qubit once in ascending order, that insert reports whether a
 * qubit was new, and that contains answers by membership.
 */
#include "device/topology/qubit_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace vemra {
namespace {

PhysicalQubit P(std::uint32_t n) { return PhysicalQubit{Qubit{n}}; }

TEST(QubitSet, HoldsEachQubitOnceInAscendingOrder) {
  // P(5) is given twice but counts once, so the set holds 1, 3 and 5.
  QubitSet set{P(5), P(1), P(5), P(3)};
  EXPECT_EQ(std::vector<PhysicalQubit>(set.begin(), set.end()),
            (std::vector<PhysicalQubit>{P(1), P(3), P(5)}));
  EXPECT_TRUE(set.insert(P(2)));
  EXPECT_TRUE(set.insert(P(9)));
  EXPECT_FALSE(set.insert(P(3)));
  EXPECT_EQ(set, (QubitSet{P(1), P(2), P(3), P(5), P(9)}));
  EXPECT_TRUE(set.contains(P(9)));
  EXPECT_FALSE(set.contains(P(4)));
  EXPECT_EQ(set.size(), 5u);
}

}  // namespace
}  // namespace vemra
