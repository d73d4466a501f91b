/*
 * Checks that InsertionOrderedSet gives each new element the next position, and that a repeat
 * returns its existing position with false. Iteration follows first insertion, and an unknown
 * element or a position past the end yields nullopt or null.
 */
#include "util/insertion_ordered_set.h"

#include <gtest/gtest.h>

#include <string>

namespace vemra {
namespace {

TEST(InsertionOrderedSet, KeepsFirstInsertionOrderAndPositions) {
  InsertionOrderedSet<std::string> set;
  EXPECT_EQ(set.insert("theta"), std::make_pair(std::size_t{0}, true));
  EXPECT_EQ(set.insert("phi"), std::make_pair(std::size_t{1}, true));
  EXPECT_EQ(set.insert("theta"), std::make_pair(std::size_t{0}, false));
  EXPECT_EQ(std::vector<std::string>(set.begin(), set.end()),
            (std::vector<std::string>{"theta", "phi"}));
  EXPECT_EQ(set.position_of("phi"), 1u);
  EXPECT_EQ(set.position_of("psi"), std::nullopt);
  EXPECT_EQ(*set.get(1), "phi");
  EXPECT_EQ(set.get(2), nullptr);
}

}  // namespace
}  // namespace vemra
