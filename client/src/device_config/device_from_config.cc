#include "device_config/device_from_config.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "device_config/device_properties.h"
#include "device_config/name_list.h"
#include "device_config/native_gates.h"
#include "device_config/qubit_name.h"

namespace vemra::norvale {
namespace {

PhysicalQubit physical(std::uint32_t number) { return PhysicalQubit{Qubit{number}}; }

// Wraps a core-model refusal in the text that says which step refused.
template <class E>
DeviceConfigError refused(const char* step, const E& error) {
  return DeviceConfigError::invalid(std::string(step) + ": " + error.message());
}

// Values sorted once and searched by halves: the disabled lists are short as
// a rule, and a long one costs a logarithm per lookup.
template <class T>
class SortedValues {
 public:
  explicit SortedValues(std::vector<T> values) : values_(std::move(values)) {
    std::sort(values_.begin(), values_.end());
    values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
  }
  bool contains(const T& value) const {
    return std::binary_search(values_.begin(), values_.end(), value);
  }
  const std::vector<T>& values() const { return values_; }  // ascending, each once

 private:
  std::vector<T> values_;
};

SortedValues<std::uint32_t> disabled_qubits(const RawConfig& config) {
  std::vector<std::uint32_t> numbers;
  if (config.disabled_qubits) {
    for (std::string_view piece : split_name_list(*config.disabled_qubits))
      if (const auto number = parse_qubit_name(piece)) numbers.push_back(*number);
  }
  return SortedValues(std::move(numbers));
}

// Views into the document, which outlives them.
SortedValues<std::string_view> disabled_couplers(const RawConfig& config) {
  if (!config.disabled_couplers) return SortedValues<std::string_view>({});
  return SortedValues(split_name_list(*config.disabled_couplers));
}

// One coupling per enabled coupler that names exactly two qubits, both
// enabled, in coupler-name order (the map's own), so that the same document
// always gives the same topology and reports the same fault first. Anything
// else is skipped; qubits the overview does not list are left to the topology.
std::vector<Coupling> enabled_couplings(const Overview& overview,
                                        const SortedValues<std::uint32_t>& disabled,
                                        const SortedValues<std::string_view>& off) {
  std::vector<Coupling> couplings;
  couplings.reserve(overview.coupler_map.size());
  for (std::size_t i = 0; i < overview.coupler_map.size(); ++i) {
    const auto [name, qubits] = overview.coupler_map[i];
    if (off.contains(name) || qubits.size() != 2) continue;
    const auto a = parse_qubit_name(qubits[0]);
    const auto b = parse_qubit_name(qubits[1]);
    if (!a || !b || disabled.contains(*a) || disabled.contains(*b)) continue;
    couplings.push_back(Coupling{physical(*a), physical(*b), std::string(name)});
  }
  return couplings;
}

}  // namespace

Result<Device, DeviceConfigError> device_from_config(std::string_view device_name,
                                                     const json::Value& config) {
  auto raw = RawConfig::from_json(config);
  if (!raw.ok()) return err(DeviceConfigError{std::move(raw).error()});
  return device_from_raw_config(device_name, *raw);
}

Result<Device, DeviceConfigError> device_from_raw_config(std::string_view device_name,
                                                         const RawConfig& config) {
  if (!config.overview)
    return err(DeviceConfigError::invalid("config JSON missing 'overview' section"));
  const Overview& overview = *config.overview;
  const SortedValues<std::uint32_t> disabled = disabled_qubits(config);

  // Registered: every listed qubit name, once. Active: the enabled ones in
  // list order, repeats kept so that the topology reports them.
  std::vector<PhysicalQubit> listed;
  std::vector<PhysicalQubit> active;
  listed.reserve(overview.qubits.size());
  active.reserve(overview.qubits.size());
  for (const std::string& name : overview.qubits) {
    const auto number = parse_qubit_name(name);
    if (!number) continue;
    listed.push_back(physical(*number));
    if (!disabled.contains(*number)) active.push_back(physical(*number));
  }
  QubitSet registered(std::move(listed));
  std::vector<PhysicalQubit> invalid;
  for (std::uint32_t number : disabled.values())
    if (registered.contains(physical(number))) invalid.push_back(physical(number));

  auto topology = Topology::create(
      std::move(active), enabled_couplings(overview, disabled, disabled_couplers(config)));
  if (!topology.ok()) return err(refused("failed to build topology", topology.error()));

  auto device =
      Device::create(std::string(device_name), std::move(registered), std::move(*topology));
  if (!device.ok()) return err(refused("failed to build device", device.error()));

  if (auto set = device->set_native_gates(native_gates_for(device_name)); !set.ok())
    return err(refused("failed to set native gates", set.error()));
  if (!invalid.empty()) {
    if (auto set = device->set_invalid_qubits(QubitSet(std::move(invalid))); !set.ok())
      return err(refused("failed to set invalid qubits", set.error()));
  }
  return apply_device_properties(std::move(*device), config);
}

}  // namespace vemra::norvale
