/*
 * Validates header names and values before sending and finds fields by name without regard to
 * ASCII case, scanning a Headers list in order so the earliest match wins.
 */
#include "http/headers.h"

#include <algorithm>

namespace vemra::norvale::http {
namespace {

bool is_token_char(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  // The token punctuation; a byte from 0x80 up, cast back to char, is not in this list, so names
  // with non-ASCII bytes are refused.
  return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

unsigned char ascii_lower(unsigned char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

bool is_header_name(std::string_view name) {
  return !name.empty() &&
         std::all_of(name.begin(), name.end(), [](char c) { return is_token_char(c); });
}

bool is_sendable_header_value(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    // The tab and every byte from 0x80 up pass; any other control byte or DEL refuses the whole
    // value.
    return (c < 0x20 && c != '\t') || c == 0x7F;
  });
}

bool header_name_equals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

std::optional<std::string> first_header(const Headers& headers, std::string_view name) {
  for (const auto& [field, value] : headers)
    if (header_name_equals(field, name)) return value;
  return std::nullopt;
}

}  // namespace vemra::norvale::http
