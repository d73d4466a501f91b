#pragma once

#include <string>
#include <unordered_map>

#include "symbolic/expr.h"

namespace vemra::symbolic {

// Values for symbols, by name.
using SymbolMap = std::unordered_map<std::string, double>;

// Substitutes the given symbols, then the constants e, E (Euler's number) and
// pi, PI, Pi for symbols the map does not bind, and folds every subexpression
// whose operands are all numbers. Arithmetic follows IEEE 754: 1/0 is inf,
// 0/0 and sqrt(-1) are NaN. The result is a plain number exactly when no
// unbound symbol remains; otherwise it keeps the unresolved structure (no
// algebraic simplification, so 0*x stays as it is).
Expr evaluate(const Expr& expr, const SymbolMap& symbols);

}  // namespace vemra::symbolic
