#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vemra::norvale {

// The technology of a device, read off its code.
enum class DeviceType : std::uint8_t {
  Superconducting = 0,
  Photonic = 1,
  IonTrap = 2,
  Simulator = 3,
};

// The kind of a platform device code, or nothing when the code does not name
// a platform device (it must begin with "norvale"; case counts).
std::optional<DeviceType> device_type_from_code(std::string_view code);

std::string_view value_string(DeviceType type);

// A device's operational status: a tag and the platform's code as received.
struct DeviceStatus {
  enum class Tag : std::uint8_t { Running, Calibration, UnderMaintenance, Offline, Upgrading, Unknown };
  Tag tag;
  std::int64_t code;

  static DeviceStatus from_code(std::int64_t code);
  std::string_view value_string() const;

  // Unknown statuses are told apart by the code they kept.
  friend bool operator==(const DeviceStatus& a, const DeviceStatus& b) {
    return a.tag == b.tag && (a.tag != Tag::Unknown || a.code == b.code);
  }
};

// A device's pricing: a tag and the platform's code (0 when none was given).
struct DeviceToll {
  enum class Tag : std::uint8_t { Free, Paid, Unknown };
  Tag tag;
  std::int64_t code;

  static DeviceToll from_code(std::optional<std::int64_t> code);
  std::string_view value_string() const;

  friend bool operator==(const DeviceToll& a, const DeviceToll& b) {
    return a.tag == b.tag && (a.tag != Tag::Unknown || a.code == b.code);
  }
};

}  // namespace vemra::norvale
