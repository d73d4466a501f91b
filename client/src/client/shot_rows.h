#pragma once

#include <optional>
#include <vector>

#include "circuit/qubit.h"
#include "device/result/execution_result.h"
#include "json/source.h"
#include "util/result.h"

namespace vemra::norvale {

// The measured qubits in bit order and the outcome counts read from shot rows.
struct ShotCounts {
  std::vector<Qubit> qubits;
  Counts counts;
};

// Reads the rest of the shot rows that `first` began, counting each row as it
// is read: the first row names the measured qubits (non-negative integers,
// taken modulo 2^32; anything else passed over), every later row of exactly
// that many elements is one shot, where only the integer 1 reads as 1.
// Nothing when the value is no such table or no qubit or no shot could be
// read; fails only when the source does.
template <class S>
Result<std::optional<ShotCounts>, JsonError> read_shot_counts(S& source, const json::Token& first);

}  // namespace vemra::norvale
