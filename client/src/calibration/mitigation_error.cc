/*
 * Turns a MitigationError into user-facing text; the limit and its size come from the header's
 * constants, and 8 << 24 bytes shifted right by 20 prints as 128 MiB.
 */
#include "calibration/mitigation_error.h"

namespace vemra::norvale {

std::string MitigationError::message() const {
  const std::string measured = std::to_string(measured_qubits) + " measured qubits";
  switch (kind) {
    case Kind::TooManyQubits:
      return "readout-error mitigation handles at most " + std::to_string(kMaxMitigatedQubits) +
             " measured qubits (a " + std::to_string(kMaxMitigationBytes >> 20) +
             " MiB probability vector); this result has " + measured;
    case Kind::OutOfMemory:
      return "not enough memory for readout-error mitigation of " + measured;
  }
  // Reached only for a value outside the enumerators; it yields empty text.
  return {};
}

}  // namespace vemra::norvale
