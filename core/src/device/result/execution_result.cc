/*
 * Builds and advances the record of one execution. create fills in a pending result, start and
 * finish move its status and stamp times, and calc_probabilities derives shares from the counts.
 * finish drops any earlier probabilities, so the shares present always come from a
 * calc_probabilities call made after the latest finish.
 */
#include "device/result/execution_result.h"

#include <utility>

namespace vemra {

ExecutionResult ExecutionResult::create(std::string task_id, std::vector<Qubit> qubits,
                                        std::uint64_t shots, std::uint64_t num_bits,
                                        std::optional<std::string> annotation,
                                        std::optional<UtcDateTime> created_at) {
  ExecutionResult result;
  result.task_id = std::move(task_id);
  result.qubits = std::move(qubits);
  result.annotation = std::move(annotation);
  // The clock is read only when no time is given.
  result.created_at = created_at ? *created_at : utc_now();
  result.shots = shots;
  result.num_bits = num_bits;
  return result;
}

void ExecutionResult::start() {
  started_at = utc_now();
  status = ExecutionStatus::running();
}

ExecutionResult& ExecutionResult::finish(Counts new_counts, std::optional<UtcDateTime> at) {
  counts = std::move(new_counts);
  // Without this, shares from earlier counts would stay next to the new counts.
  probabilities.reset();
  status = ExecutionStatus::completed();
  finished_at = at ? *at : utc_now();
  return *this;
}

ExecutionResult& ExecutionResult::calc_probabilities() {
  // Summed wider than the counts, so that counts near the top of their range
  // cannot wrap into a small or zero total.
  unsigned __int128 total = 0;
  for (const auto& [bits, count] : counts) total += count;
  // An empty map and a map of zero counts both leave no probabilities, not an empty map, since
  // there is no total to divide by.
  if (total == 0) {
    probabilities.reset();
    return *this;
  }
  // The 128-bit total is rounded to double once: counts 2^64 − 1 and 1 make the exact total 2^64,
  // so the shares come out as 1.0 and 2^-64.
  const double scale = 1.0 / static_cast<double>(total);
  Probabilities shares;
  shares.reserve(counts.size());
  for (const auto& [bits, count] : counts) shares.emplace(bits, static_cast<double>(count) * scale);
  probabilities = std::move(shares);
  return *this;
}

}  // namespace vemra
