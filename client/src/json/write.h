#pragma once

#include <string>
#include <string_view>

#include "json/source.h"

namespace vemra::norvale::json {

// The one JSON writer of the tree. Strings keep their bytes apart from the
// escapes JSON needs, and numbers are written in one form, so that every
// text made from JSON values reads the same wherever it is made.

// Appends `text` as a JSON string: in quotes, with the quote, the backslash
// and the control characters below 0x20 escaped ("\n", "\u001f"); every other
// byte, DEL and non-ASCII text included, stays as it is. Checks nothing, so
// the caller answers for the text being UTF-8.
void append_string(std::string& out, std::string_view text);

// A JSON number as the writer writes it: an integer in decimal digits, a
// floating-point number in the shortest form that reads back exactly ("1.5",
// "2.0", "1e+23"). Requires a number, and a finite one.
std::string number_text(const Value& number);
// The same for a number as the reader met it.
std::string number_text(const Token& number);

// The compact text of `value`: no whitespace between tokens, object members
// in ascending byte order of their keys, strings by append_string, numbers by
// number_text. Fails when a string or key is not valid UTF-8, or a number is
// not finite, since no JSON text can carry either unchanged.
Result<std::string, JsonError> write_compact(const Value& value);

}  // namespace vemra::norvale::json
