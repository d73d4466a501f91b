#include "device_config/device_config.h"

#include <utility>

#include "device_config/device_from_config.h"
#include "device_config/readout_calibration_from_config.h"

namespace vemra::norvale {

Result<DeviceConfig, DeviceConfigError> device_config_from_json(std::string_view device_name,
                                                                const json::Value& config) {
  auto raw = RawConfig::from_json(config);
  if (!raw.ok()) return err(DeviceConfigError{std::move(raw).error()});
  VEMRA_TRY(Device device, device_from_raw_config(device_name, *raw));
  return DeviceConfig{std::move(device), readout_calibration_from_raw_config(std::move(*raw))};
}

}  // namespace vemra::norvale
