#pragma once

#include <cstdint>
#include <memory_resource>
#include <span>

#include "calibration/mitigation_error.h"
#include "calibration/readout_fidelity_map.h"
#include "circuit/qubit.h"
#include "device/result/execution_result.h"
#include "util/result.h"

namespace vemra::norvale {

// Corrects one result's counts for readout errors. The counts become a
// probability vector over the 2^n outcomes of the n measured qubits (bit i of
// an outcome is qubits[i]'s), each measured qubit's inverse confusion matrix
// is applied to its bit, the vector is clamped to [0, 1], divided by its sum
// when that is above 1e-15, and turned back into counts of `shots`: rounded
// half away from zero, zeros dropped. Outcomes never observed can gain counts.
//
// Time O(n 2^n), memory one vector of 8 * 2^n bytes taken from `memory`
// (besides the counts made). More than kMaxMitigatedQubits measured qubits,
// or memory that cannot be had, give an error rather than counts.
//
// Expects every key to be written with width n; a key with bits beyond the
// width adds to the outcome it writes as.
//
// The product with the full 2^n x 2^n inverse sums in another order, so a
// count that lands within rounding noise of a half may round the other way.
Result<Counts, MitigationError> mitigate_counts(
    const Counts& counts, std::span<const Qubit> qubits, std::uint64_t shots,
    const ReadoutFidelityMap& fidelities,
    std::pmr::memory_resource* memory = std::pmr::get_default_resource());

}  // namespace vemra::norvale
