#include "device_config/device_properties.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "device_config/qubit_name.h"
#include "util/flat_hash_map.h"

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

// The per-qubit leaves' data for each overview qubit name, gathered in one
// record per distinct name so that a name costs one lookup per leaf. Names
// match by their exact text, the leaves pair values by position, and a later
// repeat of a name wins, as ParamArray says; names the overview does not list
// are of no use and dropped at once.
class QubitDataTable {
 public:
  explicit QubitDataTable(const RawConfig& config) : names_(config.overview->qubits) {
    record_of_name_.reserve(names_.size());
    record_at_.reserve(names_.size());
    for (const std::string& name : names_) {
      const auto next = static_cast<std::uint32_t>(records_.size());
      const auto [record, added] = record_of_name_.try_emplace(name, next);
      if (added) records_.emplace_back();
      record_at_.push_back(*record);
    }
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

  // The data of the overview's name at `position`.
  const QubitData& at(std::size_t position) const { return records_[record_at_[position]]; }

 private:
  void gather(const std::optional<ParamArray>& leaf, std::optional<double> QubitData::*field) {
    if (!leaf) return;
    for (std::size_t i = 0; i < leaf->pair_count(); ++i) {
      if (QubitData* data = record_of(leaf->qubit_used[i], i))
        data->*field = leaf->param_list[i];
    }
  }

  // The record of `name`, which a leaf gives at `position`. Leaves usually
  // list the names in the overview's order, so the overview's name at the
  // same position is tried before the lookup.
  QubitData* record_of(const std::string& name, std::size_t position) {
    if (position < names_.size() && names_[position] == name)
      return &records_[record_at_[position]];
    const std::uint32_t* record = record_of_name_.find(name);
    return record ? &records_[*record] : nullptr;
  }

  const std::vector<std::string>& names_;  // the overview's
  std::vector<QubitData> records_;
  FlatHashMap<std::string_view, std::uint32_t> record_of_name_;  // views into the document
  std::vector<std::uint32_t> record_at_;                        // by overview position
};

// The CZ gate error of each coupler that the CZ leaf names, by the coupler's
// position in the coupler_map (which is name order); a name given again
// replaces its value. Names the coupler_map lacks are of no use and dropped.
std::vector<std::optional<double>> cz_errors_by_coupler(const RawConfig& config) {
  if (!config.two_qubit_gate || !config.two_qubit_gate->cz_gate ||
      !config.two_qubit_gate->cz_gate->gate_error)
    return {};
  const ParamArray& leaf = *config.two_qubit_gate->cz_gate->gate_error;
  const CouplerMap& couplers = config.overview->coupler_map;
  FlatHashMap<std::string_view, std::uint32_t> position_of(couplers.size());
  for (std::size_t i = 0; i < couplers.size(); ++i)
    position_of.try_emplace(couplers[i].name, static_cast<std::uint32_t>(i));
  std::vector<std::optional<double>> errors(couplers.size());
  for (std::size_t i = 0; i < leaf.pair_count(); ++i) {
    if (const std::uint32_t* position = position_of.find(leaf.qubit_used[i]))
      errors[*position] = leaf.param_list[i];
  }
  return errors;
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
                                                     const QubitDataTable& data) {
  for (std::size_t position = 0; position < overview.qubits.size(); ++position) {
    const auto number = parse_qubit_name(overview.qubits[position]);
    if (!number) continue;
    const QubitData& given = data.at(position);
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

// A CZ capability per coupler of the coupler_map that the CZ leaf names and
// that lists two qubit names, checked in coupler-name order. A disabled
// coupler may share its ordered pair with an enabled one: its entry is
// placed first and the edge's own coupler's entry last, so the edge keeps its
// own value whatever the names' order. Placements without an edge are dropped.
Result<void, DeviceConfigError> set_coupler_properties(
    Device& device, const Overview& overview, const std::vector<std::optional<double>>& cz_errors) {
  std::vector<CzPlacement> others;
  std::vector<CzPlacement> own;
  own.reserve(cz_errors.size());
  for (std::size_t position = 0; position < cz_errors.size(); ++position) {
    if (!cz_errors[position]) continue;
    const auto [name, qubits] = overview.coupler_map[position];
    if (qubits.size() != 2) continue;
    const auto a = parse_qubit_name(qubits[0]);
    const auto b = parse_qubit_name(qubits[1]);
    if (!a || !b) continue;
    auto gates = add_coupler_gate({}, capability(StandardGate::CZ, *cz_errors[position]));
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
  const Overview& overview = *config.overview;
  set_averages(device, overview);
  VEMRA_TRY_VOID(set_qubit_properties(device, overview, QubitDataTable(config)));
  VEMRA_TRY_VOID(set_coupler_properties(device, overview, cz_errors_by_coupler(config)));
  return device;
}

}  // namespace vemra::norvale
