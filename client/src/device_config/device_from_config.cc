#include "device_config/device_from_config.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "device_config/device_properties.h"
#include "device_config/key_order.h"
#include "device_config/name_list.h"
#include "device_config/native_gates.h"
#include "device_config/qubit_name.h"

namespace vemra::norvale {
namespace {

using QubitNumbers = std::unordered_set<std::uint32_t>;

PhysicalQubit physical(std::uint32_t number) { return PhysicalQubit{Qubit{number}}; }

// Wraps a core-model refusal in the text that says which step refused.
template <class E>
DeviceConfigError refused(const char* step, const E& error) {
  return DeviceConfigError::invalid(std::string(step) + ": " + error.message());
}

QubitNumbers disabled_qubits(const RawConfig& config) {
  QubitNumbers disabled;
  if (!config.disabled_qubits) return disabled;
  for (std::string_view piece : split_name_list(*config.disabled_qubits))
    if (const auto number = parse_qubit_name(piece)) disabled.insert(*number);
  return disabled;
}

std::unordered_set<std::string_view> disabled_couplers(const RawConfig& config) {
  if (!config.disabled_couplers) return {};
  const std::vector<std::string_view> pieces = split_name_list(*config.disabled_couplers);
  return {pieces.begin(), pieces.end()};
}

// One coupling per enabled coupler that names exactly two qubits, both
// enabled, walked in coupler-name order so that the same document always
// gives the same topology (and reports the same fault first). Anything else
// is skipped; qubits the overview does not list are left to the topology.
std::vector<Coupling> enabled_couplings(const Overview& overview, const QubitNumbers& disabled,
                                        const std::unordered_set<std::string_view>& off) {
  std::vector<Coupling> couplings;
  couplings.reserve(overview.coupler_map.size());
  for (const auto* entry : in_key_order(overview.coupler_map)) {
    const auto& [name, qubits] = *entry;
    if (off.contains(name) || qubits.size() != 2) continue;
    const auto a = parse_qubit_name(qubits[0]);
    const auto b = parse_qubit_name(qubits[1]);
    if (!a || !b || disabled.contains(*a) || disabled.contains(*b)) continue;
    couplings.push_back(Coupling{physical(*a), physical(*b), name});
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
  const QubitNumbers disabled = disabled_qubits(config);

  // Registered: every listed qubit name, once. Active: the enabled ones in
  // list order, repeats kept so that the topology reports them.
  QubitSet registered;
  std::vector<PhysicalQubit> active;
  active.reserve(overview.qubits.size());
  for (const std::string& name : overview.qubits) {
    const auto number = parse_qubit_name(name);
    if (!number) continue;
    registered.insert(physical(*number));
    if (!disabled.contains(*number)) active.push_back(physical(*number));
  }
  QubitSet invalid;
  for (std::uint32_t number : disabled)
    if (registered.contains(physical(number))) invalid.insert(physical(number));

  auto topology = Topology::create(
      std::move(active), enabled_couplings(overview, disabled, disabled_couplers(config)));
  if (!topology.ok()) return err(refused("failed to build topology", topology.error()));

  auto device =
      Device::create(std::string(device_name), std::move(registered), std::move(*topology));
  if (!device.ok()) return err(refused("failed to build device", device.error()));

  if (auto set = device->set_native_gates(native_gates_for(device_name)); !set.ok())
    return err(refused("failed to set native gates", set.error()));
  if (!invalid.empty()) {
    if (auto set = device->set_invalid_qubits(std::move(invalid)); !set.ok())
      return err(refused("failed to set invalid qubits", set.error()));
  }
  return apply_device_properties(std::move(*device), config);
}

}  // namespace vemra::norvale
