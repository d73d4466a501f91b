/*
 * Gives each Instruction a short name and a debug text, and writes the control-flow records and
 * operations that hold nested steps. name() visits the instruction's variant and turns gates,
 * directives and classical operations into text. It reads fixed name tables by enum value or by
 * variant index. The debug writers recurse: an operation writes its instruction, a control op
 * writes its bodies, and each body writes its operations again, so nested control flow prints as a
 * tree.
 */
#include "circuit/instruction.h"

#include "circuit/circuit.h"
#include "util/name_table.h"
#include "util/overloaded.h"

namespace vemra {

namespace {

const char* directive_name(DirectiveKind directive) {
  // A switch over all three enumerators; a value outside the enum falls through to the empty name
  // below.
  switch (directive) {
    case DirectiveKind::Barrier: return "barrier";
    case DirectiveKind::Measure: return "measure";
    case DirectiveKind::Reset: return "reset";
  }
  return "";
}

const char* data_op_name(const ClassicalDataOp& op) {
  // Indexed by the variant's alternative index, so the order must stay Store, MeasureBit,
  // MeasureBits as declared in ClassicalDataOp.
  static constexpr const char* kNames[] = {"store", "measure_bit", "measure_bits"};
  return name_at(kNames, op.kind.index());
}

const char* control_op_name(const ClassicalControlOp& op) {
  // Follows ClassicalControlOp's variant order: If is index 0, Continue index 5.
  static constexpr const char* kNames[] = {"if", "while", "for", "switch", "break", "continue"};
  return name_at(kNames, op.kind.index());
}

}  // namespace

std::optional<StandardGate> Instruction::standard_gate() const {
  // Only the Standard alternative answers; an MCGate, even one with no controls, gives nullopt.
  if (const auto* gate = std::get_if<StandardGate>(&kind_)) return *gate;
  return std::nullopt;
}

std::string Instruction::name() const {
  return std::visit(
      Overloaded{
          [](StandardGate gate) { return display_text(gate); },
          [](const MCGate& g) {
            // With no controls the name is the bare gate name; otherwise the count is prefixed,
            // e.g. 2 controls on X gives "C2-X". num_controls is uint8_t and promotes to int here,
            // so 255 prints as "C255", not as a character.
            if (g.num_controls == 0) return display_text(g.gate);
            return "C" + std::to_string(g.num_controls) + "-" + display_text(g.gate);
          },
          // A gate without its record has no label to give.
          [](const std::shared_ptr<const UnitaryGate>& g) { return g ? g->label : std::string(); },
          [](const std::shared_ptr<const CircuitGate>& g) { return g ? g->name : std::string(); },
          [](DirectiveKind d) { return std::string(directive_name(d)); },
          [](const ClassicalDataOp& op) { return std::string(data_op_name(op)); },
          [](const ClassicalControlOp& op) { return std::string(control_op_name(op)); },
          [](Delay) { return std::string("delay"); },
      },
      kind_);
}

void write_debug(DebugWriter& w, const MCGate& gate) {
  w.record("MCGate").field("num_controls", gate.num_controls).field("gate", gate.gate).finish();
}

void write_debug(DebugWriter& w, DirectiveKind directive) {
  // Indexed by the enum's number, so this order must match DirectiveKind: Reset is 2.
  static constexpr const char* kNames[] = {"Barrier", "Measure", "Reset"};
  w.raw(name_at(kNames, static_cast<std::size_t>(directive)));
}

void write_debug(DebugWriter& w, const ControlBody& body) {
  // Each operation is written with the Operation overload below, which writes its instruction and
  // so may recurse into deeper bodies.
  w.record("ControlBody").field("operations", body.operations).finish();
}

void write_debug(DebugWriter& w, const IfOp& op) {
  w.record("IfOp")
      .field("condition", op.condition)
      .field("then_body", op.then_body)
      .field("else_body", op.else_body)
      .finish();
}

void write_debug(DebugWriter& w, const WhileOp& op) {
  w.record("WhileOp").field("condition", op.condition).field("body", op.body).finish();
}

void write_debug(DebugWriter& w, const ForOp& op) {
  w.record("ForOp")
      .field("var", op.var)
      .field("start", op.start)
      .field("stop", op.stop)
      .field("step", op.step)
      .field("body", op.body)
      .finish();
}

void write_debug(DebugWriter& w, const SwitchCase& c) {
  w.record("SwitchCase").field("value", c.value).field("body", c.body).finish();
}

void write_debug(DebugWriter& w, const SwitchOp& op) {
  // default_body is printed under the field name default; an absent one shows as None, a present
  // one as Some(...).
  w.record("SwitchOp")
      .field("target", op.target)
      .field("cases", op.cases)
      .field("default", op.default_body)
      .finish();
}

void write_debug(DebugWriter& w, const ClassicalControlOp& op) {
  using C = ClassicalControlOp;
  std::visit(Overloaded{
                 [&](const IfOp& o) { w.tuple("If").entry(o).finish(); },
                 [&](const WhileOp& o) { w.tuple("While").entry(o).finish(); },
                 [&](const ForOp& o) { w.tuple("For").entry(o).finish(); },
                 [&](const SwitchOp& o) { w.tuple("Switch").entry(o).finish(); },
                 [&](C::Break) { w.raw("Break"); },
                 [&](C::Continue) { w.raw("Continue"); },
             },
             op.kind);
}

void write_debug(DebugWriter& w, const Instruction& instruction) {
  std::visit(
      Overloaded{
          [&](StandardGate gate) { w.tuple("Standard").entry(gate).finish(); },
          [&](const MCGate& g) { w.tuple("McGate").entry(g).finish(); },
          [&](const std::shared_ptr<const UnitaryGate>& g) {
            w.tuple("UnitaryGate").entry(g).finish();
          },
          [&](const std::shared_ptr<const CircuitGate>& g) {
            w.tuple("CircuitGate").entry(g).finish();
          },
          [&](DirectiveKind d) { w.tuple("Directive").entry(d).finish(); },
          [&](const ClassicalDataOp& op) { w.tuple("ClassicalData").entry(op).finish(); },
          [&](const ClassicalControlOp& op) { w.tuple("ClassicalControl").entry(op).finish(); },
          [&](Instruction::Delay) { w.raw("Delay"); },
      },
      instruction.kind());
}

void write_debug(DebugWriter& w, const Operation& operation) {
  w.record("Operation")
      .field("instruction", operation.instruction)
      .field("qubits", operation.qubits)
      .field("params", operation.params)
      .field("label", operation.label)
      .finish();
}

}  // namespace vemra
