/*
 * Renders a circuit as TOVA text, one line per operation with a newline after each. operation_line
 * dispatches on the instruction kind: standard gates, barriers, measurements and delays become a
 * mnemonic with a Q-numbered qubit list and optional parameters. Multi-controlled, unitary and
 * custom gates, Reset, stores and control flow are refused with a TovaError. The first refused
 * operation ends circuit_to_tova, and no partial text is returned.
 */
#include "tova/circuit_to_tova.h"

#include <cmath>

#include "debug/number_text.h"
#include "tova/gate_names.h"
#include "tova/parameters.h"
#include "tova/tova_numbers.h"
#include "util/overloaded.h"

namespace vemra::norvale {

namespace {

using Line = Result<std::string, TovaError>;

// Single spaces between items and none at either end; an empty list gives an empty string.
std::string join(const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ' ';
    out += texts[i];
  }
  return out;
}

// The name, one space, then the qubits.
std::string line(std::string_view name, std::string_view qubits) {
  std::string out(name);
  out += ' ';
  out += qubits;
  return out;
}

// The qubits and the parameters are formed before the gate is looked up, so a
// parameter error wins over a gate without a TOVA name.
Line standard_line(StandardGate gate, const Operation& op, const Circuit& circuit) {
  const std::string qubits = tova_qubit_list(op.qubits);
  VEMRA_TRY(const std::vector<std::string> texts,
            tova_parameter_texts({op.params.data(), op.params.size()}, circuit));
  // The gate name is looked up only after both lists are formed, which gives the error order
  // described above.
  const auto name = tova_gate_name(gate);
  if (!name) return err(TovaError::unsupported_gate(display_text(gate)));
  std::string out = line(*name, qubits);
  // A gate without parameters gets no trailing space.
  if (const std::string params = join(texts); !params.empty()) {
    out += ' ';
    out += params;
  }
  return out;
}

Line directive_line(DirectiveKind directive, const Operation& op) {
  switch (directive) {
    case DirectiveKind::Barrier: return line("B", tova_qubit_list(op.qubits));
    case DirectiveKind::Measure: return line("M", tova_qubit_list(op.qubits));
    case DirectiveKind::Reset: break;
  }
  // Reset has no TOVA line, so it is reported as an unsupported gate.
  return err(TovaError::unsupported_gate("Reset"));
}

Line classical_data_line(const ClassicalDataOp& data, const Operation& op) {
  // Only stores are refused; every other classical data kind is written as a measurement.
  if (std::holds_alternative<ClassicalDataOp::Store>(data.kind))
    return err(TovaError::unsupported_classical_data("store"));
  // A measurement into a classical value is a plain measurement on the
  // platform; the target is not written.
  return line("M", tova_qubit_list(op.qubits));
}

// The count of 0.5 ns ticks: one whole, non-negative number. A value just
// above a whole number still counts as whole.
Line delay_line(const Operation& op, const Circuit& circuit) {
  const std::string qubits = tova_qubit_list(op.qubits);
  // Exactly one parameter is required; zero or two are refused before anything is resolved.
  if (op.params.size() != 1)
    return err(TovaError::invalid_delay("TOVA delay requires exactly one tick parameter"));
  VEMRA_TRY(const ResolvedParam resolved, resolve_param(op.params[0], circuit));
  // A parameter that resolves to a still-symbolic entry cannot give a tick count, so its
  // expression text is reported.
  if (const auto* entry = std::get_if<const Parameter*>(&resolved))
    return err(TovaError::symbolic_parameter((*entry)->expr.to_text()));
  const double ticks = std::get<double>(resolved);
  // For example, 3.00000000001 is 1e-11 from 3 and counts as whole, while 2.5 is refused. NaN,
  // infinities and negative values are refused as well.
  if (!std::isfinite(ticks) || ticks < 0 || std::fabs(ticks - std::trunc(ticks)) >= 1e-10)
    return err(TovaError::invalid_delay(plain_shortest_text(ticks) +
                                        " is not a non-negative integer number of 0.5 ns ticks"));
  return line("I", qubits) + ' ' + tova_angle_text(ticks);
}

Line operation_line(const Operation& op, const Circuit& circuit) {
  // The visit has a handler for each alternative of the instruction kind, and each one returns a
  // line or an error.
  return std::visit(
      Overloaded{
          [&](StandardGate gate) -> Line { return standard_line(gate, op, circuit); },
          [](const MCGate&) -> Line {
            return err(TovaError::unsupported_gate("Multi-controlled gate"));
          },
          [](const std::shared_ptr<const UnitaryGate>&) -> Line {
            return err(TovaError::unsupported_gate("UnitaryGate"));
          },
          [](const std::shared_ptr<const CircuitGate>&) -> Line {
            return err(TovaError::unsupported_gate("CircuitGate (custom gate)"));
          },
          [&](DirectiveKind directive) -> Line { return directive_line(directive, op); },
          [&](const ClassicalDataOp& data) -> Line { return classical_data_line(data, op); },
          [](const ClassicalControlOp& control) -> Line {
            return err(TovaError::unsupported_control_flow(debug_text(control)));
          },
          [&](Instruction::Delay) -> Line { return delay_line(op, circuit); },
      },
      op.instruction.kind());
}

}  // namespace

Result<std::string, TovaError> circuit_to_tova(const Circuit& circuit) {
  std::string out;
  for (const Operation& op : circuit.data) {
    // Any operation's error is returned at once, and the lines built so far are thrown away.
    VEMRA_TRY(const std::string text, operation_line(op, circuit));
    out += text;
    out += '\n';
  }
  return out;
}

// For example, qubit indices 0 and 3 give "Q0 Q3".
std::string tova_qubit_list(std::span<const Qubit> qubits) {
  std::string out;
  for (const Qubit& qubit : qubits) {
    if (!out.empty()) out += ' ';
    out += 'Q';
    out += std::to_string(qubit.index);
  }
  return out;
}

}  // namespace vemra::norvale
