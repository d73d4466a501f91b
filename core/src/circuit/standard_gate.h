#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemra {

class DebugWriter;

// The standard gates; a gate's code is its position in this list.
enum class StandardGate : std::uint8_t {
  I, H, RX, RXX, RXY, RY, RYY, RZ, RZX, RZZ,
  S, SDG, SWAP, T, TDG, U, X, XY, X2P, X2M,
  XY2P, XY2M, Y, Y2P, Y2M, Z, Phase, GPhase, CX, CCX,
  CY, CZ, CRX, CRY, CRZ, FSIM,
};

inline constexpr std::size_t kStandardGateCount = 36;

// Every gate, in code order.
const std::array<StandardGate, kStandardGateCount>& all_standard_gates();

// The gate with this code, if there is one.
std::optional<StandardGate> standard_gate_from_code(std::uint8_t code);

constexpr std::uint8_t code(StandardGate gate) { return static_cast<std::uint8_t>(gate); }

// The gate's name, which is both its plain and its debug text ("CZ", "Phase").
std::string_view gate_name(StandardGate gate);

std::uint8_t num_controls(StandardGate gate);
std::uint8_t num_targets(StandardGate gate);
std::uint8_t num_params(StandardGate gate);
// Controls plus targets: 0 for GPhase, 3 for CCX.
std::uint32_t num_qubits(StandardGate gate);

inline std::string display_text(StandardGate gate) { return std::string(gate_name(gate)); }
void write_debug(DebugWriter& w, StandardGate gate);

}  // namespace vemra
