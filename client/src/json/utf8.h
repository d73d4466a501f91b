#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vemra::norvale::json {

// The length of the well-formed UTF-8 sequence that starts at text[at], or 0
// when none does (a stray continuation byte, an overlong form, an encoded
// surrogate, a value above U+10FFFF or a sequence cut short).
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

bool is_valid_utf8(std::string_view text);

// The text with each byte that starts no well-formed sequence replaced by
// U+FFFD, for showing bytes such as file paths in messages.
std::string with_replacement_characters(std::string_view text);

}  // namespace vemra::norvale::json
