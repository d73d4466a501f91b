#include "device_config/device_properties.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "device_config/key_order.h"
#include "device_config/qubit_name.h"

namespace vemra::norvale {
namespace {

constexpr double kPercent = 100.0;

std::optional<double> fraction(std::optional<double> percent) {
  if (!percent) return std::nullopt;
  return *percent / kPercent;
}

std::optional<double> one_minus(std::optional<double> value) {
  if (!value) return std::nullopt;
  return 1.0 - *value;
}

// What the per-qubit leaves say about one name, as the document gives it.
struct QubitData {
  std::optional<double> f01, t1, t2, gate_error, readout_error, fidelity_0, fidelity_1;
};

// Every per-qubit leaf in one map keyed by the exact name (a view into the
// document), so that each name costs one entry rather than one per leaf. As
// with ParamArray::to_map, values pair by position and a later repeat wins.
class QubitDataMap {
 public:
  explicit QubitDataMap(const RawConfig& config) {
    if (const auto& qubit = config.qubit) {
      if (qubit->frequency) gather(qubit->frequency->f01, &QubitData::f01);
      if (qubit->relatime) {
        gather(qubit->relatime->t1, &QubitData::t1);
        gather(qubit->relatime->t2, &QubitData::t2);
      }
      if (qubit->single_qubit) gather(qubit->single_qubit->gate_error, &QubitData::gate_error);
    }
    if (config.readout && config.readout->readout_array) {
      const ReadoutArray& readout = *config.readout->readout_array;
      gather(readout.readout_error, &QubitData::readout_error);
      gather(readout.readout_fidelity_0, &QubitData::fidelity_0);
      gather(readout.readout_fidelity_1, &QubitData::fidelity_1);
    }
  }

  const QubitData& operator[](std::string_view name) const {
    static const QubitData kNothing;
    const auto it = data_.find(name);
    return it == data_.end() ? kNothing : it->second;
  }

 private:
  void gather(const std::optional<ParamArray>& leaf, std::optional<double> QubitData::*field) {
    if (!leaf) return;
    const std::size_t pairs = std::min(leaf->param_list.size(), leaf->qubit_used.size());
    data_.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) data_[leaf->qubit_used[i]].*field = leaf->param_list[i];
  }

  std::unordered_map<std::string_view, QubitData> data_;
};

NameValues cz_gate_errors(const RawConfig& config) {
  if (!config.two_qubit_gate || !config.two_qubit_gate->cz_gate) return {};
  const auto& leaf = config.two_qubit_gate->cz_gate->gate_error;
  return leaf ? leaf->to_map() : NameValues{};
}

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
                                                     const QubitDataMap& data) {
  for (const std::string& name : overview.qubits) {
    const auto number = parse_qubit_name(name);
    if (!number) continue;
    const QubitData& given = data[name];
    QubitProperties properties;
    properties.readout_error = fraction(given.readout_error).value_or(0.0);
    properties.readout_error_0 = one_minus(given.fidelity_0);
    properties.readout_error_1 = one_minus(given.fidelity_1);
    properties.t1 = given.t1;
    properties.t2 = given.t2;
    properties.f01 = given.f01;
    if (given.gate_error) {
      auto added = add_qubit_gate(std::move(properties), capability(StandardGate::X2P, *given.gate_error));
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
                                                       const NameValues& cz_errors) {
  std::vector<CzPlacement> others;
  std::vector<CzPlacement> own;
  for (const auto* entry : in_key_order(cz_errors)) {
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
  VEMRA_TRY_VOID(set_qubit_properties(device, overview, QubitDataMap(config)));
  VEMRA_TRY_VOID(set_coupler_properties(device, overview, cz_gate_errors(config)));
  return device;
}

}  // namespace vemra::norvale
