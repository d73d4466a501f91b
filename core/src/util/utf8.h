#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vemra {

// One well-formed UTF-8 character: its code point and its length in bytes.
struct Utf8Char {
  char32_t code;
  std::size_t length;

  friend bool operator==(const Utf8Char&, const Utf8Char&) = default;
};

// The character that starts at text[at], or nothing when the bytes there are
// not one well-formed character: a stray continuation byte, a sequence cut
// short, an overlong form, an encoded surrogate or a value above U+10FFFF.
std::optional<Utf8Char> decode_utf8(std::string_view text, std::size_t at);

// The well-formed character whose last byte is text[end], or nothing. Reads
// no byte before the start of the text.
std::optional<Utf8Char> decode_utf8_ending_at(std::string_view text, std::size_t end);

// Whether every byte of the text belongs to a well-formed character.
bool is_valid_utf8(std::string_view text);

// The text with each byte that starts no well-formed character replaced by
// U+FFFD, for showing bytes such as file paths in messages.
std::string with_replacement_characters(std::string_view text);

}  // namespace vemra
