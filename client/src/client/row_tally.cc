/*
 * Counts fixed-width outcomes in an open-addressing table whose slots point into flat outcome and
 * count arrays. add grows the table before probing so it stays at most half full, and take_counts
 * builds the Counts map once and resets the tally.
 */
#include "client/row_tally.h"

#include <algorithm>
#include <cstdint>

#include "client/bucket_order.h"
#include "util/seeded_hash.h"

namespace vemra::norvale {

std::size_t RowTally::slot_of(std::span<const std::uint64_t> outcome) const {
  // Keyed per process like the Counts map, so that outcomes chosen by the
  // platform cannot be aimed at one slot.
  SeededHasher hasher;
  for (const std::uint64_t word : outcome) hasher.add(word);
  const std::size_t mask = slots_.size() - 1;
  // Linear probing from the hashed slot ends at the matching outcome or at the first empty slot.
  // An empty slot always exists because add keeps the table at most half full.
  for (std::size_t slot = hasher.finish() & mask;; slot = (slot + 1) & mask) {
    const std::size_t entry = slots_[slot];
    if (entry == 0) return slot;
    const std::uint64_t* stored = outcomes_.data() + (entry - 1) * width_;
    std::size_t w = 0;
    while (w < width_ && stored[w] == outcome[w]) ++w;
    if (w == width_) return slot;
  }
}

void RowTally::grow() {
  // The first growth makes 64 slots. Every stored outcome is probed into the new table afresh,
  // because the mask has changed.
  slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
  for (std::size_t index = 0; index < counts_.size(); ++index) {
    const std::span<const std::uint64_t> outcome(outcomes_.data() + index * width_, width_);
    slots_[slot_of(outcome)] = index + 1;
  }
}

void RowTally::add(std::span<const std::uint64_t> outcome) {
  // At most half full, so that probing stays short.
  if (2 * (counts_.size() + 1) > slots_.size()) grow();
  const std::size_t slot = slot_of(outcome);
  if (slots_[slot] != 0) {
    ++counts_[slots_[slot] - 1];
    return;
  }
  outcomes_.insert(outcomes_.end(), outcome.begin(), outcome.end());
  counts_.push_back(1);
  // After push_back the size is the new index plus 1, which is the encoding slots_ uses.
  slots_[slot] = counts_.size();
}

Counts RowTally::take_counts() {
  slots_ = {};
  const auto outcome = [&](std::size_t index) {
    return BitString(std::span<const std::uint64_t>(outcomes_.data() + index * width_, width_));
  };
  Counts counts;
  counts.reserve(counts_.size());
  for (const std::size_t index : bucket_order(counts, counts_.size(), outcome))
    counts.emplace(outcome(index), counts_[index]);
  // Reassigning empties the arrays, so the tally is empty again and the next add starts by
  // growing.
  outcomes_ = {};
  counts_ = {};
  return counts;
}

}  // namespace vemra::norvale
