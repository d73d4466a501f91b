#pragma once

#include "device/topology/device.h"
#include "device_config/device_config_error.h"
#include "device_config/raw_config.h"
#include "util/result.h"

namespace vemra::norvale {

// Stores on a device built from `config` what the document says about its
// calibration: the calibration time, the averages, one QubitProperties per
// enabled qubit and a CZ capability per enabled coupler. Percentages become
// fractions. Data for qubits and couplers outside the topology is dropped
// silently; a gate error rate outside 0 to 100 percent fails the whole build,
// for a disabled qubit or coupler too. `config` has its overview section, as
// every device is built from one.
Result<Device, DeviceConfigError> apply_device_properties(Device device, const RawConfig& config);

}  // namespace vemra::norvale
