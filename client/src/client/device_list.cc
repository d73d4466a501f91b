/*
 * Turns the platform's device list into backend records. list_backends fetches the list through
 * the client's retry policy, then hands each entry to backend_from_raw_device, which drops entries
 * whose code names no platform device.
 */
#include "client/device_list.h"

#include "client/norvale_client.h"

namespace vemra::norvale {

std::optional<BackendRecord> backend_from_raw_device(RawDevice device,
                                                     std::shared_ptr<NorvaleClient> client) {
  const std::optional<DeviceType> type = device_type_from_code(device.code);
  if (!type) return std::nullopt;
  // Without a name, the device code doubles as the display name.
  std::string display_name = device.name ? std::move(*device.name) : device.code;
  // Each record gets its own empty configuration cache, filled only by a later download.
  return BackendRecord{DeviceToll::from_code(device.is_toll), DeviceStatus::from_code(device.status),
                       std::move(device.code), std::move(display_name), std::move(client),
                       std::make_unique<CachedConfig>(), *type};
}

Result<std::vector<BackendRecord>, ClientError> NorvaleClient::list_backends() {
  const std::string url = config_.base_url() + "/ruvo-quantum/sdk/quantumComputer/list";
  VEMRA_TRY(auto reply, send_with_retry<std::vector<RawDevice>>("GET", url, std::nullopt));
  VEMRA_TRY(std::vector<RawDevice> devices, std::move(reply).into_data());

  std::vector<BackendRecord> backends;
  // shared_from_this needs the client to be owned by a shared_ptr, which create ensures.
  for (RawDevice& device : devices)
    if (auto backend = backend_from_raw_device(std::move(device), shared_from_this()))
      backends.push_back(std::move(*backend));
  return backends;
}

}  // namespace vemra::norvale
