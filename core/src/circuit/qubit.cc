/*
 * Writes Qubit as a one-entry tuple and PhysicalQubit as a tuple wrapping that Qubit tuple.
 */
#include "circuit/qubit.h"

#include "debug/debug_writer.h"

namespace vemra {

void write_debug(DebugWriter& w, Qubit q) { w.tuple("Qubit").entry(q.index).finish(); }

void write_debug(DebugWriter& w, PhysicalQubit q) {
  w.tuple("PhysicalQubit").entry(q.qubit).finish();
}

}  // namespace vemra
