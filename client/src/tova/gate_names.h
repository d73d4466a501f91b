#pragma once

#include <optional>
#include <string_view>

#include "circuit/standard_gate.h"

namespace vemra::norvale {

// The gate's name in TOVA text: its own name, except "SD", "TD" and "PHASE"
// for SDG, TDG and Phase. I and GPhase have none.
std::optional<std::string_view> tova_gate_name(StandardGate gate);

}  // namespace vemra::norvale
