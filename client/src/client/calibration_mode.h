#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "client/client_error.h"
#include "util/result.h"

namespace vemra::norvale {

// Whether a task's results are corrected for readout errors when waited for.
enum class CalibrationMode : std::uint8_t {
  Auto = 0,      // when the device is superconducting (the default)
  Enabled = 1,   // required: superconducting devices only
  Disabled = 2,  // never
};

std::string_view value_string(CalibrationMode mode);

// The mode whose value string is exactly `text` ("auto", "enabled", "disabled").
std::optional<CalibrationMode> calibration_mode_from_value_string(std::string_view text);

// Whether mitigation applies to results of the named device, or why the
// combination is refused. Pure: no request, no state.
Result<bool, ClientError> resolve_calibration_mode(CalibrationMode mode,
                                                   std::string_view device_name);

}  // namespace vemra::norvale
