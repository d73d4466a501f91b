#include "util/small_vector.h"

#include <gtest/gtest.h>

namespace vemra {
namespace {

TEST(SmallVector, KeepsOrderAcrossTheInlineLimit) {
  SmallVector<int, 3> values{1, 2, 3};
  EXPECT_TRUE(values.is_inline());
  values.push_back(4);
  values.push_back(5);
  EXPECT_FALSE(values.is_inline());
  EXPECT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{1, 2, 3, 4, 5}));

  SmallVector<int, 3> copy = values;
  copy[0] = 9;
  EXPECT_EQ(values[0], 1);
  EXPECT_FALSE(copy == values);
  copy[0] = 1;
  EXPECT_TRUE(copy == values);
  EXPECT_FALSE((SmallVector<int, 3>{1, 2}) == (SmallVector<int, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace vemra
