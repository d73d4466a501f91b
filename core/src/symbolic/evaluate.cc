/*
 * Evaluates an expression tree bottom-up. Symbols become numbers from the map or from the named
 * constants, and any node whose evaluated children are all numbers is folded with double
 * arithmetic. A node whose children come back as the very same shared nodes is returned unchanged,
 * so untouched subtrees are shared rather than rebuilt.
 */
#include "symbolic/evaluate.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace vemra::symbolic {

namespace {

std::optional<double> known_constant(const std::string& name) {
  // This is consulted only after the map, so a binding for "pi" wins over the constant.
  if (name == "e" || name == "E") return std::numbers::e;
  if (name == "pi" || name == "PI" || name == "Pi") return std::numbers::pi;
  return std::nullopt;
}

double apply(BinaryOperator op, double a, double b) {
  switch (op) {
    case BinaryOperator::Add: return a + b;
    case BinaryOperator::Sub: return a - b;
    case BinaryOperator::Mul: return a * b;
    case BinaryOperator::Div: return a / b;
    case BinaryOperator::Pow: return std::pow(a, b);
  }
  // Reached only for an op value outside the listed enumerators.
  return std::nan("");
}

double apply(Function f, double x) {
  switch (f) {
    case Function::Sin: return std::sin(x);
    case Function::Cos: return std::cos(x);
    case Function::Tan: return std::tan(x);
    case Function::Asin: return std::asin(x);
    case Function::Acos: return std::acos(x);
    case Function::Atan: return std::atan(x);
    case Function::Sinh: return std::sinh(x);
    case Function::Cosh: return std::cosh(x);
    case Function::Tanh: return std::tanh(x);
    case Function::Exp: return std::exp(x);
    case Function::Ln: return std::log(x);
    case Function::Sqrt: return std::sqrt(x);
    case Function::Abs: return std::fabs(x);
  }
  return std::nan("");
}

}  // namespace

Expr evaluate(const Expr& expr, const SymbolMap& symbols) {
  const auto& kind = expr.node().kind;
  if (std::holds_alternative<Node::Number>(kind)) return expr;

  if (const auto* s = std::get_if<Node::Symbol>(&kind)) {
    if (auto it = symbols.find(s->name); it != symbols.end()) return Expr(it->second);
    if (auto constant = known_constant(s->name)) return Expr(*constant);
    return expr;
  }

  if (const auto* n = std::get_if<Node::Negate>(&kind)) {
    Expr operand = evaluate(n->operand, symbols);
    if (auto x = operand.as_number()) return Expr(-*x);
    // If the operand came back unchanged, the original node is reused; for example, -x with x
    // unbound returns expr itself.
    return operand.shares_node_with(n->operand) ? expr : Expr::negate(std::move(operand));
  }

  if (const auto* b = std::get_if<Node::Binary>(&kind)) {
    Expr lhs = evaluate(b->lhs, symbols);
    Expr rhs = evaluate(b->rhs, symbols);
    auto x = lhs.as_number();
    auto y = rhs.as_number();
    if (x && y) return Expr(apply(b->op, *x, *y));
    // Both sides must be unchanged for expr to be reused. In theta*(1+1) the right side folds to
    // 2, so a new node theta*2 is built.
    if (lhs.shares_node_with(b->lhs) && rhs.shares_node_with(b->rhs)) return expr;
    return Expr::binary(b->op, std::move(lhs), std::move(rhs));
  }

  // Call is the only alternative left; std::get throws if kind holds any other alternative.
  const auto& c = std::get<Node::Call>(kind);
  Expr argument = evaluate(c.argument, symbols);
  if (auto x = argument.as_number()) return Expr(apply(c.function, *x));
  return argument.shares_node_with(c.argument) ? expr : Expr::call(c.function, std::move(argument));
}

}  // namespace vemra::symbolic
