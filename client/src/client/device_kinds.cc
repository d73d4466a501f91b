/*
 * Maps raw platform codes to typed values and back to text. Device codes are sorted into a device
 * type by their prefix. Status and pricing codes become tagged values that keep the number they
 * came from, so unrecognised codes turn into Unknown instead of failing, and the kept code still
 * tells them apart.
 */
#include "client/device_kinds.h"

namespace vemra::norvale {

std::optional<DeviceType> device_type_from_code(std::string_view code) {
  // Anything not starting with exactly "norvale" is not a platform device; the match is case
  // sensitive, so "Norvale-ka" gives nothing.
  if (!code.starts_with("norvale")) return std::nullopt;
  if (code.starts_with("norvale_")) return DeviceType::Simulator;
  if (code.starts_with("norvale-p")) return DeviceType::Photonic;
  // The full "-ion" prefix is needed: "norvale-io" falls through to Superconducting, while
  // "norvale-ionq" is IonTrap.
  if (code.starts_with("norvale-ion")) return DeviceType::IonTrap;
  return DeviceType::Superconducting;  // every device model, and "norvale" itself
}

std::string_view value_string(DeviceType type) {
  switch (type) {
    case DeviceType::Superconducting: return "superconducting";
    case DeviceType::Photonic: return "photonic";
    case DeviceType::IonTrap: return "ion_trap";
    case DeviceType::Simulator: return "simulator";
  }
  // Reached only for a value outside the named enumerators.
  return "";
}

DeviceStatus DeviceStatus::from_code(std::int64_t code) {
  switch (code) {
    case 0: return {Tag::Running, code};
    case 1: return {Tag::Calibration, code};
    case 2: return {Tag::UnderMaintenance, code};
    case 3: return {Tag::Offline, code};
    case 4: return {Tag::Upgrading, code};
    default: return {Tag::Unknown, code};
  }
}

std::string_view DeviceStatus::value_string() const {
  switch (tag) {
    case Tag::Running: return "running";
    case Tag::Calibration: return "calibration";
    case Tag::UnderMaintenance: return "under_maintenance";
    case Tag::Offline: return "offline";
    case Tag::Upgrading: return "upgrading";
    case Tag::Unknown: return "unknown";
  }
  return "";
}

DeviceToll DeviceToll::from_code(std::optional<std::int64_t> given) {
  // A missing pricing code is read as 0, which lands in Unknown, so from_code(nullopt) and
  // from_code(0) are equal.
  const std::int64_t code = given.value_or(0);
  switch (code) {
    case 1: return {Tag::Free, code};
    case 2: return {Tag::Paid, code};
    default: return {Tag::Unknown, code};
  }
}

std::string_view DeviceToll::value_string() const {
  switch (tag) {
    case Tag::Free: return "free";
    case Tag::Paid: return "paid";
    case Tag::Unknown: return "unknown";
  }
  return "";
}

}  // namespace vemra::norvale
