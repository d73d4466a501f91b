#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace vemra {

class DebugWriter;

// A qubit number in a circuit.
struct Qubit {
  std::uint32_t index = 0;

  friend constexpr auto operator<=>(const Qubit&, const Qubit&) = default;
};

// A qubit of a device; shown as "P5".
struct PhysicalQubit {
  Qubit qubit;

  constexpr std::uint32_t index() const { return qubit.index; }
  friend constexpr auto operator<=>(const PhysicalQubit&, const PhysicalQubit&) = default;
};

inline std::string debug_text(Qubit q) { return "Qubit(" + std::to_string(q.index) + ")"; }
inline std::string display_text(PhysicalQubit q) { return "P" + std::to_string(q.index()); }
inline std::string debug_text(PhysicalQubit q) {
  return "PhysicalQubit(" + debug_text(q.qubit) + ")";
}

// The same texts inside composite debug texts, in either style.
void write_debug(DebugWriter& w, Qubit q);
void write_debug(DebugWriter& w, PhysicalQubit q);

}  // namespace vemra

template <>
struct std::hash<vemra::Qubit> {
  std::size_t operator()(vemra::Qubit q) const noexcept { return std::hash<std::uint32_t>{}(q.index); }
};
template <>
struct std::hash<vemra::PhysicalQubit> {
  std::size_t operator()(vemra::PhysicalQubit q) const noexcept {
    return std::hash<std::uint32_t>{}(q.index());
  }
};
