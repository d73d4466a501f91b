#include "device_config/device_properties.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device_config/key_order.h"
#include "device_config/qubit_name.h"

namespace vemra::norvale {
namespace {

constexpr double kPercent = 100.0;

NameValues map_of(const std::optional<ParamArray>& leaf) {
  return leaf ? leaf->to_map() : NameValues{};
}

std::optional<double> find(const NameValues& map, const std::string& name) {
  const auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::optional<double> fraction(std::optional<double> percent) {
  if (!percent) return std::nullopt;
  return *percent / kPercent;
}

std::optional<double> one_minus(std::optional<double> value) {
  if (!value) return std::nullopt;
  return 1.0 - *value;
}

// The per-name maps of the document's sections, empty where a section,
// block or leaf is absent.
struct PropertyMaps {
  NameValues f01, t1, t2, gate_error, readout_error, fidelity_0, fidelity_1, cz_gate_error;

  explicit PropertyMaps(const RawConfig& config) {
    if (const auto& qubit = config.qubit) {
      if (qubit->frequency) f01 = map_of(qubit->frequency->f01);
      if (qubit->relatime) {
        t1 = map_of(qubit->relatime->t1);
        t2 = map_of(qubit->relatime->t2);
      }
      if (qubit->single_qubit) gate_error = map_of(qubit->single_qubit->gate_error);
    }
    if (config.readout && config.readout->readout_array) {
      const ReadoutArray& readout = *config.readout->readout_array;
      readout_error = map_of(readout.readout_error);
      fidelity_0 = map_of(readout.readout_fidelity_0);
      fidelity_1 = map_of(readout.readout_fidelity_1);
    }
    if (config.two_qubit_gate && config.two_qubit_gate->cz_gate)
      cz_gate_error = map_of(config.two_qubit_gate->cz_gate->gate_error);
  }
};

void set_averages(Device& device, const Overview& overview) {
  device.set_average_t1(overview.t1);
  device.set_average_t2(overview.t2);
  device.set_average_readout_error(fraction(overview.readout_error));
  device.set_average_single_qubit_gate_error(fraction(overview.single_qubit_gate_error));
  device.set_average_cz_error(fraction(overview.cz_error));
}

NativeCapability capability(StandardGate gate, double percent) {
  return NativeCapability{Instruction::standard(gate), percent / kPercent, std::nullopt};
}

// One record per overview qubit name, looked up by its exact text; stored
// only for qubits in the topology.
Result<void, DeviceConfigError> set_qubit_properties(Device& device, const Overview& overview,
                                                     const PropertyMaps& maps) {
  for (const std::string& name : overview.qubits) {
    const auto number = parse_qubit_name(name);
    if (!number) continue;
    QubitProperties properties;
    properties.readout_error = fraction(find(maps.readout_error, name)).value_or(0.0);
    properties.readout_error_0 = one_minus(find(maps.fidelity_0, name));
    properties.readout_error_1 = one_minus(find(maps.fidelity_1, name));
    properties.t1 = find(maps.t1, name);
    properties.t2 = find(maps.t2, name);
    properties.f01 = find(maps.f01, name);
    if (const auto error = find(maps.gate_error, name)) {
      auto added = add_qubit_gate(std::move(properties), capability(StandardGate::X2P, *error));
      if (!added.ok())
        return err(DeviceConfigError::invalid("failed to set qubit gate properties: " +
                                              added.error().message()));
      properties = std::move(*added);
    }
    // Refused for a disabled qubit, which has no properties.
    (void)device.set_qubit_properties(PhysicalQubit{Qubit{*number}}, std::move(properties));
  }
  return {};
}

// The name of the coupler on the edge source -> target, if there is one.
const std::string* coupler_on(const Topology& topology, PhysicalQubit source,
                              PhysicalQubit target) {
  const auto from = topology.node_of(source);
  const auto to = topology.node_of(target);
  if (!from || !to) return nullptr;
  const auto edge = topology.graph().find_edge(*from, *to);
  return edge ? &topology.graph().edge(*edge).weight : nullptr;
}

struct CzPlacement {
  PhysicalQubit source;
  PhysicalQubit target;
  std::vector<NativeCapability> gates;
};

// A CZ capability per coupler of the CZ map that the coupler_map lists with
// two qubit names, checked in coupler-name order. A disabled coupler may
// share its ordered pair with an enabled one: its entry is placed first and
// the edge's own coupler's entry last, so the edge keeps its own value
// whatever the names' order. Placements without an edge are dropped.
Result<void, DeviceConfigError> set_coupler_properties(Device& device, const Overview& overview,
                                                       const PropertyMaps& maps) {
  std::vector<CzPlacement> others;
  std::vector<CzPlacement> own;
  for (const auto* entry : in_key_order(maps.cz_gate_error)) {
    const auto& [name, error] = *entry;
    const auto coupler = overview.coupler_map.find(name);
    if (coupler == overview.coupler_map.end() || coupler->second.size() != 2) continue;
    const auto a = parse_qubit_name(coupler->second[0]);
    const auto b = parse_qubit_name(coupler->second[1]);
    if (!a || !b) continue;
    auto gates = add_coupler_gate({}, capability(StandardGate::CZ, error));
    if (!gates.ok())
      return err(DeviceConfigError::invalid("failed to set coupler gate properties: " +
                                            gates.error().message()));
    CzPlacement placement{PhysicalQubit{Qubit{*a}}, PhysicalQubit{Qubit{*b}}, std::move(*gates)};
    const std::string* label = coupler_on(device.topology(), placement.source, placement.target);
    (label && *label == name ? own : others).push_back(std::move(placement));
  }
  for (auto* placements : {&others, &own}) {
    for (CzPlacement& p : *placements)
      (void)device.set_coupler_gates(p.source, p.target, std::move(p.gates));
  }
  return {};
}

}  // namespace

Result<Device, DeviceConfigError> apply_device_properties(Device device, const RawConfig& config) {
  if (config.calibration_time)
    device.set_calibration_time(LocalDateTime::parse(*config.calibration_time));
  if (!config.overview) return device;  // nothing below applies without one
  const Overview& overview = *config.overview;
  set_averages(device, overview);
  const PropertyMaps maps(config);
  VEMRA_TRY_VOID(set_qubit_properties(device, overview, maps));
  VEMRA_TRY_VOID(set_coupler_properties(device, overview, maps));
  return device;
}

}  // namespace vemra::norvale
