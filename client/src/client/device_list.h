#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/device_kinds.h"
#include "device_config/device_config.h"
#include "json/read.h"
#include "util/poisonable.h"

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

// A backend's device configuration: empty until a download succeeds, then
// kept for the backend's life. Behind a pointer so that the record stays
// movable.
using CachedConfig = Poisonable<std::optional<DeviceConfig>>;

// One platform device, as a backend: what the list said about it, the
// client that listed it and its own configuration cache.
struct BackendRecord {
  DeviceToll toll;
  DeviceStatus status;
  std::string name;  // the device code, used to address the device
  std::string display_name;
  std::shared_ptr<NorvaleClient> client;
  std::unique_ptr<CachedConfig> cached_config;  // never null
  DeviceType device_type;
};

// The backend for a list entry, or nothing when its code names no platform
// device.
std::optional<BackendRecord> backend_from_raw_device(RawDevice device,
                                                     std::shared_ptr<NorvaleClient> client);

}  // namespace vemra::norvale
