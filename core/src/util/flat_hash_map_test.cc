#include "util/flat_hash_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vemra {
namespace {

TEST(FlatHashMap, KeepsTheFirstValueOfEachKeyAcrossGrowth) {
  FlatHashMap<std::uint32_t, std::uint32_t> map;
  EXPECT_EQ(map.find(0), nullptr);  // nothing stored yet, no table either
  // Keys that share their low bits, and the extremes; enough to grow several times.
  for (std::uint32_t i = 0; i < 1000; ++i) {
    const auto [value, stored] = map.try_emplace(i << 20, i);
    EXPECT_TRUE(stored);
    EXPECT_EQ(*value, i);
  }
  EXPECT_TRUE(map.try_emplace(0xFFFFFFFFu, 7).second);
  const auto [kept, stored] = map.try_emplace(5u << 20, 99);
  EXPECT_FALSE(stored);
  EXPECT_EQ(*kept, 5u);
  EXPECT_EQ(map.size(), 1001u);
  for (std::uint32_t i = 0; i < 1000; ++i) ASSERT_EQ(*map.find(i << 20), i);
  EXPECT_EQ(*map.find(0xFFFFFFFFu), 7u);
  EXPECT_FALSE(map.contains(1));
  *map.find(0) = 42;  // values may change in place
  EXPECT_EQ(*map.find(0), 42u);
}

TEST(FlatHashMap, FindsTextByItsBytes) {
  // Views of distinct storage with equal bytes meet; a trailing zero byte,
  // case and length all tell texts apart.
  const std::vector<std::string> texts = {"", "Q1", "Q01", "q1", std::string("Q1\0", 3),
                                          "a name longer than eight bytes",
                                          "a name longer than eight bytez"};
  FlatHashMap<std::string_view, std::size_t> map(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(map.try_emplace(texts[i], i).second);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string copy = texts[i];
    ASSERT_NE(map.find(copy), nullptr) << i;
    EXPECT_EQ(*map.find(copy), i);
  }
  EXPECT_EQ(map.find("Q2"), nullptr);
  ASSERT_NE(map.find(std::string_view()), nullptr);  // the empty text, however viewed
  EXPECT_EQ(*map.find(std::string_view()), 0u);
}

TEST(FlatHashSet, TellsNewKeysFromOldOnes) {
  FlatHashSet<std::uint64_t> set;
  EXPECT_FALSE(set.contains(3));
  EXPECT_TRUE(set.insert(3));
  EXPECT_FALSE(set.insert(3));
  EXPECT_TRUE(set.contains(3));
  EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace vemra
