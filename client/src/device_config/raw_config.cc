#include "device_config/raw_config.h"

#include <algorithm>
#include <utility>

namespace vemra::norvale {

NameValues ParamArray::to_map() const {
  NameValues map;
  const std::size_t pairs = std::min(param_list.size(), qubit_used.size());
  map.reserve(pairs);
  for (std::size_t i = 0; i < pairs; ++i) map.insert_or_assign(qubit_used[i], param_list[i]);
  return map;
}

NameValues ParamArray::into_map() && {
  NameValues map;
  const std::size_t pairs = std::min(param_list.size(), qubit_used.size());
  map.reserve(pairs);
  for (std::size_t i = 0; i < pairs; ++i)
    map.insert_or_assign(std::move(qubit_used[i]), param_list[i]);
  return map;
}

Result<RawConfig, JsonError> RawConfig::from_json(const json::Value& value) {
  return json::from_value<RawConfig>(value);
}

}  // namespace vemra::norvale
