/*
 * Tests SmallVector at lengths below, at and above the inline limit. The checks cover order,
 * copies that own their elements, moves that leave a reusable empty source, self-assignment, and
 * equality by length and contents; numbered and contents build vectors and read them back for
 * comparison.
 */
#include "util/small_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace vemra {
namespace {

using Words = SmallVector<std::uint64_t, 4>;

// Lengths on both sides of the inline limit, so that every copy and move below
// crosses between inline and heap storage in each direction.
const std::size_t kSizes[] = {0, 1, 4, 5, 9};

// Consecutive values starting at first, e.g. (3, 5) gives {5, 6, 7}, built through the span
// constructor.
Words numbered(std::size_t size, std::uint64_t first) {
  std::vector<std::uint64_t> words(size);
  std::iota(words.begin(), words.end(), first);
  return Words(std::span<const std::uint64_t>(words));
}

template <class T, std::size_t N>
std::vector<T> contents(const SmallVector<T, N>& v) {
  return {v.begin(), v.end()};
}

TEST(SmallVector, KeepsOrderAcrossTheInlineLimit) {
  SmallVector<int, 3> values{1, 2, 3};
  EXPECT_TRUE(values.is_inline());
  // With N = 3, the pushes of 4, 7 and 13 each find a full vector and double its room: 3 to 6,
  // then 12, then 24.
  for (int i = 4; i <= 20; ++i) values.push_back(i);  // leaves the object, then regrows
  EXPECT_FALSE(values.is_inline());
  std::vector<int> expected(20);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(contents(values), expected);

  SmallVector<int, 3> copy = values;
  copy[0] = 9;
  EXPECT_EQ(values[0], 1);
  EXPECT_FALSE(copy == values);
  copy[0] = 1;
  EXPECT_TRUE(copy == values);
  EXPECT_FALSE((SmallVector<int, 3>{1, 2}) == (SmallVector<int, 3>{1, 2, 3}));
}

TEST(SmallVector, AppendsItsOwnElementWhileGrowing) {
  for (std::size_t size : {3u, 6u}) {  // inline to heap, heap to a larger heap
    SmallVector<int, 3> values;
    for (std::size_t i = 0; i < size; ++i) values.push_back(static_cast<int>(i) + 10);
    // values[0] lies in the storage the growth replaces: at size 3 the inline bytes the heap
    // pointer overwrites, at size 6 the freed heap block.
    values.push_back(values[0]);
    EXPECT_EQ(values.size(), size + 1);
    EXPECT_EQ(values[size], 10) << size;
  }
}

TEST(SmallVector, SizedListsAreZerosAndInlineUpToTheLimit) {
  for (std::size_t size : kSizes) {
    const Words v(size);
    EXPECT_EQ(v.size(), size);
    EXPECT_EQ(v.is_inline(), size <= 4) << size;
    EXPECT_EQ(contents(v), std::vector<std::uint64_t>(size, 0)) << size;
  }
}

TEST(SmallVector, CopiesAndMovesAcrossStorageKinds) {
  for (std::size_t from : kSizes) {
    for (std::size_t to : kSizes) {
      const Words source = numbered(from, 100);

      Words copied = numbered(to, 7);
      copied = source;
      EXPECT_EQ(copied, source) << from << " -> " << to;
      if (from > 0) {  // the copy owns its words
        copied[from - 1] ^= 1;
        EXPECT_NE(copied, source);
        EXPECT_EQ(source, numbered(from, 100));
      }

      Words moved_from = numbered(from, 100);
      Words moved = numbered(to, 7);
      moved = std::move(moved_from);
      EXPECT_EQ(moved, source) << from << " -> " << to;
      EXPECT_EQ(moved_from.size(), 0u);
      // Size zero counts as inline, so the moved-from vector neither frees nor reads the heap
      // block it handed over.
      moved_from.push_back(1);  // a moved-from vector is an empty one
      EXPECT_EQ(contents(moved_from), std::vector<std::uint64_t>{1});
    }
    Words original = numbered(from, 3);
    const Words constructed(std::move(original));
    EXPECT_EQ(constructed, numbered(from, 3));
    EXPECT_EQ(original.size(), 0u);
  }
}

TEST(SmallVector, SelfAssignmentKeepsTheElements) {
  for (std::size_t size : kSizes) {
    Words v = numbered(size, 1);
    Words& alias = v;
    // Assigning through a reference reaches the this != &other check; without it, release would
    // empty v before v is copied from.
    v = alias;
    EXPECT_EQ(v, numbered(size, 1));
    v = std::move(alias);
    EXPECT_EQ(v, numbered(size, 1));
  }
}

TEST(SmallVector, EqualityNeedsTheSameLength) {
  EXPECT_EQ(Words(2), Words(2));
  EXPECT_NE(Words(1), Words(2));
  // The four-iterator std::equal also compares lengths, so an empty vector differs from one
  // holding a zero.
  EXPECT_NE(Words(0), Words(1));
  EXPECT_NE(numbered(5, 0), numbered(5, 1));
}

}  // namespace
}  // namespace vemra
