#pragma once

#include <string_view>
#include <vector>

#include "circuit/instruction.h"

namespace vemra::norvale {

// The native gate set of a device model, chosen by the device code compared
// whole and case-sensitively: RZ, X2P, X2M, Y2P, Y2M, then XY2P and XY2M for
// norvale-ka, -kb, -kc and -kd, then CZ, then FSIM for norvale-kd alone.
std::vector<Instruction> native_gates_for(std::string_view device_name);

}  // namespace vemra::norvale
