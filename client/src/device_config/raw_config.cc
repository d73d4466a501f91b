#include "device_config/raw_config.h"

#include <utility>

namespace vemra::norvale {

NameValues ParamArray::to_map() const {
  NameValues map;
  map.reserve(pair_count());
  for (std::size_t i = 0; i < pair_count(); ++i) map.insert_or_assign(qubit_used[i], param_list[i]);
  return map;
}

NameValues ParamArray::into_map() && {
  NameValues map;
  map.reserve(pair_count());
  for (std::size_t i = 0; i < pair_count(); ++i)
    map.insert_or_assign(std::move(qubit_used[i]), param_list[i]);
  return map;
}

Result<RawConfig, JsonError> RawConfig::from_json(const json::Value& value) {
  return json::from_value<RawConfig>(value);
}

}  // namespace vemra::norvale
