#include "circuit/gate_matrix.h"

#include <gtest/gtest.h>

#include <limits>

namespace vemra {
namespace {

TEST(Array2, HoldsExactlyRowsTimesColumnsValues) {
  const std::size_t huge = std::numeric_limits<std::size_t>::max();
  const struct {
    std::size_t rows, columns, values;
    bool made;
  } cases[] = {
      {2, 3, 6, true},
      {0, 0, 0, true},
      {2, 0, 0, true},
      {2, 2, 3, false},  // too few: the last element would be read past the end
      {1, 1, 2, false},
      // rows x columns wraps to 0 in size_t; the product must not be trusted.
      {huge / 2 + 1, 2, 0, false},
  };
  for (const auto& c : cases) {
    const auto array = Array2<int>::create(c.rows, c.columns, std::vector<int>(c.values));
    EXPECT_EQ(array.has_value(), c.made) << c.rows << "x" << c.columns << " of " << c.values;
  }

  const auto array = Array2<int>::create(2, 3, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(array);
  EXPECT_EQ((*array)(1, 0), 4);
  EXPECT_EQ(debug_text(*array), "[[1, 2, 3], [4, 5, 6]]");
  EXPECT_EQ(debug_text(*Array2<int>::create(2, 0, {})), "[[], []]");
}

}  // namespace
}  // namespace vemra
