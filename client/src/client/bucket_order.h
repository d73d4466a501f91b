#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "device/result/execution_result.h"

namespace vemra::norvale {

// The order in which to insert n outcomes into `counts`, which has room for
// them already, so that a large map fills in the order of its buckets (see
// benchmarks/result_replies/run.py): the indices 0 to n - 1 of the outcomes,
// grouped, each group in ascending order, by the stretch of buckets each
// outcome falls into. `outcome(i)` gives the i-th outcome as a BitString.
template <class OutcomeAt>
std::vector<std::size_t> bucket_order(const Counts& counts, std::size_t n, OutcomeAt outcome) {
  constexpr std::size_t kStretch = 64;
  std::vector<std::uint32_t> stretch_of(n);
  std::vector<std::size_t> next(counts.bucket_count() / kStretch + 2, 0);
  for (std::size_t i = 0; i < n; ++i) {
    stretch_of[i] = static_cast<std::uint32_t>(counts.bucket(outcome(i)) / kStretch);
    ++next[stretch_of[i] + 1];
  }
  for (std::size_t s = 1; s < next.size(); ++s) next[s] += next[s - 1];
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[next[stretch_of[i]]++] = i;
  return order;
}

}  // namespace vemra::norvale
