/*
 * Builds, prints, compares and hashes immutable expression trees held through shared nodes. Each
 * factory wraps one new Node in a shared pointer. print walks the tree recursively and returns
 * each subtree's text with the precedence of its outermost operator, which operand_text uses to
 * decide on parentheses. Equality and hash both walk the structure and treat numbers by their bit
 * pattern, so equal expressions hash equally.
 */
#include "symbolic/expr.h"

#include <bit>
#include <cmath>

#include "debug/debug_writer.h"
#include "debug/number_text.h"
#include "util/overloaded.h"

namespace vemra::symbolic {

namespace {

// Binding strength in the text form; higher binds tighter.
enum Precedence : int {
  kSum = 1,       // a+b, a-b
  kProduct = 2,   // a*b, a/b
  // Negative literals share this level, so (-2)^x keeps its parentheses.
  kNegative = 3,  // -a, and negative numbers
  kPower = 4,     // a^b
  kAtom = 5,      // numbers, symbols, calls
};

char operator_char(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::Add: return '+';
    case BinaryOperator::Sub: return '-';
    case BinaryOperator::Mul: return '*';
    case BinaryOperator::Div: return '/';
    case BinaryOperator::Pow: return '^';
  }
  return '?';
}

int precedence(BinaryOperator op) {
  switch (op) {
    case BinaryOperator::Add:
    case BinaryOperator::Sub: return kSum;
    case BinaryOperator::Mul:
    case BinaryOperator::Div: return kProduct;
    case BinaryOperator::Pow: return kPower;
  }
  // Reached only for an operator value outside the listed ones.
  return kAtom;
}

// Whole numbers without the ".0" of the debug form: "2", "0.5", "1e16".
std::string number_text(double value) {
  std::string text = float_text(value);
  // Only a trailing ".0" is cut, so "2.0" becomes "2" and "0.5" is left alone.
  if (text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

struct Printed {
  std::string text;
  int precedence;
};

Printed print(const Expr& e);

// A child's text, in parentheses when it binds more loosely than its place
// requires, or when it starts with a minus and does not start the whole
// operand (so that "a--b" and "x^-1" never appear).
std::string operand_text(const Expr& child, int min_precedence, bool leading) {
  Printed p = print(child);
  // There are two reasons to wrap. In a*(b+c) the sum's level 1 is below the product's 2. In
  // a-(-b) the right operand starts with a minus and is not leading.
  const bool wrap = p.precedence < min_precedence || (!leading && p.text.starts_with('-'));
  return wrap ? "(" + p.text + ")" : std::move(p.text);
}

Printed print(const Expr& e) {
  return std::visit(
      Overloaded{
          [](const Node::Number& n) -> Printed {
            std::string text = number_text(n.value);
            // A negative literal binds like a negation, so -2 as the base of a power is wrapped:
            // (-2)^x.
            const int p = text.starts_with('-') ? kNegative : kAtom;
            return {std::move(text), p};
          },
          [](const Node::Symbol& s) -> Printed { return {s.name, kAtom}; },
          [](const Node::Negate& n) -> Printed {
            // Passing false as leading gives -(-x), and the kNegative floor wraps sums and
            // products, as in -(a-b), while -x^2 stays bare.
            return {"-" + operand_text(n.operand, kNegative, false), kNegative};
          },
          [](const Node::Binary& b) -> Printed {
            const int p = precedence(b.op);
            const bool power = b.op == BinaryOperator::Pow;
            // Sums and products group to the left, powers to the right.
            std::string text = operand_text(b.lhs, power ? kAtom : p, true);
            text += operator_char(b.op);
            text += operand_text(b.rhs, power ? kPower : p + 1, false);
            return {std::move(text), p};
          },
          [](const Node::Call& c) -> Printed {
            std::string text(function_name(c.function));
            text += '(';
            // The call's own parentheses already delimit the argument, so the argument's
            // precedence is ignored.
            text += print(c.argument).text;
            text += ')';
            return {std::move(text), kAtom};
          },
      },
      e.node().kind);
}

std::size_t combine(std::size_t seed, std::size_t value) {
  // Mixes value into seed together with shifted copies of seed, so the result depends on the order
  // of the combine calls.
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::string_view function_name(Function f) {
  switch (f) {
    case Function::Sin: return "sin";
    case Function::Cos: return "cos";
    case Function::Tan: return "tan";
    case Function::Asin: return "asin";
    case Function::Acos: return "acos";
    case Function::Atan: return "atan";
    case Function::Sinh: return "sinh";
    case Function::Cosh: return "cosh";
    case Function::Tanh: return "tanh";
    case Function::Exp: return "exp";
    case Function::Ln: return "ln";
    case Function::Sqrt: return "sqrt";
    case Function::Abs: return "abs";
  }
  // Reached only for a function value outside the listed ones.
  return "?";
}

// The default expression is the number 0, built on its own new node.
Expr::Expr() : Expr(0.0) {}
Expr::Expr(double value) : node_(std::make_shared<const Node>(Node{Node::Number{value}})) {}

Expr Expr::symbol(std::string name) {
  return Expr(std::make_shared<const Node>(Node{Node::Symbol{std::move(name)}}));
}
Expr Expr::negate(Expr operand) {
  return Expr(std::make_shared<const Node>(Node{Node::Negate{std::move(operand)}}));
}
Expr Expr::binary(BinaryOperator op, Expr lhs, Expr rhs) {
  return Expr(std::make_shared<const Node>(Node{Node::Binary{op, std::move(lhs), std::move(rhs)}}));
}
Expr Expr::call(Function function, Expr argument) {
  return Expr(std::make_shared<const Node>(Node{Node::Call{function, std::move(argument)}}));
}

std::optional<double> Expr::as_number() const {
  if (const auto* n = std::get_if<Node::Number>(&node_->kind)) return n->value;
  return std::nullopt;
}

std::string Expr::to_text() const { return print(*this).text; }

bool operator==(const Expr& a, const Expr& b) {
  // A shared node means the same tree, so no walk is needed.
  if (a.shares_node_with(b)) return true;
  const auto& ka = a.node().kind;
  const auto& kb = b.node().kind;
  // Different alternatives are never equal, so each std::get below finds kb holding the same
  // alternative as ka.
  if (ka.index() != kb.index()) return false;
  return std::visit(
      Overloaded{
          [&](const Node::Number& n) {
            // Bits are compared, not values, so -0.0 and 0.0 differ, and a NaN equals a NaN with
            // the same bits.
            return std::bit_cast<std::uint64_t>(n.value) ==
                   std::bit_cast<std::uint64_t>(std::get<Node::Number>(kb).value);
          },
          [&](const Node::Symbol& s) { return s.name == std::get<Node::Symbol>(kb).name; },
          [&](const Node::Negate& n) { return n.operand == std::get<Node::Negate>(kb).operand; },
          [&](const Node::Binary& x) {
            const auto& y = std::get<Node::Binary>(kb);
            return x.op == y.op && x.lhs == y.lhs && x.rhs == y.rhs;
          },
          [&](const Node::Call& x) {
            const auto& y = std::get<Node::Call>(kb);
            return x.function == y.function && x.argument == y.argument;
          },
      },
      ka);
}

std::size_t Expr::hash() const {
  // The alternative's index seeds the hash, so a number and a symbol start from different seeds.
  const std::size_t tag = node_->kind.index();
  return std::visit(
      Overloaded{
          [&](const Node::Number& n) {
            // Hashing the same bits that operator== compares keeps the hashes of equal expressions
            // equal.
            return combine(tag, std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(n.value)));
          },
          [&](const Node::Symbol& s) { return combine(tag, std::hash<std::string>{}(s.name)); },
          [&](const Node::Negate& n) { return combine(tag, n.operand.hash()); },
          [&](const Node::Binary& b) {
            return combine(combine(combine(tag, static_cast<std::size_t>(b.op)), b.lhs.hash()),
                           b.rhs.hash());
          },
          [&](const Node::Call& c) {
            return combine(combine(tag, static_cast<std::size_t>(c.function)), c.argument.hash());
          },
      },
      node_->kind);
}

// Copying the operands into the new node copies only their shared pointers, not their trees.
Expr operator+(const Expr& a, const Expr& b) { return Expr::binary(BinaryOperator::Add, a, b); }
Expr operator-(const Expr& a, const Expr& b) { return Expr::binary(BinaryOperator::Sub, a, b); }
Expr operator*(const Expr& a, const Expr& b) { return Expr::binary(BinaryOperator::Mul, a, b); }
Expr operator/(const Expr& a, const Expr& b) { return Expr::binary(BinaryOperator::Div, a, b); }
Expr operator-(const Expr& a) { return Expr::negate(a); }
Expr pow(const Expr& base, const Expr& exponent) {
  return Expr::binary(BinaryOperator::Pow, base, exponent);
}

}  // namespace vemra::symbolic

namespace vemra {
void write_debug(DebugWriter& w, const symbolic::Expr& expr) { w.raw(expr.to_text()); }
}  // namespace vemra
