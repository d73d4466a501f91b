/*
 * Writes a gate matrix as Symbolic(rows) or Numeric(rows); anything not Symbolic is read as
 * Numeric.
 */
#include "circuit/gate_matrix.h"

namespace vemra {

void write_debug(DebugWriter& w, const GateMatrix& matrix) {
  if (const auto* symbolic = std::get_if<GateMatrix::Symbolic>(&matrix.kind)) {
    w.tuple("Symbolic").entry(symbolic->values).finish();
  } else {
    w.tuple("Numeric").entry(std::get<GateMatrix::Numeric>(matrix.kind).values).finish();
  }
}

}  // namespace vemra
