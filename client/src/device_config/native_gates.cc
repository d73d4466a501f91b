/*
 * Builds the native instruction list for a device code, adding XY2P and XY2M for four models and
 * FSIM for norvale-kd alone.
 */
#include "device_config/native_gates.h"

namespace vemra::norvale {

std::vector<Instruction> native_gates_for(std::string_view device_name) {
  const bool has_xy = device_name == "norvale-ka" || device_name == "norvale-kb" ||
                      device_name == "norvale-kc" || device_name == "norvale-kd";
  std::vector<StandardGate> gates = {StandardGate::RZ, StandardGate::X2P, StandardGate::X2M,
                                     StandardGate::Y2P, StandardGate::Y2M};
  // Inserted before CZ is pushed, so CZ follows all single-qubit gates.
  if (has_xy) gates.insert(gates.end(), {StandardGate::XY2P, StandardGate::XY2M});
  gates.push_back(StandardGate::CZ);
  if (device_name == "norvale-kd") gates.push_back(StandardGate::FSIM);

  std::vector<Instruction> instructions;
  instructions.reserve(gates.size());
  for (StandardGate gate : gates) instructions.push_back(Instruction::standard(gate));
  return instructions;
}

}  // namespace vemra::norvale
