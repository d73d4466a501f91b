#pragma once

#include <string>

#include "json/source.h"

namespace vemra::norvale::json {

// The compact text of `value`: no whitespace between tokens, object members
// in ascending byte order of their keys, strings kept byte for byte apart from
// the escapes JSON needs (quote, backslash and control characters; DEL and
// non-ASCII text stay as they are). Fails when a string or key is not valid
// UTF-8, which no JSON text can carry unchanged.
Result<std::string, JsonError> write_compact(const Value& value);

}  // namespace vemra::norvale::json
