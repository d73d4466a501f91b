/*
 * Tests how symbolic expressions print, compare and move. Each case builds a tree with the
 * overloaded operators, pow and Expr::call, then checks one of three things: its to_text output,
 * its equality and hashing inside a std::unordered_set, or what a moved-from expression still
 * reads as.
 */
#include "symbolic/expr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace vemra::symbolic {
namespace {

const Expr x = Expr::symbol("x");
const Expr y = Expr::symbol("y");
const Expr z = Expr::symbol("z");
// A symbol whose name is a multi-byte string; the case pi_symbol / 2.0 checks that to_text copies
// those bytes unchanged.
const Expr pi_symbol = Expr::symbol("\xcf\x80");

// Parentheses follow the tree's shape, not how the expression was written. x+(y+z) keeps them
// because the right operand is itself a sum, while (x-y)-z drops them. pow groups to the right, so
// x^y^z is x^(y^z), and a negative base or exponent is always wrapped.
TEST(ExprText, PlacesParenthesesOnlyWhereTheTreeNeedsThem) {
  const struct {
    Expr expr;
    const char* text;
  } cases[] = {
      {Expr(0.5), "0.5"},
      {Expr(2.0), "2"},
      {Expr(-0.0), "-0"},
      {Expr(1e16), "1e16"},
      {Expr(2.5e-7), "2.5e-7"},
      {Expr(std::nan("")), "NaN"},
      {Expr(-std::numeric_limits<double>::infinity()), "-inf"},
      {pi_symbol / 2.0, "\xcf\x80/2"},
      {2.0 * x + 1.0, "2*x+1"},
      {x + y + z, "x+y+z"},
      {x + (y + z), "x+(y+z)"},
      {x - (y - z), "x-(y-z)"},
      {(x - y) - z, "x-y-z"},
      {x * (y + z), "x*(y+z)"},
      {x / (y * z), "x/(y*z)"},
      {x / y * z, "x/y*z"},
      {x + y * z, "x+y*z"},
      {-x, "-x"},
      {-(-x), "-(-x)"},
      {-(x + y), "-(x+y)"},
      {-(x * y), "-(x*y)"},
      {-pow(x, y), "-x^y"},
      {-x + y, "-x+y"},
      {x - (-y), "x-(-y)"},
      {x - Expr(-2.0), "x-(-2)"},
      {x * (-y * z), "x*(-y*z)"},
      {x + (-y * z), "x+(-y*z)"},
      {pow(x, pow(y, z)), "x^y^z"},
      {pow(pow(x, y), z), "(x^y)^z"},
      {pow(-x, 2.0), "(-x)^2"},
      {pow(Expr(-2.0), x), "(-2)^x"},
      {pow(x, -y), "x^(-y)"},
      {pow(x, Expr(-1.0)), "x^(-1)"},
      {pow(x * y, 2.0), "(x*y)^2"},
      {Expr::call(Function::Sin, x + y), "sin(x+y)"},
      {-Expr::call(Function::Sqrt, -x), "-sqrt(-x)"},
      {pow(Expr::call(Function::Ln, x), 2.0), "ln(x)^2"},
  };
  // The expected text is streamed as the failure message, so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(c.expr.to_text(), c.text) << c.text;
}

// Equality compares trees, so x+1 and 1+x differ. Numbers compare by their bits, so 0 and -0
// differ while two NaN values are equal.
TEST(ExprEquality, IsStructuralWithNumbersComparedBitForBit) {
  EXPECT_EQ(x + 1.0, Expr::symbol("x") + 1.0);
  EXPECT_NE(x + 1.0, 1.0 + x);
  EXPECT_NE(Expr(0.0), Expr(-0.0));
  EXPECT_EQ(Expr(std::nan("")), Expr(std::nan("")));
  EXPECT_NE(Expr::call(Function::Sin, x), Expr::call(Function::Cos, x));

  // The first two elements are one tree and collapse to a single entry. x*1.0 stays a product, so
  // the set ends with 2.
  std::unordered_set<Expr> set{x + 1.0, Expr::symbol("x") + 1.0, x * 1.0};
  EXPECT_EQ(set.size(), 2u);
}

TEST(ExprMove, LeavesTheSourceAWholeExpression) {
  Expr source = Expr::symbol("theta") * 2.0;
  Expr moved = std::move(source);
  Expr assigned;
  // After two moves, source and moved both still print theta*2, and assigned compares equal to
  // source.
  assigned = std::move(moved);
  // Reading a moved-from expression is allowed and gives the same tree.
  EXPECT_EQ(source.to_text(), "theta*2");  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(moved.to_text(), "theta*2");   // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(assigned, source);
}

}  // namespace
}  // namespace vemra::symbolic
