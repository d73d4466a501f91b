#include "client/result_conversion.h"

#include <algorithm>

#include "calibration/mitigate_counts.h"
#include "client/bucket_order.h"
#include "calibration/shot_count.h"

namespace vemra::norvale {
namespace {

ExecutionResult finished_result(std::string task_id, std::uint64_t shots, std::vector<Qubit> qubits,
                                std::uint64_t num_bits, Counts counts) {
  ExecutionResult result = ExecutionResult::create(std::move(task_id), std::move(qubits), shots,
                                                   num_bits, std::nullopt, utc_now());
  result.start();
  result.finish(std::move(counts));
  result.calc_probabilities();
  return result;
}

// Qubits 0 to width - 1, those of a probability table's outcomes.
std::vector<Qubit> numbered_qubits(std::size_t width) {
  std::vector<Qubit> qubits;
  qubits.reserve(width);
  for (std::size_t i = 0; i < width; ++i) qubits.push_back(Qubit{static_cast<std::uint32_t>(i)});
  return qubits;
}

}  // namespace

const ReadoutFidelityMap* MitigationChoice::fidelities_for(std::size_t measured_qubits) const {
  switch (mode) {
    case CalibrationMode::Enabled: return &fidelities;
    case CalibrationMode::Auto:
      return measured_qubits <= kAutoMitigationMaxQubits ? &fidelities : nullptr;
    case CalibrationMode::Disabled: return nullptr;
  }
  return nullptr;
}

Result<std::optional<ExecutionResult>, ClientError> build_counts_result(
    std::string task_id, std::uint64_t shots, std::vector<Qubit> qubits, Counts counts,
    const ReadoutFidelityMap* fidelities) {
  if (counts.empty()) return std::optional<ExecutionResult>();
  if (fidelities) {
    auto mitigated = mitigate_counts(counts, qubits, shots, *fidelities);
    if (!mitigated.ok()) return err(ClientError::invalid_input(mitigated.error().message()));
    counts = std::move(mitigated).value();
  }
  const std::uint64_t num_bits = qubits.size();
  return finished_result(std::move(task_id), shots, std::move(qubits), num_bits, std::move(counts));
}

std::optional<ExecutionResult> result_from_probabilities(std::string task_id, std::uint64_t shots,
                                                         const ProbabilityTable& table) {
  if (table.empty()) return std::nullopt;

  // Keys are read once; the width comes from those that read as outcomes.
  std::vector<std::pair<BitString, double>> outcomes;
  std::size_t width = 0;
  std::size_t longest_key = 0;
  for (const auto& [key, p] : table) {
    longest_key = std::max(longest_key, key.size());
    auto bits = BitString::parse(key);
    if (!bits.ok()) continue;
    width = std::max(width, key.size());
    outcomes.emplace_back(std::move(bits).value(), p);
  }
  if (outcomes.empty()) width = longest_key;
  if (width == 0) return std::nullopt;

  Counts counts;
  for (auto& [bits, p] : outcomes)
    if (const std::uint64_t count = shot_count(p, shots); count > 0)
      counts[std::move(bits)] = count;
  return finished_result(std::move(task_id), shots, numbered_qubits(width), width,
                         std::move(counts));
}

std::optional<ExecutionResult> result_from_probability_list(std::string task_id,
                                                            std::uint64_t shots,
                                                            const ProbabilityList& list) {
  // One pass while every key is an outcome of its own. A key given twice, two
  // keys of one outcome, or numbers only under keys that are no outcomes are
  // left to the rules of the table, where the last value of a key wins.
  const auto by_table = [&] {
    return result_from_probabilities(std::move(task_id), shots, table_of(list));
  };
  // Outcomes counted 0, or without a number, are kept until the end, so that
  // a later key of the same outcome is noticed.
  std::vector<std::pair<BitString, std::uint64_t>> outcomes;
  outcomes.reserve(list.entries.size());
  std::size_t width = 0;
  bool numbered_outcome = false;
  bool other_keys = false;
  for (const ProbabilityList::Entry& entry : list.entries) {
    auto bits = BitString::parse(list.key(entry));
    if (!bits.ok()) {
      other_keys = true;
      continue;
    }
    std::uint64_t count = 0;
    if (entry.probability) {
      numbered_outcome = true;
      width = std::max(width, entry.key_length);
      count = shot_count(*entry.probability, shots);
    }
    outcomes.emplace_back(std::move(bits).value(), count);
  }
  if (!numbered_outcome) return other_keys ? by_table() : std::nullopt;
  if (width == 0) return std::nullopt;

  Counts counts;
  counts.reserve(outcomes.size());
  const auto outcome = [&](std::size_t i) -> const BitString& { return outcomes[i].first; };
  std::size_t zeros = 0;
  for (const std::size_t i : bucket_order(counts, outcomes.size(), outcome)) {
    if (!counts.try_emplace(std::move(outcomes[i].first), outcomes[i].second).second)
      return by_table();
    zeros += outcomes[i].second == 0;
  }
  outcomes = {};
  if (zeros > 0) std::erase_if(counts, [](const auto& entry) { return entry.second == 0; });
  return finished_result(std::move(task_id), shots, numbered_qubits(width), width,
                         std::move(counts));
}

}  // namespace vemra::norvale
