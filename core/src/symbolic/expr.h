#pragma once

// Symbolic expressions for circuit parameters: numbers, named symbols, the
// arithmetic operators, unary minus and a few common functions. Values are
// immutable trees with shared nodes, so copies are cheap.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vemra {
class DebugWriter;
}

namespace vemra::symbolic {

enum class BinaryOperator : std::uint8_t { Add, Sub, Mul, Div, Pow };

enum class Function : std::uint8_t {
  Sin, Cos, Tan, Asin, Acos, Atan, Sinh, Cosh, Tanh, Exp, Ln, Sqrt, Abs,
};

// The function's name in the text form ("sin", "ln", ...).
std::string_view function_name(Function f);

struct Node;

class Expr {
 public:
  // The number zero.
  Expr();
  // A plain number.
  Expr(double value);  // NOLINT: numbers read naturally inside expressions

  // A move copies the shared node, so that a moved-from expression is still
  // a whole one: nothing can leave an Expr without a tree.
  Expr(const Expr&) = default;
  Expr(Expr&& other) noexcept : node_(other.node_) {}
  Expr& operator=(const Expr&) = default;
  Expr& operator=(Expr&& other) noexcept {
    node_ = other.node_;
    return *this;
  }

  static Expr number(double value) { return Expr(value); }
  static Expr symbol(std::string name);
  static Expr negate(Expr operand);
  static Expr binary(BinaryOperator op, Expr lhs, Expr rhs);
  static Expr call(Function function, Expr argument);

  const Node& node() const { return *node_; }
  bool shares_node_with(const Expr& other) const { return node_ == other.node_; }

  // The value when the expression is a plain number.
  std::optional<double> as_number() const;
  bool is_number() const { return as_number().has_value(); }

  // The deterministic text form, e.g. "2*theta+1", "π/2", "-(a-b)", "x^(-1)".
  std::string to_text() const;

  // Structural equality: same tree, numbers compared bit for bit (so -0.0 and
  // 0.0 differ and NaN equals itself).
  friend bool operator==(const Expr& a, const Expr& b);
  std::size_t hash() const;

 private:
  explicit Expr(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
  std::shared_ptr<const Node> node_;
};

struct Node {
  struct Number {
    double value;
  };
  struct Symbol {
    std::string name;
  };
  struct Negate {
    Expr operand;
  };
  struct Binary {
    BinaryOperator op;
    Expr lhs;
    Expr rhs;
  };
  struct Call {
    Function function;
    Expr argument;
  };
  std::variant<Number, Symbol, Negate, Binary, Call> kind;
};

Expr operator+(const Expr& a, const Expr& b);
Expr operator-(const Expr& a, const Expr& b);
Expr operator*(const Expr& a, const Expr& b);
Expr operator/(const Expr& a, const Expr& b);
Expr operator-(const Expr& a);
Expr pow(const Expr& base, const Expr& exponent);

}  // namespace vemra::symbolic

namespace vemra {
// Written as its text form.
void write_debug(DebugWriter& w, const symbolic::Expr& expr);
}  // namespace vemra

template <>
struct std::hash<vemra::symbolic::Expr> {
  std::size_t operator()(const vemra::symbolic::Expr& e) const noexcept { return e.hash(); }
};
