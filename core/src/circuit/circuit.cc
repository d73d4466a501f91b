/*
 * Writes each circuit record as a named debug record whose fields appear in the order given here,
 * e.g. "Circuit { circuit_id: CircuitId(7), qubits: {…}, … }". Nested records are written by the
 * overloads for their own types.
 */
#include "circuit/circuit.h"

namespace vemra {

// circuit_test pins this exact field order, so reordering or adding a field changes its expected
// text.
void write_debug(DebugWriter& w, const Circuit& circuit) {
  w.record("Circuit")
      .field("circuit_id", circuit.circuit_id)
      .field("qubits", circuit.qubits)
      .field("symbols", circuit.symbols)
      .field("parameters", circuit.parameters)
      .field("data", circuit.data)
      .field("classical_vars", circuit.classical_vars)
      .field("classical_values", circuit.classical_values)
      .field("control_scope_stack", circuit.control_scope_stack)
      .field("global_phase", circuit.global_phase)
      .finish();
}

// The nested circuit is written through the Circuit overload above.
void write_debug(DebugWriter& w, const FrozenCircuit& circuit) {
  w.record("FrozenCircuit")
      .field("circuit", circuit.circuit)
      .field("used_symbols", circuit.used_symbols)
      .field("symbolic_matrix_cache", circuit.symbolic_matrix_cache)
      .finish();
}

// An empty optional circuit is written as "None".
void write_debug(DebugWriter& w, const UnitaryGate& gate) {
  w.record("UnitaryGate")
      .field("id", gate.id)
      .field("label", gate.label)
      .field("matrix", gate.matrix)
      .field("matrix_params", gate.matrix_params)
      .field("num_qubits", gate.num_qubits)
      .field("num_params", gate.num_params)
      .field("circuit", gate.circuit)
      .finish();
}

// The frozen sub-circuit is written in full, through the FrozenCircuit overload.
void write_debug(DebugWriter& w, const CircuitGate& gate) {
  w.record("CircuitGate")
      .field("name", gate.name)
      .field("num_qubits", gate.num_qubits)
      .field("num_params", gate.num_params)
      .field("signature_params", gate.signature_params)
      .field("circuit", gate.circuit)
      .finish();
}

}  // namespace vemra
