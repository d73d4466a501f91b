#include "tova/gate_names.h"

namespace vemra::norvale {

std::optional<std::string_view> tova_gate_name(StandardGate gate) {
  switch (gate) {
    case StandardGate::I:
    case StandardGate::GPhase:
      return std::nullopt;
    case StandardGate::SDG:
      return "SD";
    case StandardGate::TDG:
      return "TD";
    case StandardGate::Phase:
      return "PHASE";
    default:
      // Only a cast makes a code past the table; it names no TOVA gate.
      if (code(gate) >= kStandardGateCount) return std::nullopt;
      return gate_name(gate);
  }
}

}  // namespace vemra::norvale
