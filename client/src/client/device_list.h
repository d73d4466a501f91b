#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/device_kinds.h"
#include "json/read.h"

namespace vemra::norvale {

class NorvaleClient;

// One entry of the platform's device list.
struct RawDevice {
  std::string code;
  std::optional<std::string> name;
  std::int64_t status = 0;
  std::optional<std::int64_t> is_toll;
};

constexpr auto json_record(json::Of<RawDevice>) {
  return json::record<RawDevice>("RawDevice", json::field<&RawDevice::code>("code"),
                                 json::field<&RawDevice::name>("name"),
                                 json::field<&RawDevice::status>("status"),
                                 json::field<&RawDevice::is_toll>("isToll"));
}

// One platform device, as a backend: what the list said about it and the
// client that listed it.
struct BackendRecord {
  DeviceToll toll;
  DeviceStatus status;
  std::string name;  // the device code, used to address the device
  std::string display_name;
  std::shared_ptr<NorvaleClient> client;
  DeviceType device_type;
};

// The backend for a list entry, or nothing when its code names no platform
// device.
std::optional<BackendRecord> backend_from_raw_device(RawDevice device,
                                                     std::shared_ptr<NorvaleClient> client);

}  // namespace vemra::norvale
