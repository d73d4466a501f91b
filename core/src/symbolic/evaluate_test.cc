/*
 * Tests evaluate: IEEE folding of numbers, the ASCII names it treats as pi and e, map bindings
 * that override those constants, the text of trees left around unbound symbols, and the sharing of
 * nodes that evaluation did not change.
 */
#include "symbolic/evaluate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace vemra::symbolic {
namespace {

const Expr theta = Expr::symbol("theta");
// A name outside the ASCII spellings that known_constant checks.
const Expr pi_symbol = Expr::symbol("\xcf\x80");
const double inf = std::numeric_limits<double>::infinity();

// Empty when anything stays unresolved, so an EXPECT_EQ against a double fails in that case.
std::optional<double> number_of(const Expr& e, const SymbolMap& symbols = {}) {
  return evaluate(e, symbols).as_number();
}

TEST(Evaluate, FoldsNumbersWithIeeeArithmetic) {
  EXPECT_EQ(number_of(Expr(0.5)), 0.5);
  EXPECT_EQ(number_of(Expr(1.0) / 3.0), 1.0 / 3.0);
  EXPECT_EQ(number_of(Expr(1.0) / 0.0), inf);
  EXPECT_EQ(number_of(Expr(-1.0) / 0.0), -inf);
  EXPECT_TRUE(std::isnan(*number_of(Expr(0.0) / 0.0)));
  EXPECT_TRUE(std::isnan(*number_of(Expr::call(Function::Sqrt, -1.0))));
  EXPECT_EQ(number_of(Expr::call(Function::Ln, 0.0)), -inf);
  EXPECT_EQ(number_of(pow(Expr(2.0), 10.0)), 1024.0);
  EXPECT_EQ(number_of(-Expr(3.0)), -3.0);
  EXPECT_EQ(number_of(Expr::call(Function::Abs, -2.5)), 2.5);
  // 1e308 * 10 exceeds the largest double and overflows to inf.
  EXPECT_EQ(number_of(Expr(1e308) * 10.0), inf);
}

TEST(Evaluate, KnowsPiAndEByTheirAsciiNamesOnly) {
  for (const char* name : {"pi", "PI", "Pi"}) EXPECT_EQ(number_of(Expr::symbol(name)), std::numbers::pi) << name;
  for (const char* name : {"e", "E"}) EXPECT_EQ(number_of(Expr::symbol(name)), std::numbers::e) << name;

  // The Greek letter is an ordinary symbol: it stays until a map binds it.
  const Expr half_turn = pi_symbol / 2.0;
  EXPECT_EQ(evaluate(half_turn, {}).to_text(), "\xcf\x80/2");
  // Once bound through the map, the symbol folds like any other: 3.141592653589793 / 2 =
  // 1.5707963267948966.
  EXPECT_EQ(number_of(half_turn, {{"\xcf\x80", 3.141592653589793}}), 1.5707963267948966);
}

TEST(Evaluate, MapBindingsTakePrecedenceOverConstants) {
  EXPECT_EQ(number_of(Expr::symbol("pi"), {{"pi", 3.0}}), 3.0);
  EXPECT_EQ(number_of(theta * 2.0, {{"theta", 0.25}}), 0.5);
}

TEST(Evaluate, KeepsTheStructureAroundUnboundSymbols) {
  const struct {
    Expr expr;
    const char* text;
  } cases[] = {
      {theta, "theta"},
      {theta * (Expr(1.0) + 1.0), "theta*2"},
      {Expr(0.0) * theta, "0*theta"},
      {-(theta + Expr::symbol("pi")), "-(theta+3.141592653589793)"},
      {Expr::call(Function::Sin, theta / (Expr(1.0) / 0.0)), "sin(theta/inf)"},
  };
  for (const auto& c : cases) {
    // An empty map leaves theta unbound, so no case can fold to a plain number, while its
    // number-only parts still fold.
    const Expr result = evaluate(c.expr, {});
    EXPECT_FALSE(result.is_number()) << c.text;
    EXPECT_EQ(result.to_text(), c.text);
  }
}

TEST(Evaluate, LeavesTheInputUnchangedAndSharesUntouchedTrees) {
  const Expr expr = theta + Expr::symbol("pi");
  const Expr before = expr;
  (void)evaluate(expr, {{"theta", 1.0}});
  // The input's tree is immutable and shared, so evaluating it leaves expr pointing at the same
  // node.
  EXPECT_TRUE(expr.shares_node_with(before));
  EXPECT_EQ(expr.to_text(), "theta+pi");

  const Expr free = theta * Expr::symbol("phi");
  // With nothing bound, the whole tree comes back as the same node.
  EXPECT_TRUE(evaluate(free, {}).shares_node_with(free));
}

}  // namespace
}  // namespace vemra::symbolic
