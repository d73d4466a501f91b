/*
 * Builds a device only when every qubit of its topology is among the registered qubits. Each
 * setter checks its whole input against the registered set or the topology before it writes
 * anything, so a refused call leaves the device as it was. Properties are kept per topology qubit
 * and per ordered coupling, and a later call replaces an earlier entry instead of merging with it.
 */
#include "device/topology/device.h"

namespace vemra {

Result<Device, DeviceError> Device::create(std::string name, QubitSet qubits, Topology topology) {
  for (PhysicalQubit q : topology.qubits()) {
    // The first topology qubit, in the topology's order, that is missing from the registered set
    // decides the error; registered qubits outside the topology are not checked.
    if (!qubits.contains(q)) return err(DeviceError{DeviceError::OnlineQubitNotInTopology{q}});
  }
  Device device(std::move(name), std::move(qubits), std::move(topology));
  // Properties can only be stored for the topology's qubits and couplings.
  device.qubit_properties_.reserve(device.topology_.qubits().size());
  // The coupler map is keyed by ordered pairs, so it can hold at most one entry per coupling.
  device.coupler_properties_.reserve(device.topology_.coupling_count());
  return device;
}

Result<void, DeviceError> Device::set_native_gates(std::vector<Instruction> gates) {
  // Every gate is checked before the assignment, so one bad gate anywhere in the list keeps the
  // earlier list whole.
  for (const Instruction& gate : gates) VEMRA_TRY_VOID(check_native_gate(gate));
  native_gates_ = std::move(gates);
  return {};
}

Result<void, DeviceError> Device::set_invalid_qubits(QubitSet qubits) {
  // The whole set is checked first; a single unregistered qubit refuses the call, and even the
  // registered qubits in it are not stored.
  for (PhysicalQubit q : qubits) {
    if (!qubits_.contains(q)) return err(DeviceError{DeviceError::QubitNotRegistered{q}});
  }
  invalid_qubits_ = std::move(qubits);
  return {};
}

Result<void, DeviceError> Device::set_qubit_properties(PhysicalQubit qubit,
                                                       QubitProperties properties) {
  // Every qubit of the topology is registered, so the registered set is
  // asked only to tell the two refusals apart.
  if (!topology_.contains(qubit)) {
    if (!qubits_.contains(qubit)) return err(DeviceError{DeviceError::QubitNotRegistered{qubit}});
    return err(DeviceError{DeviceError::QubitNotInTopology{qubit}});
  }
  // The stored properties are replaced as a whole, so fields left at their defaults in the new
  // value overwrite earlier ones.
  qubit_properties_.insert_or_assign(qubit, std::move(properties));
  return {};
}

Result<void, DeviceError> Device::set_coupler_gates(PhysicalQubit source, PhysicalQubit target,
                                                    std::vector<NativeCapability> gates) {
  // The check is directional: with only 1 -> 2 in the topology, the pair (2, 1) is refused.
  if (!topology_.has_coupling(source, target)) {
    return err(DeviceError{DeviceError::EdgeNotInTopology{source, target}});
  }
  coupler_properties_.insert_or_assign(QubitPair{source, target}, std::move(gates));
  return {};
}

}  // namespace vemra
