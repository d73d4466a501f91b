#include "circuit/parameter_evaluation.h"

#include <cmath>
#include <numbers>

#include "debug/debug_writer.h"
#include "symbolic/evaluate.h"

namespace vemra {

namespace {

// The Greek letter pi, as circuits written by hand tend to use it.
constexpr const char* kGreekPi = "\xcf\x80";

Result<double, ParameterEvaluationError> finite(double value, const Parameter& parameter) {
  using Error = ParameterEvaluationError;
  if (std::isnan(value))
    return err(Error{Error::NonFinite{"Evaluation of '" + parameter.expr.to_text() +
                                      "' resulted in NaN"}});
  if (std::isinf(value))
    return err(Error{Error::NonFinite{"Evaluation of '" + parameter.expr.to_text() +
                                      "' resulted in infinity"}});
  return value;
}

}  // namespace

Result<double, ParameterEvaluationError> evaluate_parameter(const Parameter& parameter) {
  if (auto value = symbolic::evaluate(parameter.expr, {}).as_number())
    return finite(*value, parameter);

  const symbolic::SymbolMap constants{{kGreekPi, std::numbers::pi}, {"e", std::numbers::e}};
  if (auto value = symbolic::evaluate(parameter.expr, constants).as_number())
    return finite(*value, parameter);
  return err(ParameterEvaluationError{
      ParameterEvaluationError::NotNumeric{parameter.expr.to_text()}});
}

void write_debug(DebugWriter& w, const ParameterEvaluationError& error) {
  using Error = ParameterEvaluationError;
  if (const auto* e = std::get_if<Error::NonFinite>(&error.kind)) {
    w.tuple("NonFinite").entry(e->message).finish();
  } else {
    w.tuple("NotNumeric").entry(std::get<Error::NotNumeric>(error.kind).expression).finish();
  }
}

}  // namespace vemra
