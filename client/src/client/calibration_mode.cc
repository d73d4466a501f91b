/*
 * Maps calibration modes to and from their value strings and decides, from the device kind a
 * name's code gives, whether readout mitigation applies.
 */
#include "client/calibration_mode.h"

#include <string>

#include "client/device_kinds.h"

namespace vemra::norvale {

std::string_view value_string(CalibrationMode mode) {
  switch (mode) {
    case CalibrationMode::Auto: return "auto";
    case CalibrationMode::Enabled: return "enabled";
    case CalibrationMode::Disabled: return "disabled";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

std::optional<CalibrationMode> calibration_mode_from_value_string(std::string_view text) {
  for (CalibrationMode mode :
       {CalibrationMode::Auto, CalibrationMode::Enabled, CalibrationMode::Disabled})
    if (text == value_string(mode)) return mode;
  return std::nullopt;
}

Result<bool, ClientError> resolve_calibration_mode(CalibrationMode mode,
                                                   std::string_view device_name) {
  const std::optional<DeviceType> type = device_type_from_code(device_name);
  // The name is checked first, so an unknown name is refused whatever the mode, even Disabled.
  if (!type) return err(ClientError::device_not_found(std::string(device_name)));
  const bool superconducting = *type == DeviceType::Superconducting;
  switch (mode) {
    case CalibrationMode::Auto:
      // Auto never fails for a known device; it just follows the kind.
      return superconducting;
    case CalibrationMode::Enabled:
      if (!superconducting)
        return err(ClientError::invalid_input(
            "readout calibration is only supported for superconducting devices: " +
            std::string(device_name)));
      return true;
    case CalibrationMode::Disabled:
      return false;
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

}  // namespace vemra::norvale
