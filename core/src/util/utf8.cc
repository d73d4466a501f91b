/*
 * Decodes and checks UTF-8 one character at a time. decode_utf8 validates the lead byte, the
 * continuation bytes and the code point, and the other functions either walk forward by each
 * length or step back to a lead byte.
 */
#include "util/utf8.h"

namespace vemra {

namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::optional<Utf8Char> decode_utf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return Utf8Char{lead, 1};
  std::size_t length;
  char32_t code;
  // Leads 0xC0 and 0xC1 fall to the final else, since they could only start overlong two-byte
  // forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if (!is_continuation(byte(i))) return std::nullopt;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // Each continuation byte adds six bits; e.g. E0 80 AF gives 0x2F, below 0x800, so it is
  // overlong.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return std::nullopt;
  return Utf8Char{code, length};
}

std::optional<Utf8Char> decode_utf8_ending_at(std::string_view text, std::size_t end) {
  // A character has at most three continuation bytes after its lead byte.
  std::size_t start = end;
  while (start > 0 && end - start < 3 && is_continuation(static_cast<unsigned char>(text[start])))
    --start;
  const auto found = decode_utf8(text, start);
  // The character must end exactly at end; e.g. in the bytes of 1é€, end 5 steps back to the lead
  // at 3, and 3 + 3 = end + 1.
  if (!found || start + found->length != end + 1) return std::nullopt;
  return found;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = decode_utf8(text, at);
    if (!c) return false;
    at += c->length;
  }
  return true;
}

std::string with_replacement_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const auto c = decode_utf8(text, at)) {
      out.append(text, at, c->length);
      at += c->length;
    } else {
      // Each undecodable byte is replaced alone and the scan resumes at the next byte.
      out += "\xef\xbf\xbd";
      ++at;
    }
  }
  return out;
}

}  // namespace vemra
