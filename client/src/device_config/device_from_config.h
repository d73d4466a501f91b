#pragma once

#include <string_view>

#include "device/topology/device.h"
#include "device_config/device_config_error.h"
#include "device_config/raw_config.h"
#include "json/read.h"
#include "util/result.h"

namespace vemra::norvale {

// The device a configuration document describes, named `device_name` byte
// for byte: its listed qubits (disabled ones included, and marked invalid),
// the topology of its enabled qubits and couplers, the native gates of its
// model and the calibration data. Skips malformed entries silently; fails
// for a document that does not decode (the reader's error), one without an
// overview, a topology or device the core model refuses, and a gate error
// rate outside 0 to 100 percent.
Result<Device, DeviceConfigError> device_from_config(std::string_view device_name,
                                                     const json::Value& config);

// The same for a document already decoded.
Result<Device, DeviceConfigError> device_from_raw_config(std::string_view device_name,
                                                         const RawConfig& config);

}  // namespace vemra::norvale
