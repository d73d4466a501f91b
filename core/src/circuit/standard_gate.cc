/*
 * Looks up each standard gate's name and its control, target and parameter counts in one table
 * indexed by the enum's underlying code. Every query goes through info, which maps codes outside
 * the table to a placeholder named "<invalid>" with zero counts instead of reading past the array.
 * all_standard_gates and standard_gate_from_code turn codes back into enum values, relying on the
 * enum being dense from zero.
 */
#include "circuit/standard_gate.h"

#include "debug/debug_writer.h"

namespace vemra {

namespace {

// One table row: the gate's name and how many controls, targets and parameters it takes.
struct GateInfo {
  std::string_view name;
  std::uint8_t controls;
  std::uint8_t targets;
  std::uint8_t params;
};

// Indexed by gate code.
constexpr std::array<GateInfo, kStandardGateCount> kGates{{
    {"I", 0, 1, 0},     {"H", 0, 1, 0},     {"RX", 0, 1, 1},    {"RXX", 0, 2, 1},
    {"RXY", 0, 1, 2},   {"RY", 0, 1, 1},    {"RYY", 0, 2, 1},   {"RZ", 0, 1, 1},
    {"RZX", 0, 2, 1},   {"RZZ", 0, 2, 1},   {"S", 0, 1, 0},     {"SDG", 0, 1, 0},
    {"SWAP", 0, 2, 0},  {"T", 0, 1, 0},     {"TDG", 0, 1, 0},   {"U", 0, 1, 3},
    {"X", 0, 1, 0},     {"XY", 0, 1, 1},    {"X2P", 0, 1, 0},   {"X2M", 0, 1, 0},
    {"XY2P", 0, 1, 1},  {"XY2M", 0, 1, 1},  {"Y", 0, 1, 0},     {"Y2P", 0, 1, 0},
    {"Y2M", 0, 1, 0},   {"Z", 0, 1, 0},     {"Phase", 0, 1, 1}, {"GPhase", 0, 0, 1},
    {"CX", 1, 1, 0},    {"CCX", 2, 1, 0},   {"CY", 1, 1, 0},    {"CZ", 1, 1, 0},
    {"CRX", 1, 1, 1},   {"CRY", 1, 1, 1},   {"CRZ", 1, 1, 1},   {"FSIM", 0, 2, 2},
}};

// A code past the table (only a cast can make one) names no gate and acts on
// nothing.
const GateInfo& info(StandardGate gate) {
  static constexpr GateInfo kInvalid{"<invalid>", 0, 0, 0};
  // For example, a cast code of 36 or 255 gets kInvalid.
  return code(gate) < kGates.size() ? kGates[code(gate)] : kInvalid;
}

}  // namespace

const std::array<StandardGate, kStandardGateCount>& all_standard_gates() {
  // Built once, on the first call, by the immediately invoked lambda; later calls return the same
  // array.
  static const auto gates = [] {
    std::array<StandardGate, kStandardGateCount> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<StandardGate>(i);
    return out;
  }();
  return gates;
}

std::optional<StandardGate> standard_gate_from_code(std::uint8_t value) {
  // 36 is the first code with no gate, so codes 36 to 255 give nullopt.
  if (value >= kStandardGateCount) return std::nullopt;
  return static_cast<StandardGate>(value);
}

std::string_view gate_name(StandardGate gate) { return info(gate).name; }
std::uint8_t num_controls(StandardGate gate) { return info(gate).controls; }
std::uint8_t num_targets(StandardGate gate) { return info(gate).targets; }
std::uint8_t num_params(StandardGate gate) { return info(gate).params; }
std::uint32_t num_qubits(StandardGate gate) {
  // Widened to uint32_t so the sum has the return type; CCX gives 2 + 1 = 3.
  return std::uint32_t{num_controls(gate)} + num_targets(gate);
}

// The debug text is the bare name, the same as display_text.
void write_debug(DebugWriter& w, StandardGate gate) { w.raw(gate_name(gate)); }

}  // namespace vemra
