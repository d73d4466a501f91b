/*
 * Checks evaluate_parameter on finite results, on each error kind and on the debug texts of
 * errors. The finite results include the symbols it binds and a negative zero. Error messages are
 * compared in full, which shows that they are built from the parameter's expression as given, not
 * from what evaluation reduced it to.
 */
#include "circuit/parameter_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "debug/debug_writer.h"

namespace vemra {
namespace {

using symbolic::Expr;
using symbolic::Function;

// Spelled the same as the symbol evaluate_parameter binds to pi, so expressions that use it reduce
// to numbers.
const Expr pi = Expr::symbol("\xcf\x80");
const Expr theta = Expr::symbol("theta");

Parameter p(Expr e) { return Parameter{std::move(e)}; }

TEST(EvaluateParameter, GivesFiniteNumbersUnchanged) {
  // The largest finite double must come back unchanged and not be rejected as infinite.
  const double max = std::numeric_limits<double>::max();
  const struct {
    Expr expr;
    double value;
  } cases[] = {
      {Expr(0.5), 0.5},
      {Expr(-3.0), -3.0},
      {Expr(0.0), 0.0},
      {Expr(max), max},
      {Expr(1.0) / 3.0, 1.0 / 3.0},
      {pi / 2.0, 1.5707963267948966},  // reduces only once the Greek letter is bound
      {-pi, -3.141592653589793},
      {Expr::symbol("e") * 2.0, 5.43656365691809},
      {pi * Expr::symbol("pi"), 3.141592653589793 * 3.141592653589793},
  };
  for (const auto& c : cases) {
    auto value = evaluate_parameter(p(c.expr));
    // ASSERT_TRUE ends the test before the value is read from a failed result.
    ASSERT_TRUE(value.ok()) << c.expr.to_text();
    EXPECT_EQ(*value, c.value) << c.expr.to_text();
  }
  // EXPECT_EQ cannot tell -0.0 from 0.0, so the sign bit is checked on its own.
  auto negative_zero = evaluate_parameter(p(Expr(-0.0)));
  ASSERT_TRUE(negative_zero.ok());
  EXPECT_TRUE(std::signbit(*negative_zero));
}

TEST(EvaluateParameter, FailuresCarryTheParametersOwnExpressionText) {
  using Error = ParameterEvaluationError;
  // Builders for the expected errors, so each case lists only its text.
  const auto not_numeric = [](const char* text) { return Error{Error::NotNumeric{text}}; };
  const auto non_finite = [](const char* text) { return Error{Error::NonFinite{text}}; };
  const struct {
    Expr expr;
    Error error;
  } cases[] = {
      {theta, not_numeric("theta")},
      // Not the half-evaluated "theta+1.5707963267948966".
      {theta + pi / 2.0, not_numeric("theta+\xcf\x80/2")},
      {Expr::symbol("E") * Expr::symbol("phi"), not_numeric("E*phi")},
      {Expr(0.0) * theta, not_numeric("0*theta")},
      {Expr(1.0) / 0.0, non_finite("Evaluation of '1/0' resulted in infinity")},
      {Expr(-1.0) / 0.0, non_finite("Evaluation of '-1/0' resulted in infinity")},
      {Expr::call(Function::Ln, 0.0), non_finite("Evaluation of 'ln(0)' resulted in infinity")},
      {Expr(0.0) / 0.0, non_finite("Evaluation of '0/0' resulted in NaN")},
      {Expr::call(Function::Sqrt, -1.0), non_finite("Evaluation of 'sqrt(-1)' resulted in NaN")},
      {Expr(std::nan("")), non_finite("Evaluation of 'NaN' resulted in NaN")},
      // Non-finite only once the Greek letter is bound.
      {pi / 0.0, non_finite("Evaluation of '\xcf\x80/0' resulted in infinity")},
  };
  for (const auto& c : cases) {
    auto value = evaluate_parameter(p(c.expr));
    // ASSERT_FALSE ends the test before error() is read from a result that unexpectedly succeeded.
    ASSERT_FALSE(value.ok()) << c.expr.to_text();
    EXPECT_EQ(value.error(), c.error) << c.expr.to_text();
  }
}

// Compact debug text of an error: the variant's name as a tuple around its one quoted string.
TEST(EvaluateParameter, ErrorDebugTexts) {
  using Error = ParameterEvaluationError;
  EXPECT_EQ(debug_text(Error{Error::NotNumeric{"theta"}}), "NotNumeric(\"theta\")");
  EXPECT_EQ(debug_text(Error{Error::NonFinite{"Evaluation of '1/0' resulted in infinity"}}),
            "NonFinite(\"Evaluation of '1/0' resulted in infinity\")");
}

}  // namespace
}  // namespace vemra
