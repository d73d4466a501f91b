#pragma once

#include <string>
#include <vector>

#include "binding/ref.h"
#include "circuit/instruction.h"
#include "device/topology/device.h"

namespace vemra::norvale::python {

// What the sibling package's device objects are made of, copied out of a
// cached configuration so that they can be built without holding its lock.
struct DeviceOutline {
  std::string name;
  std::vector<std::uint32_t> qubits;  // registered, ascending
  std::vector<Coupling> couplings;  // in edge order
  std::vector<Instruction> native_gates;

  static DeviceOutline of(const Device& device);
};

// A new vemra.device.Device with the qubits, a vemra.device.Topology of the
// couplings and its `native_gates` set, made through the sibling package
// (imported by name on every call); its exceptions pass through unchanged.
py::Ref device_to_python(const DeviceOutline& outline);

}  // namespace vemra::norvale::python
