#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calibration/readout_fidelity_map.h"
#include "circuit/qubit.h"
#include "client/calibration_mode.h"
#include "client/client_error.h"
#include "client/probability_list.h"
#include "device/result/execution_result.h"
#include "util/result.h"

namespace vemra::norvale {

// In mode auto, results of more measured qubits than this are left raw.
inline constexpr std::size_t kAutoMitigationMaxQubits = 14;

// Which results a result query corrects for readout errors, and with what
// fidelities (borrowed for the query). Only results read from shot rows are
// ever corrected: in mode enabled all of them, in mode auto those of at most
// kAutoMitigationMaxQubits measured qubits, in mode disabled none.
struct MitigationChoice {
  CalibrationMode mode;
  const ReadoutFidelityMap& fidelities;

  // The fidelities for a shot-row result of this many measured qubits, or
  // nullptr when it stays raw.
  const ReadoutFidelityMap* fidelities_for(std::size_t measured_qubits) const;
};

// A finished result from counts: corrected for readout errors when
// `fidelities` is given, then made, started, finished and with its
// probabilities. Nothing for empty counts. Fails only when a correction that
// was asked for cannot be made (InvalidInput): uncorrected counts are never
// passed off as corrected ones.
Result<std::optional<ExecutionResult>, ClientError> build_counts_result(
    std::string task_id, std::uint64_t shots, std::vector<Qubit> qubits, Counts counts,
    const ReadoutFidelityMap* fidelities = nullptr);

// A finished result from a probability table: each outcome counted as
// probability times shots, rounded. The width is that of the longest key
// that reads as an outcome, so no key is cut short and no two outcomes merge.
// Nothing for an empty table or a width of 0.
std::optional<ExecutionResult> result_from_probabilities(std::string task_id, std::uint64_t shots,
                                                         const ProbabilityTable& table);

// The same for a table as read, without building the table first.
std::optional<ExecutionResult> result_from_probability_list(std::string task_id,
                                                            std::uint64_t shots,
                                                            const ProbabilityList& list);

}  // namespace vemra::norvale
