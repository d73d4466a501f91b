#pragma once

// Circuits as plain data. Nothing in this system builds or edits circuits;
// it reads them (to write them as text), so the records hold their fields
// openly and enforce nothing.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "circuit/circuit_id.h"
#include "circuit/classical.h"
#include "circuit/gate_matrix.h"
#include "circuit/instruction.h"
#include "circuit/param.h"
#include "circuit/parameter.h"
#include "circuit/qubit.h"
#include "util/insertion_ordered_set.h"
#include "util/uuid.h"

namespace vemra {

struct Circuit {
  CircuitId circuit_id;
  InsertionOrderedSet<Qubit> qubits;
  InsertionOrderedSet<std::string> symbols;
  // The parameter table: `Param::Index` names an entry by its position.
  InsertionOrderedSet<Parameter> parameters;
  std::vector<Operation> data;
  std::vector<ClassicalType> classical_vars;
  std::vector<ClassicalType> classical_values;
  std::vector<ControlScope> control_scope_stack;
  Param global_phase = Param::fixed(0.0);
};

struct FrozenCircuit {
  Circuit circuit;
  std::set<std::string> used_symbols;
  // The circuit's matrix, once computed.
  std::optional<GateMatrix> symbolic_matrix_cache;
};

// A gate defined by its matrix.
struct UnitaryGate {
  Uuid id;
  std::string label;  // the instruction's short name
  GateMatrix matrix;
  std::vector<Param> matrix_params;
  std::uint32_t num_qubits = 0;
  std::uint32_t num_params = 0;
  std::optional<FrozenCircuit> circuit;
};

// A gate defined by a sub-circuit.
struct CircuitGate {
  std::string name;  // the instruction's short name
  std::uint32_t num_qubits = 0;
  std::uint32_t num_params = 0;
  std::set<std::string> signature_params;
  FrozenCircuit circuit;
};

void write_debug(DebugWriter& w, const Circuit& circuit);
void write_debug(DebugWriter& w, const FrozenCircuit& circuit);
void write_debug(DebugWriter& w, const UnitaryGate& gate);
void write_debug(DebugWriter& w, const CircuitGate& gate);

}  // namespace vemra
