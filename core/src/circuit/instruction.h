#pragma once

// What one circuit step does (Instruction), the step itself (Operation), and
// the control flow whose bodies hold further steps.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "circuit/classical.h"
#include "circuit/param.h"
#include "circuit/qubit.h"
#include "circuit/standard_gate.h"
#include "util/small_vector.h"

namespace vemra {

struct UnitaryGate;
struct CircuitGate;
struct Operation;

// A standard gate with `num_controls` added controls.
struct MCGate {
  std::uint8_t num_controls = 0;
  StandardGate gate = StandardGate::I;
};

enum class DirectiveKind : std::uint8_t { Barrier, Measure, Reset };

struct ControlBody {
  std::vector<Operation> operations;
};

struct IfOp {
  ClassicalExpr condition;
  ControlBody then_body;
  std::optional<ControlBody> else_body;
};

struct WhileOp {
  ClassicalExpr condition;
  ControlBody body;
};

struct ForOp {
  ClassicalVar var;
  ClassicalExpr start;
  ClassicalExpr stop;
  ClassicalExpr step;
  ControlBody body;
};

struct SwitchCase {
  uint128 value = 0;
  ControlBody body;
};

struct SwitchOp {
  ClassicalExpr target;
  std::vector<SwitchCase> cases;
  std::optional<ControlBody> default_body;  // shown as `default`
};

struct ClassicalControlOp {
  struct Break {};
  struct Continue {};
  std::variant<IfOp, WhileOp, ForOp, SwitchOp, Break, Continue> kind;
};

class Instruction {
 public:
  struct Delay {};
  // Alternatives in variant order: Standard, McGate, UnitaryGate, CircuitGate,
  // Directive, ClassicalData, ClassicalControl, Delay.
  using Kind = std::variant<StandardGate, MCGate, std::shared_ptr<const UnitaryGate>,
                            std::shared_ptr<const CircuitGate>, DirectiveKind, ClassicalDataOp,
                            ClassicalControlOp, Delay>;

  // Defined below Operation: building a Kind may destroy one, which needs
  // the control bodies' operations complete.
  static Instruction standard(StandardGate gate);
  static Instruction mc_gate(MCGate gate);
  static Instruction unitary_gate(std::shared_ptr<const UnitaryGate> gate);
  static Instruction circuit_gate(std::shared_ptr<const CircuitGate> gate);
  static Instruction directive(DirectiveKind directive);
  static Instruction classical_data(ClassicalDataOp op);
  static Instruction classical_control(ClassicalControlOp op);
  static Instruction delay();

  const Kind& kind() const { return kind_; }

  // The gate of a `Standard` instruction.
  std::optional<StandardGate> standard_gate() const;

  // The short name: "CZ", "C2-X", a unitary gate's label, "barrier", "store",
  // "if", "delay", ...
  std::string name() const;
  // The plain text form, which is the short name.
  std::string to_string() const { return name(); }

 private:
  explicit Instruction(Kind kind);
  Kind kind_;
};

// One step of a circuit.
struct Operation {
  Instruction instruction;
  std::vector<Qubit> qubits;
  SmallVector<Param, 3> params;
  std::optional<std::string> label;
};

inline Instruction::Instruction(Kind kind) : kind_(std::move(kind)) {}
inline Instruction Instruction::standard(StandardGate gate) { return Instruction(gate); }
inline Instruction Instruction::mc_gate(MCGate gate) { return Instruction(gate); }
inline Instruction Instruction::unitary_gate(std::shared_ptr<const UnitaryGate> gate) {
  return Instruction(std::move(gate));
}
inline Instruction Instruction::circuit_gate(std::shared_ptr<const CircuitGate> gate) {
  return Instruction(std::move(gate));
}
inline Instruction Instruction::directive(DirectiveKind directive) { return Instruction(directive); }
inline Instruction Instruction::classical_data(ClassicalDataOp op) { return Instruction(std::move(op)); }
inline Instruction Instruction::classical_control(ClassicalControlOp op) {
  return Instruction(std::move(op));
}
inline Instruction Instruction::delay() { return Instruction(Delay{}); }

inline std::string display_text(const Instruction& instruction) { return instruction.name(); }

void write_debug(DebugWriter& w, const MCGate& gate);
void write_debug(DebugWriter& w, DirectiveKind directive);
void write_debug(DebugWriter& w, const ControlBody& body);
void write_debug(DebugWriter& w, const IfOp& op);
void write_debug(DebugWriter& w, const WhileOp& op);
void write_debug(DebugWriter& w, const ForOp& op);
void write_debug(DebugWriter& w, const SwitchCase& c);
void write_debug(DebugWriter& w, const SwitchOp& op);
void write_debug(DebugWriter& w, const ClassicalControlOp& op);
// "Standard(CZ)", "McGate(MCGate { num_controls: 2, gate: X })", "Delay", ...
void write_debug(DebugWriter& w, const Instruction& instruction);
void write_debug(DebugWriter& w, const Operation& operation);

}  // namespace vemra
