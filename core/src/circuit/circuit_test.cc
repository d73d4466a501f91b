/*
 * Pins the exact debug text of circuit records, from single values to a whole circuit with a
 * unitary gate and symbolic matrix entries. It also checks that the parameter table merges equal
 * expressions and returns existing positions.
 */
#include "circuit/circuit.h"

#include <gtest/gtest.h>

namespace vemra {
namespace {

// Gives a Bit-typed literal, used as a nested expression in the comparison and pack cases.
ClassicalExpr bit_literal(bool value) {
  return make_classical_expr(ClassicalType{ClassicalType::Bit{}},
                             ClassicalExprKind{ClassicalExprKind::BitLiteral{value}});
}

TEST(CircuitDebug, ValueTypes) {
  EXPECT_EQ(debug_text(Param::fixed(1.5)), "Fixed(1.5)");
  // Whole Fixed values keep ".0", while 1e16 is written in exponent form.
  EXPECT_EQ(debug_text(Param::fixed(2.0)), "Fixed(2.0)");
  EXPECT_EQ(debug_text(Param::fixed(1e16)), "Fixed(1e16)");
  EXPECT_EQ(debug_text(Param::index(0)), "Index(0)");
  EXPECT_EQ(debug_text(ClassicalType{ClassicalType::Bit{}}), "Bit");
  EXPECT_EQ(debug_text(ClassicalType{ClassicalType::Bool{}}), "Bool");
  EXPECT_EQ(debug_text(ClassicalType{ClassicalType::UInt{8}}), "UInt(8)");
  EXPECT_EQ(debug_text(ClassicalType{ClassicalType::BitVec{4}}), "BitVec(4)");
  EXPECT_EQ(debug_text(CircuitId{3}), "CircuitId(3)");
  EXPECT_EQ(debug_text(ControlScope::Loop), "Loop");
  EXPECT_EQ(debug_text(ControlBody{}), "ControlBody { operations: [] }");
}

TEST(CircuitDebug, ClassicalExpressions) {
  const auto uint8 = ClassicalType{ClassicalType::UInt{8}};
  const auto literal = make_classical_expr(
      uint8, ClassicalExprKind{ClassicalExprKind::UIntLiteral{8, 255}});
  // Only the node's kind is printed here, not the whole ClassicalExpr record around it.
  EXPECT_EQ(debug_text(literal.node->kind), "UIntLiteral { width: 8, value: 255 }");

  const ClassicalExprKind compare{
      ClassicalExprKind::Compare{CompareOp::Eq, bit_literal(true), bit_literal(false)}};
  EXPECT_EQ(debug_text(compare),
            "Compare { op: Eq, lhs: ClassicalExpr { node: ClassicalExprNode { ty: Bit, kind: "
            "BitLiteral(true) } }, rhs: ClassicalExpr { node: ClassicalExprNode { ty: Bit, kind: "
            "BitLiteral(false) } } }");

  const ClassicalExprKind pack{ClassicalExprKind::PackBits{{bit_literal(true)}}};
  EXPECT_EQ(debug_text(pack),
            "PackBits { bits: [ClassicalExpr { node: ClassicalExprNode { ty: Bit, kind: "
            "BitLiteral(true) } }] }");
  const ClassicalExprKind extract{ClassicalExprKind::ExtractBits{literal, 2, 3}};
  EXPECT_EQ(debug_text(extract),
            "ExtractBits { value: ClassicalExpr { node: ClassicalExprNode { ty: UInt(8), kind: "
            "UIntLiteral { width: 8, value: 255 } } }, offset: 2, width: 3 }");
}

TEST(CircuitDebug, WholeCircuitWithSymbolsAndMatrices) {
  using symbolic::Expr;
  Circuit circuit;
  circuit.circuit_id = CircuitId{7};
  circuit.qubits.insert(Qubit{0});
  circuit.qubits.insert(Qubit{1});
  circuit.symbols.insert("\xce\xb8");
  circuit.parameters.insert(Parameter{Expr::symbol("\xce\xb8") / 2.0});

  auto unitary = std::make_shared<UnitaryGate>();
  // The sixteen bytes print as five hyphen-joined hex groups in the id field of the expected text.
  unitary->id.bytes = {0x67, 0xe5, 0x50, 0x44, 0x10, 0xb1, 0x42, 0x6f,
                       0x92, 0x47, 0xbb, 0x68, 0x0e, 0x5f, 0xe0, 0xc8};
  unitary->label = "u";
  unitary->matrix = GateMatrix{GateMatrix::Numeric{*Array2<std::complex<double>>::create(
      1, 2, {std::complex<double>(1.0, 0.0), std::complex<double>(0.0, -1.0)})}};
  unitary->num_qubits = 1;

  // Uses table entry 0 by index. The unitary operation below carries a label, so both "None" and
  // "Some(\"mine\")" labels appear in the expected text.
  circuit.data.push_back({Instruction::standard(StandardGate::RX), {Qubit{0}},
                          {Param::index(0)}, std::nullopt});
  circuit.data.push_back({Instruction::unitary_gate(unitary), {Qubit{1}}, {}, "mine"});
  circuit.control_scope_stack.push_back(ControlScope::Switch);

  // Fields appear in write_debug's order. Classical lists that were left empty print as "[]", and
  // the untouched global phase prints as "Fixed(0.0)".
  EXPECT_EQ(debug_text(circuit),
            "Circuit { circuit_id: CircuitId(7), qubits: {Qubit(0), Qubit(1)}, symbols: "
            "{\"\xce\xb8\"}, parameters: {Parameter { expr: \xce\xb8/2 }}, data: [Operation { "
            "instruction: Standard(RX), qubits: [Qubit(0)], params: [Index(0)], label: None }, "
            "Operation { instruction: UnitaryGate(UnitaryGate { id: "
            "67e55044-10b1-426f-9247-bb680e5fe0c8, label: \"u\", matrix: Numeric([[Complex { re: "
            "1.0, im: 0.0 }, Complex { re: 0.0, im: -1.0 }]]), matrix_params: [], num_qubits: 1, "
            "num_params: 0, circuit: None }), qubits: [Qubit(1)], params: [], label: "
            "Some(\"mine\") }], classical_vars: [], classical_values: [], control_scope_stack: "
            "[Switch], global_phase: Fixed(0.0) }");
}

TEST(CircuitDebug, SymbolicMatrixEntries) {
  using symbolic::Expr;
  // Each part of a symbolic complex entry is a Parameter, so both parts print as Parameter
  // records.
  const SymbolicComplex entry{Parameter{Expr::symbol("a")}, Parameter{Expr(0.0)}};
  const GateMatrix matrix{GateMatrix::Symbolic{*Array2<SymbolicComplex>::create(1, 1, {entry})}};
  EXPECT_EQ(debug_text(matrix),
            "Symbolic([[SymbolicComplex { re: Parameter { expr: a }, im: Parameter { expr: 0 } "
            "}]])");
}

TEST(CircuitParameters, TableDeduplicatesEqualExpressions) {
  using symbolic::Expr;
  Circuit circuit;
  // insert returns the position as its first member. Equal expressions return the existing
  // position, here 0, and add nothing.
  EXPECT_EQ(circuit.parameters.insert(Parameter{Expr::symbol("x") + 1.0}).first, 0u);
  EXPECT_EQ(circuit.parameters.insert(Parameter{Expr::symbol("y")}).first, 1u);
  EXPECT_EQ(circuit.parameters.insert(Parameter{Expr::symbol("x") + 1.0}).first, 0u);
  EXPECT_EQ(circuit.parameters.size(), 2u);
  // get returns null for a position past the table, which is what resolve_param turns into a
  // "p{index}" error.
  EXPECT_EQ(circuit.parameters.get(2), nullptr);
}

}  // namespace
}  // namespace vemra
