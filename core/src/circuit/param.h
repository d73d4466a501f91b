#pragma once

#include <cstdint>
#include <variant>

namespace vemra {

class DebugWriter;

// One parameter of an operation: a fixed number, or the position of an entry
// in the circuit's parameter table.
struct Param {
  struct Fixed {
    double value;
  };
  struct Index {
    std::uint32_t position;
  };
  std::variant<Fixed, Index> kind;

  static Param fixed(double value) { return Param{Fixed{value}}; }
  static Param index(std::uint32_t position) { return Param{Index{position}}; }
};

// "Fixed(1.5)", "Index(0)"
void write_debug(DebugWriter& w, const Param& param);

}  // namespace vemra
