/*
 * Tests the conversion to TOVA text, the parameter texts, the qubit list and the error messages.
 * Each case builds operations with the small helpers below and places them in a circuit whose
 * parameter table has seven fixed entries. It then compares either the whole text or the single
 * error that comes back. Several cases check the order of steps inside the conversion: parameters
 * are formed before the gate is looked up, and the first refusal ends the run.
 */
#include "tova/circuit_to_tova.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tova/parameters.h"

namespace vemra::norvale {
namespace {

using symbolic::Expr;

// Table entries are built from this symbol. Evaluation gives it a numeric value: entry 1, pi /
// 2.0, prints as the named angle "pi/2" on a gate and as 1.5707963267948966 in a delay refusal.
const Expr pi = Expr::symbol("\xcf\x80");
const Expr theta = Expr::symbol("theta");
// Infinity, used for the "inf" and "-inf" texts and for refused delays.
const double inf = std::numeric_limits<double>::infinity();

// The label is always left empty. The parameters are copied into the operation's SmallVector and
// each qubit number is wrapped in a Qubit, so cases can be written as plain numbers.
Operation op(Instruction instruction, std::vector<std::uint32_t> qubits = {},
             std::vector<Param> params = {}) {
  Operation out{std::move(instruction), {}, SmallVector<Param, 3>(std::span<const Param>(params)),
                std::nullopt};
  for (std::uint32_t q : qubits) out.qubits.push_back(Qubit{q});
  return out;
}

Operation gate(StandardGate g, std::vector<std::uint32_t> qubits = {},
               std::vector<Param> params = {}) {
  return op(Instruction::standard(g), std::move(qubits), std::move(params));
}

// The default qubit is 4, so the expected delay lines read "I Q4 …" unless a case names other
// qubits.
Operation delay(std::vector<Param> params, std::vector<std::uint32_t> qubits = {4}) {
  return op(Instruction::delay(), std::move(qubits), std::move(params));
}

Param fixed(double value) { return Param::fixed(value); }
Param index(std::uint32_t position) { return Param::index(position); }

// Gives a Bool-typed literal, used as the value of a Store and as a While condition, both of which
// must be refused.
ClassicalExpr bool_literal(bool value) {
  return make_classical_expr(ClassicalType{ClassicalType::Bool{}},
                             ClassicalExprKind{ClassicalExprKind::BoolLiteral{value}});
}

// A circuit with a parameter table of seven entries (positions 0 to 6).
Circuit with_parameters(std::vector<Operation> data) {
  Circuit circuit;
  // The positions follow insertion order. The table merges equal expressions (see circuit_test),
  // and these seven differ, so they keep positions 0 to 6. Entries 1, 5 and 6 evaluate; entries 0,
  // 2, 3 and 4 (1/0) do not; any index from 7 up lies past the table.
  for (Expr e : {theta, pi / 2.0, theta + pi, pi * theta - pi, Expr(1.0) / 0.0, Expr(8.0) * 2.0,
                 Expr::symbol("e") * 0.5}) {
    circuit.parameters.insert(Parameter{std::move(e)});
  }
  circuit.data = std::move(data);
  return circuit;
}

// The streamed message is only evaluated when the expectation fails, so error() is read only on a
// failed conversion. Returning "" then makes the caller's comparison fail as well.
std::string text_of(std::vector<Operation> data) {
  auto text = circuit_to_tova(with_parameters(std::move(data)));
  EXPECT_TRUE(text.ok()) << text.error().message();
  return text.ok() ? *text : "";
}

// The streamed *text is read only when the conversion succeeded. In that case an Io error with
// text "no error" is returned; it equals none of the expected errors, so the case's comparison
// fails too.
TovaError error_of(std::vector<Operation> data) {
  auto text = circuit_to_tova(with_parameters(std::move(data)));
  EXPECT_FALSE(text.ok()) << *text;
  return text.ok() ? TovaError{TovaError::Kind::Io, "no error"} : text.error();
}

TEST(CircuitToTova, OneLinePerOperationAndNothingElse) {
  Circuit circuit = with_parameters({gate(StandardGate::H, {0}), gate(StandardGate::CZ, {1, 2}),
                                     gate(StandardGate::SDG, {5})});
  // The label, the extra qubit 9, the symbol and a global phase taken from table entry 0 all leave
  // the output unchanged: only the three operation lines appear.
  circuit.data[1].label = "entangle";
  circuit.qubits.insert(Qubit{9});
  circuit.symbols.insert("theta");
  circuit.global_phase = Param::index(0);
  EXPECT_EQ(circuit_to_tova(circuit).value(), "H Q0\nCZ Q1 Q2\nSD Q5\n");
  // An empty circuit converts to an empty string, not to an error.
  EXPECT_EQ(circuit_to_tova(Circuit{}).value(), "");
}

TEST(CircuitToTova, GateNames) {
  // By gate code; I and GPhase have no TOVA name.
  const char* const names[] = {
      nullptr, "H",   "RX",   "RXX",  "RXY", "RY",  "RYY",   "RZ",    "RZX",
      "RZZ",   "S",   "SD",   "SWAP", "T",   "TD",  "U",     "X",     "XY",
      "X2P",   "X2M", "XY2P", "XY2M", "Y",   "Y2P", "Y2M",   "Z",     "PHASE",
      nullptr, "CX",  "CCX",  "CY",   "CZ",  "CRX", "CRY",   "CRZ",   "FSIM",
  };
  // Keeps the table in step with the gate set: adding a gate without a matching entry here stops
  // the build.
  static_assert(std::size(names) == kStandardGateCount);
  for (StandardGate g : all_standard_gates()) {
    auto text = circuit_to_tova(with_parameters({gate(g, {1})}));
    // A null entry expects an UnsupportedGate error that carries the gate's display text.
    if (const char* name = names[code(g)]) {
      EXPECT_EQ(text.value(), std::string(name) + " Q1\n");
    } else {
      EXPECT_EQ(text.error(), TovaError::unsupported_gate(display_text(g)));
    }
  }
}

TEST(CircuitToTova, GateLinesCarryWhatTheOperationHolds) {
  // Parameters are written as angle texts: a value within 1e-10 of pi/2 prints as "pi/2", 1e-11 as
  // "0" and -1e-11 as "-0". Qubit and parameter counts are written as given. "X " shows that a
  // gate with no qubits still gets the space after its name.
  const struct {
    Operation operation;
    const char* line;
  } cases[] = {
      {gate(StandardGate::RX, {3}, {fixed(std::numbers::pi / 2 + 5e-11)}), "RX Q3 pi/2"},
      {gate(StandardGate::RX, {3}, {fixed(0.25)}), "RX Q3 0.25"},
      {gate(StandardGate::RX, {3}, {fixed(1.0 / 3)}), "RX Q3 0.3333333333"},
      {gate(StandardGate::RX, {3}, {fixed(2.0 / 3)}), "RX Q3 0.6666666667"},
      {gate(StandardGate::U, {0}, {fixed(0.1), fixed(0.2), fixed(3)}), "U Q0 0.1 0.2 3"},
      {gate(StandardGate::Phase, {0}, {fixed(-1)}), "PHASE Q0 -1"},
      {gate(StandardGate::Phase, {0}, {fixed(-0.0)}), "PHASE Q0 0"},
      {gate(StandardGate::Phase, {0}, {fixed(1e-11)}), "PHASE Q0 0"},
      {gate(StandardGate::Phase, {0}, {fixed(-1e-11)}), "PHASE Q0 -0"},
      {gate(StandardGate::RZ, {0}, {fixed(std::nan(""))}), "RZ Q0 NaN"},
      {gate(StandardGate::RZ, {0}, {fixed(-inf)}), "RZ Q0 -inf"},
      // Counts are not checked against the gate's own.
      {gate(StandardGate::H, {0}, {fixed(0.5)}), "H Q0 0.5"},
      {gate(StandardGate::CX, {7}), "CX Q7"},
      {gate(StandardGate::X), "X "},
      {gate(StandardGate::RX, {4294967295}, {fixed(1)}), "RX Q4294967295 1"},
      // Entries of the parameter table: evaluated where they can be, else
      // their expression with the Greek pi spelled out.
      {gate(StandardGate::RX, {0}, {index(0)}), "RX Q0 theta"},
      {gate(StandardGate::RX, {0}, {index(1)}), "RX Q0 pi/2"},
      {gate(StandardGate::RX, {0}, {index(2)}), "RX Q0 theta+pi"},
      {gate(StandardGate::RX, {0}, {index(3)}), "RX Q0 pi*theta-pi"},
      {gate(StandardGate::RX, {0}, {index(4)}), "RX Q0 1/0"},
      {gate(StandardGate::RX, {0}, {index(5)}), "RX Q0 16"},
      {gate(StandardGate::RXY, {0}, {index(6), fixed(0.5)}), "RXY Q0 1.3591409142 0.5"},
  };
  // Each case converts a circuit holding only its own operation and expects its line followed by a
  // line feed.
  for (const auto& c : cases) EXPECT_EQ(text_of({c.operation}), std::string(c.line) + "\n");
}

// A barrier with no qubits still gets its trailing space ("B "). A measurement given as a
// directive and one given as MeasureBit or MeasureBits all produce an "M" line with the qubits
// only; the classical bit is not written.
TEST(CircuitToTova, DirectivesAndMeasurements) {
  // A Bit-typed value belonging to circuit 1, used only as the measurement target.
  const ClassicalValue bit{CircuitId{1}, 0, ClassicalType{ClassicalType::Bit{}}};
  EXPECT_EQ(text_of({op(Instruction::directive(DirectiveKind::Barrier))}), "B \n");
  EXPECT_EQ(text_of({op(Instruction::directive(DirectiveKind::Barrier), {0, 3, 1})}),
            "B Q0 Q3 Q1\n");
  EXPECT_EQ(text_of({op(Instruction::directive(DirectiveKind::Measure), {2})}), "M Q2\n");
  EXPECT_EQ(text_of({op(Instruction::classical_data({ClassicalDataOp::MeasureBit{bit}}), {2})}),
            "M Q2\n");
  EXPECT_EQ(
      text_of({op(Instruction::classical_data({ClassicalDataOp::MeasureBits{bit}}), {0, 1})}),
      "M Q0 Q1\n");
}

TEST(CircuitToTova, DelaysInWholeTicks) {
  // Delays are written as whole tick counts. 1e23 is written as the exact integer its double
  // holds, and table entry 5 (8 * 2) evaluates to 16 ticks.
  const struct {
    Operation operation;
    const char* line;
  } cases[] = {
      {delay({fixed(8)}), "I Q4 8"},
      {delay({fixed(3.00000000002)}), "I Q4 3"},
      {delay({fixed(-0.0)}), "I Q4 0"},
      {delay({fixed(0)}, {0, 1}), "I Q0 Q1 0"},
      {delay({fixed(1e23)}), "I Q4 99999999999999991611392"},
      {delay({index(5)}), "I Q4 16"},
  };
  for (const auto& c : cases) EXPECT_EQ(text_of({c.operation}), std::string(c.line) + "\n");
}

TEST(CircuitToTova, Refusals) {
  // The refusal given for zero parameters and for two parameters alike.
  const std::string one_tick = "TOVA delay requires exactly one tick parameter";
  // Builds the expected message from the value's plain decimal text. Delay refusals therefore read
  // "0.0000001" for 1e-7 and "1.5707963267948966" for entry 1, not the angle texts that gate lines
  // use.
  const auto not_ticks = [](const char* v) {
    return TovaError::invalid_delay(std::string(v) +
                                    " is not a non-negative integer number of 0.5 ns ticks");
  };
  // The label and the name are set, yet the expected refusals name only the kind of gate
  // ("UnitaryGate", "CircuitGate (custom gate)").
  auto unitary = std::make_shared<UnitaryGate>();
  unitary->label = "u";
  auto custom = std::make_shared<CircuitGate>();
  custom->name = "bell";
  const ClassicalVar var{CircuitId{1}, 0, ClassicalType{ClassicalType::Bool{}}};

  // GPhase with index 7 is refused for its parameter, not as a gate, because parameters are formed
  // first. U stops at index 9, before it reaches 8. The While refusal quotes the operation's debug
  // form. Delays quote an entry's expression text as written: entry 3 keeps its symbol here, while
  // a gate line shows it as "pi*theta-pi".
  const struct {
    Operation operation;
    TovaError error;
  } cases[] = {
      {gate(StandardGate::I, {0}), TovaError::unsupported_gate("I")},
      {gate(StandardGate::GPhase, {}, {fixed(0.5)}), TovaError::unsupported_gate("GPhase")},
      // Parameters are formed before the gate is looked up.
      {gate(StandardGate::GPhase, {}, {index(7)}), TovaError::symbolic_parameter("p7")},
      {gate(StandardGate::RX, {0}, {index(7)}), TovaError::symbolic_parameter("p7")},
      {gate(StandardGate::U, {0}, {fixed(1), index(9), index(8)}),
       TovaError::symbolic_parameter("p9")},
      {op(Instruction::mc_gate({2, StandardGate::X}), {0, 1, 2}),
       TovaError::unsupported_gate("Multi-controlled gate")},
      {op(Instruction::unitary_gate(unitary), {0}), TovaError::unsupported_gate("UnitaryGate")},
      {op(Instruction::circuit_gate(custom), {0}),
       TovaError::unsupported_gate("CircuitGate (custom gate)")},
      {op(Instruction::directive(DirectiveKind::Reset), {0}), TovaError::unsupported_gate("Reset")},
      {op(Instruction::classical_data({ClassicalDataOp::Store{var, bool_literal(true)}})),
       TovaError::unsupported_classical_data("store")},
      {op(Instruction::classical_control({ClassicalControlOp::Break{}})),
       TovaError::unsupported_control_flow("Break")},
      {op(Instruction::classical_control({WhileOp{bool_literal(false), {}}})),
       TovaError::unsupported_control_flow(
           "While(WhileOp { condition: ClassicalExpr { node: ClassicalExprNode { ty: Bool, kind: "
           "BoolLiteral(false) } }, body: ControlBody { operations: [] } })")},
      {delay({}), TovaError::invalid_delay(one_tick)},
      {delay({fixed(1), fixed(2)}), TovaError::invalid_delay(one_tick)},
      {delay({fixed(2.5)}), not_ticks("2.5")},
      {delay({fixed(2.99999999999)}), not_ticks("2.99999999999")},
      {delay({fixed(-1)}), not_ticks("-1")},
      {delay({fixed(1e-7)}), not_ticks("0.0000001")},
      {delay({fixed(std::nan(""))}), not_ticks("NaN")},
      {delay({fixed(inf)}), not_ticks("inf")},
      {delay({index(1)}), not_ticks("1.5707963267948966")},
      {delay({index(7)}), TovaError::symbolic_parameter("p7")},
      // An entry that does not evaluate is refused with its text as written.
      {delay({index(0)}), TovaError::symbolic_parameter("theta")},
      {delay({index(3)}), TovaError::symbolic_parameter("\xcf\x80*theta-\xcf\x80")},
      {delay({index(4)}), TovaError::symbolic_parameter("1/0")},
  };
  // Streaming the expected text labels which case failed.
  for (const auto& c : cases) EXPECT_EQ(error_of({c.operation}), c.error) << c.error.text;
}

TEST(CircuitToTova, MalformedRecordsAreRefusedNotFollowed) {
  // Holds a null condition and a null gate pointer. The refusal quotes these as "null" in the
  // debug text instead of following them.
  IfOp if_op{ClassicalExpr{}, ControlBody{{op(Instruction::unitary_gate(nullptr), {0})}},
             std::nullopt};
  const struct {
    Operation operation;
    TovaError error;
  } cases[] = {
      {op(Instruction::unitary_gate(nullptr), {0}), TovaError::unsupported_gate("UnitaryGate")},
      {op(Instruction::circuit_gate(nullptr), {0}),
       TovaError::unsupported_gate("CircuitGate (custom gate)")},
      {gate(static_cast<StandardGate>(kStandardGateCount), {0}),
       TovaError::unsupported_gate("<invalid>")},
      {op(Instruction::classical_control({if_op})),
       TovaError::unsupported_control_flow(
           "If(IfOp { condition: ClassicalExpr { node: null }, then_body: ControlBody { "
           "operations: [Operation { instruction: UnitaryGate(null), qubits: [Qubit(0)], params: "
           "[], label: None }] }, else_body: None })")},
  };
  // Each malformed case must end with exactly the listed error.
  for (const auto& c : cases) EXPECT_EQ(error_of({c.operation}), c.error) << c.error.text;
}

TEST(CircuitToTova, TheFirstRefusalIsTheWholeResult) {
  EXPECT_EQ(error_of({gate(StandardGate::H, {0}), gate(StandardGate::X, {1}),
                      delay({fixed(0.5)}), gate(StandardGate::I, {0})}),
            TovaError::invalid_delay("0.5 is not a non-negative integer number of 0.5 ns ticks"));
}

TEST(TovaParameterTexts, OneTextPerParameterOrTheFirstMissingEntry) {
  const Circuit circuit = with_parameters({});
  // 0.5 stays a number, entry 0 does not evaluate and is written as its expression "theta", and
  // entry 1 evaluates to the named angle "pi/2".
  const std::vector<Param> params{fixed(0.5), index(0), index(1)};
  EXPECT_EQ(tova_parameter_texts(params, circuit).value(),
            (std::vector<std::string>{"0.5", "theta", "pi/2"}));
  EXPECT_EQ(tova_parameter_texts({}, circuit).value(), std::vector<std::string>{});
  // Index 0 converts, index 12 lies past the seven-entry table and ends the call with "p12", and
  // index 7 is never looked at.
  const std::vector<Param> missing{index(0), index(12), index(7)};
  EXPECT_EQ(tova_parameter_texts(missing, circuit).error(), TovaError::symbolic_parameter("p12"));
}

TEST(TovaQubitList, InTheOperationsOrder) {
  const std::vector<Qubit> qubits{Qubit{5}, Qubit{0}, Qubit{2}};
  // The qubits are kept in the order given, not sorted.
  EXPECT_EQ(tova_qubit_list(qubits), "Q5 Q0 Q2");
  EXPECT_EQ(tova_qubit_list({}), "");
}

TEST(TovaError, Messages) {
  // Every kind's message puts the carried text into that kind's own fixed sentence.
  const struct {
    TovaError error;
    const char* message;
  } cases[] = {
      {{TovaError::Kind::Io, "disk full"}, "IO error: disk full"},
      {TovaError::unsupported_gate("Reset"),
       "Unsupported gate 'Reset': it is not represented by the TOVA circuit format"},
      {TovaError::unsupported_classical_data("store"),
       "Unsupported classical data operation 'store': TOVA does not represent classical storage"},
      {TovaError::unsupported_control_flow("Break"),
       "Unsupported classical control operation 'Break': TOVA does not represent classical "
       "control flow"},
      {TovaError::symbolic_parameter("theta"),
       "Symbolic parameter 'theta': TOVA only supports numeric parameters. Please bind all "
       "symbolic parameters to numeric values before dumping."},
      {TovaError::invalid_delay("TOVA delay requires exactly one tick parameter"),
       "Invalid TOVA delay parameter: TOVA delay requires exactly one tick parameter"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.message);
}

}  // namespace
}  // namespace vemra::norvale
