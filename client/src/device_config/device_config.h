#pragma once

#include <optional>
#include <string_view>

#include "device/topology/device.h"
#include "device_config/device_config_error.h"
#include "device_config/readout_calibration.h"
#include "json/read.h"
#include "util/result.h"

namespace vemra::norvale {

// A device as its configuration describes it, with its readout data when the
// document has usable readout data.
struct DeviceConfig {
  Device device;
  std::optional<ReadoutCalibration> readout_calibration;
};

// Both parts from one document, decoded once; fails as device_from_config
// does.
Result<DeviceConfig, DeviceConfigError> device_config_from_json(std::string_view device_name,
                                                                const json::Value& config);

// The same for a document given as JSON text, which must hold exactly one
// value: text that is no such document fails with the JSON reader's error and
// its place; a document that is, exactly as device_config_from_json on its
// tree.
Result<DeviceConfig, DeviceConfigError> device_config_from_text(std::string_view device_name,
                                                                std::string_view text);

}  // namespace vemra::norvale
