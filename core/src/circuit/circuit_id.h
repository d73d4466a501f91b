#pragma once

#include <compare>
#include <cstdint>

namespace vemra {

class DebugWriter;

// Names the circuit that a classical variable or value belongs to.
struct CircuitId {
  std::uint64_t value = 0;
  friend auto operator<=>(const CircuitId&, const CircuitId&) = default;
};

// "CircuitId(3)"
void write_debug(DebugWriter& w, CircuitId id);

}  // namespace vemra
