#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vemra::norvale::http {

// Header fields as (name, value) pairs, in the order they were given or received.
using Headers = std::vector<std::pair<std::string, std::string>>;

// True for a valid field name: one or more token characters.
bool is_header_name(std::string_view name);

// True when a value may be sent. Control bytes other than the tab would let a
// value end its line early (and so inject further fields); bytes from 0x80 up
// are passed through as they are.
bool is_sendable_header_value(std::string_view value);

// Field names compare without regard to ASCII case.
bool header_name_equals(std::string_view a, std::string_view b);

// The value of the first field with this name, if any.
std::optional<std::string> first_header(const Headers& headers, std::string_view name);

}  // namespace vemra::norvale::http
