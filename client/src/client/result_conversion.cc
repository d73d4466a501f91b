#include "client/result_conversion.h"

#include <algorithm>

#include "calibration/mitigate_counts.h"
#include "calibration/shot_count.h"
#include "json/read.h"

namespace vemra::norvale {
namespace {

bool is_integer_one(const json::Value& v) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() == 1;
  if (v.is_number_integer()) return v.get<std::int64_t>() == 1;
  return false;
}

ExecutionResult finished_result(std::string task_id, std::uint64_t shots, std::vector<Qubit> qubits,
                                std::uint64_t num_bits, Counts counts) {
  ExecutionResult result = ExecutionResult::create(std::move(task_id), std::move(qubits), shots,
                                                   num_bits, std::nullopt, utc_now());
  result.start();
  result.finish(std::move(counts));
  result.calc_probabilities();
  return result;
}

}  // namespace

std::optional<ShotCounts> counts_from_result_status(const json::Value& rows) {
  if (!rows.is_array() || rows.size() < 2 || !rows[0].is_array()) return std::nullopt;

  ShotCounts out;
  for (const json::Value& q : rows[0]) {
    if (q.is_number_unsigned()) {
      out.qubits.push_back(Qubit{static_cast<std::uint32_t>(q.get<std::uint64_t>())});
    } else if (q.is_number_integer() && q.get<std::int64_t>() >= 0) {
      out.qubits.push_back(Qubit{static_cast<std::uint32_t>(q.get<std::int64_t>())});
    }
  }
  const std::size_t n = out.qubits.size();
  if (n == 0) return std::nullopt;

  std::vector<std::uint64_t> words((n + 63) / 64);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const json::Value& shot = rows[r];
    if (!shot.is_array() || shot.size() != n) continue;
    std::fill(words.begin(), words.end(), 0);
    for (std::size_t i = 0; i < n; ++i)
      if (is_integer_one(shot[i])) words[i / 64] |= std::uint64_t{1} << (i % 64);
    ++out.counts[BitString(words)];
  }
  if (out.counts.empty()) return std::nullopt;
  return out;
}

std::optional<ProbabilityTable> probabilities_from_value(const json::Value& value) {
  const json::Value* object = &value;
  json::Value parsed;
  if (value.is_string()) {
    auto document = json::parse(value.get_ref<const std::string&>());
    if (!document.ok()) return std::nullopt;
    parsed = std::move(document).value();
    object = &parsed;
  }
  if (!object->is_object()) return std::nullopt;

  ProbabilityTable table;
  for (const auto& [key, p] : object->items())
    if (p.is_number()) table[key] = p.get<double>();
  return table;
}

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

  std::vector<Qubit> qubits;
  qubits.reserve(width);
  for (std::size_t i = 0; i < width; ++i) qubits.push_back(Qubit{static_cast<std::uint32_t>(i)});
  return finished_result(std::move(task_id), shots, std::move(qubits), width, std::move(counts));
}

}  // namespace vemra::norvale
