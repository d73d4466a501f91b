/*
 * Decodes a parsed JSON tree into RawConfig through the json_record declarations.
 */
#include "device_config/raw_config.h"

namespace vemra::norvale {

Result<RawConfig, JsonError> RawConfig::from_json(const json::Value& value) {
  return json::from_value<RawConfig>(value);
}

}  // namespace vemra::norvale
