/*
 * Writes Parameter as a one-field expr record and SymbolicComplex as an re/im record of nested
 * Parameter records.
 */
#include "circuit/parameter.h"

#include "debug/debug_writer.h"

namespace vemra {

void write_debug(DebugWriter& w, const Parameter& parameter) {
  w.record("Parameter").field("expr", parameter.expr).finish();
}

void write_debug(DebugWriter& w, const SymbolicComplex& value) {
  w.record("SymbolicComplex").field("re", value.re).field("im", value.im).finish();
}

}  // namespace vemra
