/*
 * Splits a comma-separated name list into views, each trimmed of Unicode white space at both ends
 * by decoding UTF-8 one character at a time from either end.
 */
#include "device_config/name_list.h"

#include <optional>

#include "util/utf8.h"

namespace vemra::norvale {
namespace {

// Zero-width space U+200B and the byte order mark U+FEFF are not in this set.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (!text.empty()) {
    const std::optional<Utf8Char> first = decode_utf8(text, 0);
    // A byte that does not decode stops trimming instead of being skipped, so it and any white
    // space beyond it are kept.
    if (!first || !is_white_space(first->code)) break;
    text.remove_prefix(first->length);
  }
  while (!text.empty()) {
    const std::optional<Utf8Char> last = decode_utf8_ending_at(text, text.size() - 1);
    if (!last || !is_white_space(last->code)) break;
    text.remove_suffix(last->length);
  }
  return text;
}

std::vector<std::string_view> split_name_list(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t comma = text.find(',');
    // With no comma left, substr takes the rest, so a last piece is always pushed: "Q1," gives
    // "Q1" and "".
    pieces.push_back(trim_white_space(text.substr(0, comma)));
    if (comma == std::string_view::npos) return pieces;
    text.remove_prefix(comma + 1);
  }
}

}  // namespace vemra::norvale
