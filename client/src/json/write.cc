#include "json/write.h"

#include "util/utf8.h"

namespace vemra::norvale::json {
namespace {

bool all_text_valid(const Value& value) {
  if (value.is_string()) return is_valid_utf8(value.get_ref<const std::string&>());
  if (value.is_array()) {
    for (const Value& item : value) {
      if (!all_text_valid(item)) return false;
    }
  }
  if (value.is_object()) {
    for (auto it = value.cbegin(); it != value.cend(); ++it) {
      if (!is_valid_utf8(it.key()) || !all_text_valid(it.value())) return false;
    }
  }
  return true;
}

}  // namespace

Result<std::string, JsonError> write_compact(const Value& value) {
  if (!all_text_valid(value)) return err(JsonError{"string is not valid UTF-8", std::nullopt});
  // Checked above, so the writer's own handling never comes into play; it is
  // set to replace rather than throw all the same.
  return value.dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace vemra::norvale::json
