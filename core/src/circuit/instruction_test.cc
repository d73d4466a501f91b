/*
 * Tests that each instruction kind gives the same text through name, to_string and display_text.
 * It also checks debug texts in compact and alternate style, including records whose shared parts
 * are null. Other cases cover enum codes cast past their tables, standard_gate's narrow answer,
 * and shared ownership of gate records across copied instructions.
 */
#include "circuit/instruction.h"

#include <gtest/gtest.h>

#include "circuit/circuit.h"

namespace vemra {
namespace {

ClassicalExpr bool_literal(bool value) {
  // Each call makes a new Bool node, so two literals never share a node even with the same value.
  return make_classical_expr(ClassicalType{ClassicalType::Bool{}},
                             ClassicalExprKind{ClassicalExprKind::BoolLiteral{value}});
}

ClassicalValue bit_value(std::uint64_t circuit, std::uint32_t index) {
  return ClassicalValue{CircuitId{circuit}, index, ClassicalType{ClassicalType::Bit{}}};
}

// Built mutable to set the label, then returned as a pointer to const, the form
// Instruction::unitary_gate takes.
std::shared_ptr<const UnitaryGate> unitary_labelled(std::string label) {
  auto gate = std::make_shared<UnitaryGate>();
  gate->label = std::move(label);
  return gate;
}

struct Case {
  Instruction instruction;
  std::string name;
  // Expected debug text; left empty where the case checks only the name, as the loop skips those.
  std::string debug;
};

TEST(Instruction, NamesAndDebugTexts) {
  // Shared, so the instruction holds the same record the test named "bell".
  auto circuit_gate = std::make_shared<CircuitGate>();
  circuit_gate->name = "bell";
  // A UInt(8) variable in circuit 2 at slot 1, reused as Store target and as ForOp loop variable.
  const ClassicalVar var{CircuitId{2}, 1, ClassicalType{ClassicalType::UInt{8}}};

  // Cases run from plain gates through classical data and control to records with null shared
  // parts; an Operation inside an if body shows that bodies print their operations in full.
  const Case cases[] = {
      {Instruction::standard(StandardGate::CZ), "CZ", "Standard(CZ)"},
      {Instruction::standard(StandardGate::Phase), "Phase", "Standard(Phase)"},
      {Instruction::standard(StandardGate::GPhase), "GPhase", "Standard(GPhase)"},
      {Instruction::mc_gate({1, StandardGate::CX}), "C1-CX",
       "McGate(MCGate { num_controls: 1, gate: CX })"},
      {Instruction::mc_gate({2, StandardGate::X}), "C2-X",
       "McGate(MCGate { num_controls: 2, gate: X })"},
      {Instruction::mc_gate({0, StandardGate::H}), "H",
       "McGate(MCGate { num_controls: 0, gate: H })"},
      {Instruction::mc_gate({255, StandardGate::GPhase}), "C255-GPhase",
       "McGate(MCGate { num_controls: 255, gate: GPhase })"},
      {Instruction::unitary_gate(unitary_labelled("my U")), "my U", ""},
      {Instruction::unitary_gate(unitary_labelled("")), "", ""},
      {Instruction::circuit_gate(circuit_gate), "bell", ""},
      {Instruction::directive(DirectiveKind::Barrier), "barrier", "Directive(Barrier)"},
      {Instruction::directive(DirectiveKind::Measure), "measure", "Directive(Measure)"},
      {Instruction::directive(DirectiveKind::Reset), "reset", "Directive(Reset)"},
      {Instruction::classical_data({ClassicalDataOp::Store{var, bool_literal(true)}}), "store",
       "ClassicalData(Store { target: ClassicalVar { circuit_id: CircuitId(2), index: 1, ty: "
       "UInt(8) }, value: ClassicalExpr { node: ClassicalExprNode { ty: Bool, kind: "
       "BoolLiteral(true) } } })"},
      {Instruction::classical_data({ClassicalDataOp::MeasureBit{bit_value(1, 0)}}), "measure_bit",
       "ClassicalData(MeasureBit { result: ClassicalValue { circuit_id: CircuitId(1), index: 0, "
       "ty: Bit } })"},
      {Instruction::classical_data({ClassicalDataOp::MeasureBits{bit_value(1, 3)}}),
       "measure_bits",
       "ClassicalData(MeasureBits { result: ClassicalValue { circuit_id: CircuitId(1), index: 3, "
       "ty: Bit } })"},
      {Instruction::classical_control({IfOp{bool_literal(true), {}, std::nullopt}}), "if",
       "ClassicalControl(If(IfOp { condition: ClassicalExpr { node: ClassicalExprNode { ty: "
       "Bool, kind: BoolLiteral(true) } }, then_body: ControlBody { operations: [] }, "
       "else_body: None }))"},
      {Instruction::classical_control({WhileOp{bool_literal(false), {}}}), "while", ""},
      {Instruction::classical_control(
           {ForOp{var, bool_literal(true), bool_literal(true), bool_literal(true), {}}}),
       "for", ""},
      {Instruction::classical_control({SwitchOp{bool_literal(true), {}, std::nullopt}}), "switch",
       ""},
      {Instruction::classical_control({ClassicalControlOp::Break{}}), "break",
       "ClassicalControl(Break)"},
      {Instruction::classical_control({ClassicalControlOp::Continue{}}), "continue",
       "ClassicalControl(Continue)"},
      {Instruction::delay(), "delay", "Delay"},
      // The records are plain aggregates: shared parts may be missing.
      {Instruction::unitary_gate(nullptr), "", "UnitaryGate(null)"},
      {Instruction::circuit_gate(nullptr), "", "CircuitGate(null)"},
      {Instruction::classical_data({ClassicalDataOp::Store{var, ClassicalExpr{}}}), "store",
       "ClassicalData(Store { target: ClassicalVar { circuit_id: CircuitId(2), index: 1, ty: "
       "UInt(8) }, value: ClassicalExpr { node: null } })"},
      {Instruction::classical_control(
           {IfOp{ClassicalExpr{},
                 ControlBody{{Operation{Instruction::unitary_gate(nullptr), {Qubit{0}}, {},
                                        std::nullopt}}},
                 std::nullopt}}),
       "if",
       "ClassicalControl(If(IfOp { condition: ClassicalExpr { node: null }, then_body: "
       "ControlBody { operations: [Operation { instruction: UnitaryGate(null), qubits: "
       "[Qubit(0)], params: [], label: None }] }, else_body: None }))"},
  };
  // name, to_string and display_text must agree for each case, since the latter two only forward
  // to name.
  for (const Case& c : cases) {
    EXPECT_EQ(c.instruction.name(), c.name);
    EXPECT_EQ(c.instruction.to_string(), c.name);
    EXPECT_EQ(display_text(c.instruction), c.name);
    if (!c.debug.empty()) {
      EXPECT_EQ(debug_text(c.instruction), c.debug);
    }
  }
}

TEST(Instruction, CodesPastTheirTablesNameNothingAndReadNothingBeyond) {
  // 200 is beyond the standard gate table: its name is "<invalid>", it reports zero qubits, and
  // debug text shows the same marker rather than reading past the table.
  const auto gate = static_cast<StandardGate>(200);
  EXPECT_EQ(gate_name(gate), "<invalid>");
  EXPECT_EQ(num_qubits(gate), 0u);
  EXPECT_EQ(debug_text(Instruction::standard(gate)), "Standard(<invalid>)");
  // 7 lies outside DirectiveKind's three enumerators; the debug writer's table lookup marks it
  // "<invalid>".
  EXPECT_EQ(debug_text(Instruction::directive(static_cast<DirectiveKind>(7))),
            "Directive(<invalid>)");
  EXPECT_EQ(debug_text(static_cast<BinaryOp>(9)), "<invalid>");
  EXPECT_EQ(debug_text(static_cast<CompareOp>(9)), "<invalid>");
}

TEST(Instruction, StandardGateOnlyForStandardInstructions) {
  EXPECT_EQ(Instruction::standard(StandardGate::RZ).standard_gate(), StandardGate::RZ);
  // An MCGate wrapping RZ with zero controls names like RZ but is not a Standard instruction.
  EXPECT_EQ(Instruction::mc_gate({0, StandardGate::RZ}).standard_gate(), std::nullopt);
  EXPECT_EQ(Instruction::delay().standard_gate(), std::nullopt);
}

TEST(Instruction, SharedGateRecordsLiveWhileAnInstructionHoldsThem) {
  auto gate = unitary_labelled("U1");
  // The weak pointer watches the record without owning it, so expired() reports whether any holder
  // still keeps it.
  std::weak_ptr<const UnitaryGate> watch = gate;
  std::optional<Instruction> first = Instruction::unitary_gate(gate);
  Instruction second = *first;
  gate.reset();
  // Dropping the original pointer and the first instruction leaves only the copy, which must still
  // own the record; so copying an Instruction shares the gate rather than cloning it.
  first.reset();
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(second.name(), "U1");
}

TEST(Instruction, SwitchAndNestedBodiesInBothForms) {
  Operation h{Instruction::standard(StandardGate::H), {Qubit{0}}, {}, std::nullopt};
  // Case value 2^100 exceeds 64 bits and prints in full decimal, showing SwitchCase values keep
  // all 128 bits; an empty default body still prints as Some.
  SwitchOp op{bool_literal(true), {SwitchCase{uint128{1} << 100, ControlBody{{h}}}},
              ControlBody{}};
  const Instruction instruction = Instruction::classical_control({op});
  EXPECT_EQ(debug_text(instruction),
            "ClassicalControl(Switch(SwitchOp { target: ClassicalExpr { node: ClassicalExprNode "
            "{ ty: Bool, kind: BoolLiteral(true) } }, cases: [SwitchCase { value: "
            "1267650600228229401496703205376, body: ControlBody { operations: [Operation { "
            "instruction: Standard(H), qubits: [Qubit(0)], params: [], label: None }] } }], "
            "default: Some(ControlBody { operations: [] }) }))");

  Operation rx{Instruction::standard(StandardGate::RX), {Qubit{3}}, {Param::fixed(0.5)}, "r"};
  // Alternate style puts each field and entry on its own line, indents four spaces per level and
  // ends each entry with a comma; a Some label wraps the quoted string the same way.
  EXPECT_EQ(debug_text(rx, DebugStyle::Alternate),
            "Operation {\n"
            "    instruction: Standard(\n"
            "        RX,\n"
            "    ),\n"
            "    qubits: [\n"
            "        Qubit(\n"
            "            3,\n"
            "        ),\n"
            "    ],\n"
            "    params: [\n"
            "        Fixed(\n"
            "            0.5,\n"
            "        ),\n"
            "    ],\n"
            "    label: Some(\n"
            "        \"r\",\n"
            "    ),\n"
            "}");
}

}  // namespace
}  // namespace vemra
