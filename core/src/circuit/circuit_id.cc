/*
 * Writes a CircuitId in tuple form, e.g. "CircuitId(3)".
 */
#include "circuit/circuit_id.h"

#include "debug/debug_writer.h"

namespace vemra {

void write_debug(DebugWriter& w, CircuitId id) { w.tuple("CircuitId").entry(id.value).finish(); }

}  // namespace vemra
