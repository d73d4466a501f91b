#pragma once

#include <functional>

#include "symbolic/expr.h"

namespace vemra {

class DebugWriter;

// A symbolic circuit parameter.
struct Parameter {
  symbolic::Expr expr;
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

// A record whose `expr` field is the expression's text form:
// "Parameter { expr: θ/2 }".
void write_debug(DebugWriter& w, const Parameter& parameter);

// One element of a complex matrix with symbolic entries.
struct SymbolicComplex {
  Parameter re;
  Parameter im;
};

void write_debug(DebugWriter& w, const SymbolicComplex& value);

}  // namespace vemra

template <>
struct std::hash<vemra::Parameter> {
  std::size_t operator()(const vemra::Parameter& p) const noexcept { return p.expr.hash(); }
};
