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
  if (std::isfinite(value)) return value;
  return err(ParameterEvaluationError{ParameterEvaluationError::NonFinite{
      "Evaluation of '" + parameter.expr.to_text() + "' resulted in " +
      (std::isnan(value) ? "NaN" : "infinity")}});
}

}  // namespace

Result<double, ParameterEvaluationError> evaluate_parameter(const Parameter& parameter) {
  // Binding the Greek letter changes nothing else: the expression library
  // knows e and the Latin spellings of pi itself.
  static const symbolic::SymbolMap kConstants{{kGreekPi, std::numbers::pi}};
  if (auto value = symbolic::evaluate(parameter.expr, kConstants).as_number())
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
