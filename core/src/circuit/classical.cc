/*
 * Creates shared expression nodes and writes the classical types, variable and value slots,
 * operators, expressions and data operations as debug text. Each write_debug overload renders one
 * type through DebugWriter's raw, tuple or record builders. Nested members go to field or entry,
 * which come back to this overload set, so an expression tree prints depth first from its root
 * node. Enum names come either from a two-way choice or from a table indexed by the enum's
 * underlying number.
 */
#include "circuit/classical.h"

#include "util/name_table.h"
#include "util/overloaded.h"

namespace vemra {

ClassicalExpr make_classical_expr(ClassicalType ty, ClassicalExprKind kind) {
  // The node is made const, so once built it is never changed; copies of the returned expression
  // share it rather than copy the tree.
  return ClassicalExpr{std::make_shared<const ClassicalExprNode>(
      ClassicalExprNode{std::move(ty), std::move(kind)})};
}

void write_debug(DebugWriter& w, const ClassicalType& ty) {
  // UInt and BitVec print their width as one tuple entry, giving e.g. "UInt(8)"; Bit and Bool
  // carry no data and print bare.
  std::visit(Overloaded{
                 [&](ClassicalType::Bit) { w.raw("Bit"); },
                 [&](ClassicalType::Bool) { w.raw("Bool"); },
                 [&](ClassicalType::UInt t) { w.tuple("UInt").entry(t.width).finish(); },
                 [&](ClassicalType::BitVec t) { w.tuple("BitVec").entry(t.width).finish(); },
             },
             ty.kind);
}

namespace {

// Variables and values are both an index into one circuit's classical storage.
template <class Slot>
void write_slot(DebugWriter& w, std::string_view name, const Slot& slot) {
  // Prints name { circuit_id, index, ty } in that order; the template serves both slot structs
  // because they share these three members.
  w.record(name)
      .field("circuit_id", slot.circuit_id)
      .field("index", slot.index)
      .field("ty", slot.ty)
      .finish();
}

}  // namespace

void write_debug(DebugWriter& w, const ClassicalVar& var) { write_slot(w, "ClassicalVar", var); }

void write_debug(DebugWriter& w, const ClassicalValue& value) {
  write_slot(w, "ClassicalValue", value);
}

void write_debug(DebugWriter& w, ControlScope scope) {
  // ControlScope has two enumerators, so every value other than Loop is written as Switch.
  w.raw(scope == ControlScope::Loop ? "Loop" : "Switch");
}

// UnaryOp has only Not, so the value itself is never read.
void write_debug(DebugWriter& w, UnaryOp) { w.raw("Not"); }

void write_debug(DebugWriter& w, BinaryOp op) {
  // The table follows BinaryOp's declaration order because the enum's number is the index: Xor is
  // 2 and picks "Xor".
  static constexpr const char* kNames[] = {"And", "Or", "Xor"};
  w.raw(name_at(kNames, static_cast<std::size_t>(op)));
}

void write_debug(DebugWriter& w, CompareOp op) {
  // Same rule as BinaryOp: reordering CompareOp or this table makes names disagree with values,
  // e.g. Ge is 5.
  static constexpr const char* kNames[] = {"Eq", "Ne", "Lt", "Le", "Gt", "Ge"};
  w.raw(name_at(kNames, static_cast<std::size_t>(op)));
}

void write_debug(DebugWriter& w, CastKind cast) {
  w.raw(cast == CastKind::BitToBool ? "BitToBool" : "BitVecToUInt");
}

void write_debug(DebugWriter& w, const ClassicalExpr& expr) {
  // node is a shared pointer; an expression made without make_classical_expr holds none, and that
  // field then prints as null.
  w.record("ClassicalExpr").field("node", expr.node).finish();
}

void write_debug(DebugWriter& w, const ClassicalExprNode& node) {
  w.record("ClassicalExprNode").field("ty", node.ty).field("kind", node.kind).finish();
}

void write_debug(DebugWriter& w, const ClassicalExprKind& kind) {
  using K = ClassicalExprKind;
  std::visit(
      Overloaded{
          [&](const K::Var& k) { w.tuple("Var").entry(k.var).finish(); },
          [&](const K::Value& k) { w.tuple("Value").entry(k.value).finish(); },
          [&](const K::BoolLiteral& k) { w.tuple("BoolLiteral").entry(k.value).finish(); },
          [&](const K::BitLiteral& k) { w.tuple("BitLiteral").entry(k.value).finish(); },
          [&](const K::UIntLiteral& k) {
            // Literals carry their width next to the value, so a UInt literal of 3 in 8 bits
            // prints both numbers.
            w.record("UIntLiteral").field("width", k.width).field("value", k.value).finish();
          },
          [&](const K::BitVecLiteral& k) {
            w.record("BitVecLiteral").field("width", k.width).field("value", k.value).finish();
          },
          [&](const K::Unary& k) {
            w.record("Unary").field("op", k.op).field("expr", k.expr).finish();
          },
          [&](const K::Binary& k) {
            w.record("Binary").field("op", k.op).field("lhs", k.lhs).field("rhs", k.rhs).finish();
          },
          [&](const K::Compare& k) {
            w.record("Compare").field("op", k.op).field("lhs", k.lhs).field("rhs", k.rhs).finish();
          },
          [&](const K::Cast& k) {
            w.record("Cast").field("cast", k.cast).field("value", k.value).finish();
          },
          [&](const K::Select& k) {
            w.record("Select")
                .field("condition", k.condition)
                .field("then_expr", k.then_expr)
                .field("else_expr", k.else_expr)
                .finish();
          },
          [&](const K::ExtractBit& k) {
            w.record("ExtractBit").field("value", k.value).field("index", k.index).finish();
          },
          [&](const K::ExtractBits& k) {
            w.record("ExtractBits")
                .field("value", k.value)
                .field("offset", k.offset)
                .field("width", k.width)
                .finish();
          },
          [&](const K::Concat& k) { w.record("Concat").field("parts", k.parts).finish(); },
          [&](const K::PackBits& k) { w.record("PackBits").field("bits", k.bits).finish(); },
      },
      kind.kind);
}

void write_debug(DebugWriter& w, const ClassicalDataOp& op) {
  using D = ClassicalDataOp;
  std::visit(Overloaded{
                 [&](const D::Store& s) {
                   w.record("Store").field("target", s.target).field("value", s.value).finish();
                 },
                 [&](const D::MeasureBit& m) {
                   w.record("MeasureBit").field("result", m.result).finish();
                 },
                 [&](const D::MeasureBits& m) {
                   w.record("MeasureBits").field("result", m.result).finish();
                 },
             },
             op.kind);
}

}  // namespace vemra
