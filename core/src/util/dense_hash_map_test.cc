/*
 * Fills a DenseHashMap with pair keys after reserving room for only 2, so the entry vector and the
 * position map must both grow. It then checks in-place replacement, lookups, the out_of_range
 * thrown for a missing key, and that iteration reaches every stored pair.
 */
#include "util/dense_hash_map.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace vemra {
namespace {

TEST(DenseHashMap, StoresReplacesAndFindsEntriesBeyondItsReservedRoom) {
  using Pair = std::pair<int, int>;
  DenseHashMap<Pair, std::string> map;
  map.reserve(2);
  for (int i = 0; i < 100; ++i) map.insert_or_assign({i, -i}, std::to_string(i));
  map.insert_or_assign({7, -7}, "seven");  // replaced in place, not added
  EXPECT_EQ(map.size(), 100u);
  EXPECT_EQ(map.at({7, -7}), "seven");
  EXPECT_EQ(map.at({99, -99}), "99");
  EXPECT_EQ(map.find({-7, 7}), map.end());  // the pair's order counts
  EXPECT_FALSE(map.contains({1, 1}));
  EXPECT_THROW((void)map.at({1, 1}), std::out_of_range);
  std::size_t visited = 0;
  for (const auto& [key, value] : map) visited += map.at(key) == value;
  EXPECT_EQ(visited, 100u);
}

}  // namespace
}  // namespace vemra
