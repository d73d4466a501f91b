/*
 * Writes a parameter as Fixed(value) or Index(position); any Param not holding Fixed is read as
 * Index.
 */
#include "circuit/param.h"

#include "debug/debug_writer.h"

namespace vemra {

void write_debug(DebugWriter& w, const Param& param) {
  if (const auto* fixed = std::get_if<Param::Fixed>(&param.kind)) {
    w.tuple("Fixed").entry(fixed->value).finish();
  } else {
    w.tuple("Index").entry(std::get<Param::Index>(param.kind).position).finish();
  }
}

}  // namespace vemra
