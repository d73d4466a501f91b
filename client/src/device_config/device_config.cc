#include "device_config/device_config.h"

#include <utility>

#include "device_config/device_from_config.h"
#include "device_config/readout_calibration_from_config.h"

namespace vemra::norvale {
namespace {

Result<DeviceConfig, DeviceConfigError> from_raw_config(std::string_view device_name,
                                                        RawConfig raw) {
  VEMRA_TRY(Device device, device_from_raw_config(device_name, raw));
  return DeviceConfig{std::move(device), readout_calibration_from_raw_config(std::move(raw))};
}

}  // namespace

Result<DeviceConfig, DeviceConfigError> device_config_from_json(std::string_view device_name,
                                                                const json::Value& config) {
  auto raw = RawConfig::from_json(config);
  if (!raw.ok()) return err(DeviceConfigError{std::move(raw).error()});
  return from_raw_config(device_name, std::move(*raw));
}

Result<DeviceConfig, DeviceConfigError> device_config_from_text(std::string_view device_name,
                                                                std::string_view text) {
  // The records read straight from the text give what the tree would give
  // whenever that read succeeds. What it refuses -- a fault anywhere, or a
  // record key given twice, which the tree settles by keeping the last value
  // -- is read again through the tree, so that the tree's rules decide the
  // outcome and the message: its keys in ascending order, without a place.
  auto raw = json::from_text<RawConfig>(text);
  if (raw.ok()) return from_raw_config(device_name, std::move(*raw));
  auto tree = json::parse(text);
  if (!tree.ok()) return err(DeviceConfigError{std::move(tree).error()});
  return device_config_from_json(device_name, *tree);
}

}  // namespace vemra::norvale
