/*
 * Declares the data model for classical computation in circuits: value types, storage slots,
 * expression trees and the data operations that write slots. Expressions are immutable trees of
 * shared nodes. Each node pairs a type with one kind of expression whose operands are further
 * expressions. The debug writers declared at the end are defined in classical.cc.
 */
#pragma once

// The classical side of circuits: types, variables, values, expressions and
// the data operations that write them.

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "circuit/circuit_id.h"
#include "debug/debug_writer.h"

namespace vemra {

struct ClassicalType {
  struct Bit {};
  struct Bool {};
  struct UInt {
    std::uint32_t width;
  };
  struct BitVec {
    std::uint32_t width;
  };
  // UInt and BitVec carry a bit width; Bit and Bool are fixed and hold no data.
  std::variant<Bit, Bool, UInt, BitVec> kind;
};

struct ClassicalVar {
  CircuitId circuit_id;
  std::uint32_t index = 0;
  ClassicalType ty;
};

// Same members as ClassicalVar but a separate type, so overloads and variant alternatives can tell
// a value from a variable.
struct ClassicalValue {
  CircuitId circuit_id;
  std::uint32_t index = 0;
  ClassicalType ty;
};

enum class ControlScope : std::uint8_t { Loop, Switch };
enum class UnaryOp : std::uint8_t { Not };
enum class BinaryOp : std::uint8_t { And, Or, Xor };
enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };
enum class CastKind : std::uint8_t { BitToBool, BitVecToUInt };

// Declared ahead because ClassicalExprKind holds ClassicalExpr, which points to a node before its
// definition; the shared pointer lets a node contain its own kind without an infinite size.
struct ClassicalExprNode;

// An expression tree; nodes are shared between the expressions that use them.
struct ClassicalExpr {
  std::shared_ptr<const ClassicalExprNode> node;
};

struct ClassicalExprKind {
  struct Var {
    ClassicalVar var;
  };
  struct Value {
    ClassicalValue value;
  };
  struct BoolLiteral {
    bool value;
  };
  struct BitLiteral {
    bool value;
  };
  struct UIntLiteral {
    std::uint32_t width;
    uint128 value;
  };
  struct BitVecLiteral {
    std::uint32_t width;
    uint128 value;
  };
  struct Unary {
    UnaryOp op;
    ClassicalExpr expr;
  };
  struct Binary {
    BinaryOp op;
    ClassicalExpr lhs;
    ClassicalExpr rhs;
  };
  struct Compare {
    CompareOp op;
    ClassicalExpr lhs;
    ClassicalExpr rhs;
  };
  struct Cast {
    CastKind cast;
    ClassicalExpr value;
  };
  struct Select {
    ClassicalExpr condition;
    ClassicalExpr then_expr;
    ClassicalExpr else_expr;
  };
  struct ExtractBit {
    ClassicalExpr value;
    std::uint32_t index;
  };
  struct ExtractBits {
    ClassicalExpr value;
    std::uint32_t offset;
    std::uint32_t width;
  };
  struct Concat {
    std::vector<ClassicalExpr> parts;
  };
  struct PackBits {
    std::vector<ClassicalExpr> bits;
  };
  std::variant<Var, Value, BoolLiteral, BitLiteral, UIntLiteral, BitVecLiteral, Unary, Binary,
               Compare, Cast, Select, ExtractBit, ExtractBits, Concat, PackBits>
      kind;
};

struct ClassicalExprNode {
  // ty is stored per node, beside its kind, so a reader gets an expression's type without walking
  // its operands.
  ClassicalType ty;
  ClassicalExprKind kind;
};

// A new expression with a node of its own.
ClassicalExpr make_classical_expr(ClassicalType ty, ClassicalExprKind kind);

struct ClassicalDataOp {
  struct Store {
    ClassicalVar target;
    ClassicalExpr value;
  };
  struct MeasureBit {
    ClassicalValue result;
  };
  struct MeasureBits {
    ClassicalValue result;
  };
  // The alternative index follows Store, MeasureBit, MeasureBits; instruction.cc names data
  // operations by that index, so reordering would swap their names.
  std::variant<Store, MeasureBit, MeasureBits> kind;
};

void write_debug(DebugWriter& w, const ClassicalType& ty);
void write_debug(DebugWriter& w, const ClassicalVar& var);
void write_debug(DebugWriter& w, const ClassicalValue& value);
void write_debug(DebugWriter& w, ControlScope scope);
void write_debug(DebugWriter& w, UnaryOp op);
void write_debug(DebugWriter& w, BinaryOp op);
void write_debug(DebugWriter& w, CompareOp op);
void write_debug(DebugWriter& w, CastKind cast);
void write_debug(DebugWriter& w, const ClassicalExpr& expr);
void write_debug(DebugWriter& w, const ClassicalExprNode& node);
void write_debug(DebugWriter& w, const ClassicalExprKind& kind);
void write_debug(DebugWriter& w, const ClassicalDataOp& op);

}  // namespace vemra
