#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "circuit/instruction.h"
#include "device/topology/device_error.h"
#include "util/result.h"

namespace vemra {

// One native gate of a qubit or coupler, with its error probability and,
// when known, its duration.
struct NativeCapability {
  Instruction instruction;
  double error_rate = 0.0;
  std::optional<double> duration;

  // The error rate must be finite and within [0, 1]; a duration, when
  // present, finite and not negative (either zero passes).
  Result<void, DeviceError> validate() const;
};

// The native gates of one qubit and its measured properties.
struct QubitProperties {
  std::optional<double> t1;
  std::optional<double> t2;
  std::optional<double> f01;
  double readout_error = 0.0;
  // 1 minus the probability of reading 0 after preparing 0.
  std::optional<double> readout_error_0;
  // 1 minus the probability of reading 1 after preparing 1.
  std::optional<double> readout_error_1;
  std::vector<NativeCapability> gates;
};

// Appends a one-qubit capability after checking it: it must be a standard
// gate, act on one qubit, and pass `validate`.
Result<QubitProperties, DeviceError> add_qubit_gate(QubitProperties properties,
                                                    NativeCapability capability);

// Appends a two-qubit capability after the same checks, with two qubits.
Result<std::vector<NativeCapability>, DeviceError> add_coupler_gate(
    std::vector<NativeCapability> gates, NativeCapability capability);

// A standard gate on at most two qubits, as the device's native gate list
// requires; the error names the instruction by its short name.
Result<void, DeviceError> check_native_gate(const Instruction& instruction);

}  // namespace vemra
