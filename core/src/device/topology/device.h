#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "circuit/instruction.h"
#include "circuit/qubit.h"
#include "device/topology/device_error.h"
#include "device/topology/native_capability.h"
#include "device/topology/qubit_set.h"
#include "device/topology/topology.h"
#include "util/dense_hash_map.h"
#include "util/local_date_time.h"
#include "util/result.h"

namespace vemra {

using QubitPair = std::pair<PhysicalQubit, PhysicalQubit>;

struct DeviceAverages {
  std::optional<double> t1;
  std::optional<double> t2;
  std::optional<double> readout_error;
  std::optional<double> single_qubit_gate_error;
  std::optional<double> cz_error;
};

// One quantum device as the platform describes it. Every setter either
// changes the device completely or, on error, not at all.
class Device {
 public:
  using QubitPropertiesMap = DenseHashMap<PhysicalQubit, QubitProperties>;
  using CouplerPropertiesMap = DenseHashMap<QubitPair, std::vector<NativeCapability>>;

  // Every qubit of the topology must be among the registered `qubits`;
  // registered qubits outside the topology (disabled ones) are fine.
  static Result<Device, DeviceError> create(std::string name, QubitSet qubits, Topology topology);

  // Only standard gates on at most two qubits; the first refusal wins and
  // the earlier list stays.
  Result<void, DeviceError> set_native_gates(std::vector<Instruction> gates);
  // Every qubit must be registered.
  Result<void, DeviceError> set_invalid_qubits(QubitSet qubits);
  // The qubit must be registered and in the topology; replaces earlier properties.
  Result<void, DeviceError> set_qubit_properties(PhysicalQubit qubit, QubitProperties properties);
  // The coupling source -> target must exist; replaces an earlier list.
  Result<void, DeviceError> set_coupler_gates(PhysicalQubit source, PhysicalQubit target,
                                              std::vector<NativeCapability> gates);

  void set_calibration_time(std::optional<LocalDateTime> time) { calibration_time_ = time; }
  void set_average_t1(std::optional<double> v) { averages_.t1 = v; }
  void set_average_t2(std::optional<double> v) { averages_.t2 = v; }
  void set_average_readout_error(std::optional<double> v) { averages_.readout_error = v; }
  void set_average_single_qubit_gate_error(std::optional<double> v) {
    averages_.single_qubit_gate_error = v;
  }
  void set_average_cz_error(std::optional<double> v) { averages_.cz_error = v; }

  const std::string& name() const { return name_; }
  const Topology& topology() const { return topology_; }
  const std::vector<Instruction>& native_gates() const { return native_gates_; }
  const std::optional<LocalDateTime>& calibration_time() const { return calibration_time_; }
  const QubitPropertiesMap& qubit_properties() const { return qubit_properties_; }
  const CouplerPropertiesMap& coupler_properties() const { return coupler_properties_; }
  // The registered qubits, ascending.
  const QubitSet& qubits() const { return qubits_; }
  const QubitSet& invalid_qubits() const { return invalid_qubits_; }
  const DeviceAverages& averages() const { return averages_; }

 private:
  Device(std::string name, QubitSet qubits, Topology topology)
      : name_(std::move(name)), topology_(std::move(topology)), qubits_(std::move(qubits)) {}

  DeviceAverages averages_;
  std::string name_;
  Topology topology_;
  std::vector<Instruction> native_gates_;
  std::optional<LocalDateTime> calibration_time_;
  QubitPropertiesMap qubit_properties_;
  CouplerPropertiesMap coupler_properties_;
  QubitSet qubits_;
  QubitSet invalid_qubits_;
};

}  // namespace vemra
