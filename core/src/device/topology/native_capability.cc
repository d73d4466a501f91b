/*
 * Checks capabilities before they are stored. A shared helper first requires a standard gate and
 * then a qubit count within a range. validate then requires the error rate to lie in [0, 1] and
 * any duration to be finite and not negative. The add functions take their container by value,
 * check the capability, append it and return the container. A refusal therefore leaves the
 * caller's copy untouched.
 */
#include "device/topology/native_capability.h"

#include <cmath>

#include "debug/number_text.h"

namespace vemra {

namespace {

// The gate of a standard instruction whose qubit count lies in [lowest, highest].
Result<void, DeviceError> check_standard_on(const Instruction& instruction, std::uint32_t lowest,
                                            std::uint32_t highest) {
  const auto gate = instruction.standard_gate();
  // A directive, a delay or a multi-controlled gate has no standard gate, and it is refused before
  // any qubit count is taken.
  if (!gate) return err(DeviceError{DeviceError::NonStandardNative{instruction.name()}});
  const std::uint32_t count = num_qubits(*gate);
  // Both bounds are inclusive: with 0..=2, a three-qubit CCX is refused and a zero-qubit GPhase
  // passes.
  if (count < lowest || count > highest) {
    return err(DeviceError{DeviceError::NativeQubitCount{instruction.name(), lowest, highest, count}});
  }
  return {};
}

Result<void, DeviceError> check_capability(const NativeCapability& capability,
                                           std::uint32_t qubits) {
  // Passing the same bound twice demands an exact count. The kind and count checks come before the
  // numbers, so a barrier with rate 7.0 is refused for its kind.
  VEMRA_TRY_VOID(check_standard_on(capability.instruction, qubits, qubits));
  return capability.validate();
}

}  // namespace

Result<void, DeviceError> NativeCapability::validate() const {
  // The negated conjunction makes NaN fail, since every comparison with it is false, while -0.0
  // passes because -0.0 >= 0.0 holds.
  if (!(std::isfinite(error_rate) && error_rate >= 0.0 && error_rate <= 1.0)) {
    return err(DeviceError{DeviceError::InvalidErrorRate{instruction.name(), float_text(error_rate)}});
  }
  // An absent duration skips this check entirely.
  if (duration && !(std::isfinite(*duration) && *duration >= 0.0)) {
    return err(DeviceError{DeviceError::InvalidDuration{instruction.name(), float_text(*duration)}});
  }
  return {};
}

Result<QubitProperties, DeviceError> add_qubit_gate(QubitProperties properties,
                                                    NativeCapability capability) {
  VEMRA_TRY_VOID(check_capability(capability, 1));
  properties.gates.push_back(std::move(capability));
  return properties;
}

Result<std::vector<NativeCapability>, DeviceError> add_coupler_gate(
    std::vector<NativeCapability> gates, NativeCapability capability) {
  VEMRA_TRY_VOID(check_capability(capability, 2));
  gates.push_back(std::move(capability));
  return gates;
}

Result<void, DeviceError> check_native_gate(const Instruction& instruction) {
  // Native gates carry no numbers, so only the kind and the 0..=2 qubit range are checked.
  return check_standard_on(instruction, 0, 2);
}

}  // namespace vemra
