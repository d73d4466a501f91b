#pragma once

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "circuit/circuit.h"
#include "tova/tova_error.h"
#include "util/result.h"

namespace vemra::norvale {

// What an operation's parameter stands for: a number, or the entry of the
// circuit's parameter table whose expression does not evaluate to one.
using ResolvedParam = std::variant<double, const Parameter*>;

// An index past the parameter table is a SymbolicParameter error "p{index}".
Result<ResolvedParam, TovaError> resolve_param(const Param& param, const Circuit& circuit);

// One TOVA text per parameter, in order: numbers as angle texts, an entry that
// does not evaluate as its expression with "π" written "pi". Stops at the
// first index past the parameter table.
Result<std::vector<std::string>, TovaError> tova_parameter_texts(std::span<const Param> params,
                                                                 const Circuit& circuit);

}  // namespace vemra::norvale
