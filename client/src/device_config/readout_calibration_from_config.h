#pragma once

#include <optional>

#include "device_config/raw_config.h"
#include "device_config/readout_calibration.h"
#include "json/read.h"

namespace vemra::norvale {

// The readout fidelities of a configuration document, in the order of its
// "|0> readout fidelity" array, each paired by exact name with the
// "|1> readout fidelity" value of the same qubit (the last one given); names
// that array lacks are left out. Never fails: a document that does not
// decode, lacks either array, or has an array whose two lists differ in
// length gives no calibration.
std::optional<ReadoutCalibration> readout_calibration_from_config(const json::Value& config);

// The same for a document already decoded, which it consumes.
std::optional<ReadoutCalibration> readout_calibration_from_raw_config(RawConfig config);

}  // namespace vemra::norvale
