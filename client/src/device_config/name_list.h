#pragma once

#include <string_view>
#include <vector>

namespace vemra::norvale {

// The text without the characters of Unicode's White_Space property at
// either end (U+00A0, U+3000 and the like as well as ASCII blanks).
std::string_view trim_white_space(std::string_view text);

// The pieces of a comma-separated list, each trimmed as above; empty pieces,
// a trailing one included, are kept. Views into `text`.
std::vector<std::string_view> split_name_list(std::string_view text);

}  // namespace vemra::norvale
