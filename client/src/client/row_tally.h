#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "device/result/execution_result.h"

namespace vemra::norvale {

// Counts outcomes of a fixed number of 64-bit words in one flat table, so
// that counting an outcome allocates nothing; the Counts map is made once at
// the end, with room for every outcome.
class RowTally {
 public:
  explicit RowTally(std::size_t words_per_outcome) : width_(words_per_outcome) {}

  // Counts one more of this outcome, which has words_per_outcome words.
  void add(std::span<const std::uint64_t> outcome);
  bool empty() const { return counts_.empty(); }
  // The counts, each outcome a BitString of its words; leaves the tally empty.
  Counts take_counts();

 private:
  std::size_t slot_of(std::span<const std::uint64_t> outcome) const;
  void grow();

  std::size_t width_;
  std::vector<std::uint64_t> outcomes_;  // the distinct outcomes' words, back to back
  std::vector<std::uint64_t> counts_;    // per distinct outcome
  // Open addressing, a power of two in size: 1 + the index of an outcome, or
  // 0 for an empty slot.
  std::vector<std::size_t> slots_;
};

}  // namespace vemra::norvale
