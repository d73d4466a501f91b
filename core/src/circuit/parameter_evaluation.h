#pragma once

#include <string>
#include <variant>

#include "circuit/parameter.h"
#include "util/result.h"

namespace vemra {

// Why a parameter did not give a usable number. Both texts are built from the
// parameter's own expression, not from what evaluation left of it.
struct ParameterEvaluationError {
  // "Evaluation of '{}' resulted in NaN" or "... resulted in infinity".
  struct NonFinite {
    std::string message;
    friend bool operator==(const NonFinite&, const NonFinite&) = default;
  };
  // The expression still holds a symbol that nothing binds.
  struct NotNumeric {
    std::string expression;
    friend bool operator==(const NotNumeric&, const NotNumeric&) = default;
  };
  std::variant<NonFinite, NotNumeric> kind;

  friend bool operator==(const ParameterEvaluationError&,
                         const ParameterEvaluationError&) = default;
};

// The parameter as a finite number: besides the constants the expression
// library knows (e, pi, ...), the Greek letter "π" stands for pi.
Result<double, ParameterEvaluationError> evaluate_parameter(const Parameter& parameter);

// "NonFinite(\"...\")", "NotNumeric(\"theta\")"
void write_debug(DebugWriter& w, const ParameterEvaluationError& error);

}  // namespace vemra
