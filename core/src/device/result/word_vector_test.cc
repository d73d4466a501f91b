/*
 * Checks the word list on both sides of its four-word inline limit: zeroed construction, copy and
 * move assignment between every pair of lengths in kSizes, self-assignment, and equality that
 * compares lengths first. numbered gives every list distinct words, so a copy taken from the wrong
 * storage would not compare equal.
 */
#include "device/result/word_vector.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace vemra {
namespace {

// Lengths on both sides of the inline limit, so that every copy and move below
// crosses between inline and heap storage in each direction.
const std::size_t kSizes[] = {0, 1, 4, 5, 9};

// Words first, first + 1, and so on, so two lists of one length with different first words differ
// in every word.
WordVector numbered(std::size_t size, std::uint64_t first) {
  std::vector<std::uint64_t> words(size);
  std::iota(words.begin(), words.end(), first);
  return WordVector(std::span<const std::uint64_t>(words));
}

std::vector<std::uint64_t> contents(const WordVector& v) {
  return {v.words().begin(), v.words().end()};
}

TEST(WordVector, KeepsUpToFourWordsInline) {
  for (std::size_t size : kSizes) {
    const WordVector v(size);
    EXPECT_EQ(v.size(), size);
    EXPECT_EQ(v.is_inline(), size <= 4) << size;
    EXPECT_EQ(contents(v), std::vector<std::uint64_t>(size, 0)) << size;
  }
}

TEST(WordVector, CopiesAndMovesAcrossStorageKinds) {
  for (std::size_t from : kSizes) {
    for (std::size_t to : kSizes) {
      const WordVector source = numbered(from, 100);

      WordVector copied = numbered(to, 7);
      // Each of the 25 pairs runs, including heap into inline and inline into heap.
      copied = source;
      EXPECT_EQ(copied, source) << from << " -> " << to;
      if (from > 0) {  // the copy owns its words
        // Changing the copy's last word must leave the source as it was.
        copied[from - 1] ^= 1;
        EXPECT_NE(copied, source);
        EXPECT_EQ(source, numbered(from, 100));
      }

      WordVector moved_from = numbered(from, 100);
      WordVector moved = numbered(to, 7);
      moved = std::move(moved_from);
      EXPECT_EQ(moved, source) << from << " -> " << to;
      // A moved-from list is left empty whatever storage it used.
      EXPECT_EQ(moved_from.size(), 0u);
    }
    WordVector original = numbered(from, 3);
    const WordVector constructed(std::move(original));
    EXPECT_EQ(constructed, numbered(from, 3));
    EXPECT_EQ(original.size(), 0u);
  }
}

TEST(WordVector, SelfAssignmentKeepsTheWords) {
  for (std::size_t size : kSizes) {
    WordVector v = numbered(size, 1);
    WordVector& alias = v;
    // Both assignments go to the same object through an alias, which the this != &other checks
    // leave untouched.
    v = alias;
    EXPECT_EQ(v, numbered(size, 1));
    v = std::move(alias);
    EXPECT_EQ(v, numbered(size, 1));
  }
}

TEST(WordVector, EqualityNeedsTheSameLength) {
  EXPECT_EQ(WordVector(2), WordVector(2));
  EXPECT_NE(WordVector(1), WordVector(2));
  // Lengths 0 and 1 differ even though neither holds a nonzero word.
  EXPECT_NE(WordVector(0), WordVector(1));
  EXPECT_NE(numbered(5, 0), numbered(5, 1));
}

}  // namespace
}  // namespace vemra
