#pragma once

// Circuits of the core model as TOVA text, the platform's circuit format: one
// line per operation, a short name followed by qubits and parameters, e.g.
//   H Q0
//   RX Q3 pi/2
//   I Q4 8        (a delay of 8 ticks of 0.5 ns)
// Only standard gates the platform names, barriers, measurements and delays
// have a TOVA form; everything else is refused.

#include <span>
#include <string>

#include "circuit/circuit.h"
#include "tova/tova_error.h"
#include "util/result.h"

namespace vemra::norvale {

// The circuit's operations, each line ended by a line feed; nothing else of
// the circuit (qubit list, symbols, global phase, labels) is written. The
// first operation without a TOVA form ends the conversion with its error.
Result<std::string, TovaError> circuit_to_tova(const Circuit& circuit);

// "Q0 Q5 Q2", in the given order; empty for no qubits.
std::string tova_qubit_list(std::span<const Qubit> qubits);

}  // namespace vemra::norvale
