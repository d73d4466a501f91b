/*
 * Checks UTF-8 byte sequences one code point at a time. utf8_sequence_length is the single rule:
 * it returns the length of a well-formed sequence, or 0. is_valid_utf8 stops at the first 0, while
 * with_replacement_characters turns each such byte into the replacement sequence and carries on.
 */
#include "json/utf8.h"

namespace vemra::norvale::json {

std::size_t utf8_sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length;
  // The range of the second byte narrows where the lead alone would allow an
  // overlong form, a surrogate or a value beyond U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Continuation bytes 0x80 to 0xBF and the leads 0xC0, 0xC1 and 0xF5 to 0xFF start no sequence.
    return 0;
  }
  // A sequence that would run past the end of the text is cut short and refused.
  if (text.size() - at < length) return 0;
  // For example, after lead 0xE0 a second byte 0x80 would be an overlong form, and it falls below
  // low = 0xA0.
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool is_valid_utf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string with_replacement_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0) {
      out += "\xef\xbf\xbd";
      // Only one byte is replaced; for "\xE2\x82" both bytes end up replaced, because the stray
      // 0x82 fails on its own.
      ++at;
    } else {
      out.append(text, at, length);
      at += length;
    }
  }
  return out;
}

}  // namespace vemra::norvale::json
