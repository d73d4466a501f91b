/*
 * Turns each kind of device error into its message text by visiting the variant, with one lambda
 * for each alternative. The two refusals of native capabilities share a prefix that names the
 * instruction, and the specific reason follows it. Qubits are shown through their display text,
 * and a topology error brings its own message.
 */
#include "device/topology/device_error.h"

#include "util/overloaded.h"

namespace vemra {

namespace {

// The prefix ends with ": " so that each caller only appends its reason.
std::string refused_native(const std::string& instruction) {
  return "instruction " + instruction + " cannot be stored as a native capability: ";
}

}  // namespace

std::string DeviceError::message() const {
  return std::visit(
      Overloaded{
          [](const OnlineQubitNotInTopology& e) {
            return "Specified online qubit " + display_text(e.qubit) +
                   " does not exist in the device topology";
          },
          [](const QubitNotRegistered& e) {
            return "Qubit " + display_text(e.qubit) + " is not registered with the device";
          },
          [](const QubitNotInTopology& e) {
            return "Qubit " + display_text(e.qubit) + " is not in the device topology";
          },
          [](const EdgeNotInTopology& e) {
            return "Edge (" + display_text(e.source) + ", " + display_text(e.target) +
                   ") is not in the device topology";
          },
          [](const InvalidTopology& e) { return "Invalid device topology: " + e.error.message(); },
          [](const NonStandardNative& e) {
            return refused_native(e.instruction) + "native instructions must be standard gates";
          },
          [](const NativeQubitCount& e) {
            std::string expected = std::to_string(e.lowest);
            // A range shows its upper end only when the two bounds differ: bounds 0 and 2 give
            // "0..=2", while 1 and 1 give "1".
            if (e.highest != e.lowest) expected += "..=" + std::to_string(e.highest);
            return refused_native(e.instruction) + "expected " + expected + " qubits, got " +
                   std::to_string(e.actual);
          },
          [](const InvalidErrorRate& e) {
            // The value is already text, fixed when the error was made, so it is inserted as it
            // stands and not formatted again.
            return "instruction " + e.instruction + " has invalid native error rate " + e.value +
                   ": expected a finite value in [0, 1]";
          },
          [](const InvalidDuration& e) {
            return "instruction " + e.instruction + " has invalid native duration " + e.value +
                   ": expected a finite non-negative value";
          },
      },
      kind);
}

}  // namespace vemra
