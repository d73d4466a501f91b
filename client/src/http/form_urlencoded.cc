/*
 * Encodes names and values byte by byte into the form encoding, and joins each pair with "=" and
 * the pairs with "&".
 */
#include "http/form_urlencoded.h"

#include "http/url.h"

namespace vemra::norvale::http {
namespace {

// The bytes kept as they are; the byte is compared as unsigned, so bytes from 0x80 up never fall
// in a letter or digit range.
bool stays_as_is(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         c == '*' || c == '-' || c == '.' || c == '_';
}

}  // namespace

void append_form_urlencoded(std::string& out, std::string_view text) {
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (stays_as_is(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      append_percent_escape(out, c);
    }
  }
}

std::string form_urlencode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // A separator goes before every pair but the first; since "=" is always appended, {("", "")}
    // gives "=" and an empty list gives "".
    if (!out.empty()) out += '&';
    append_form_urlencoded(out, name);
    out += '=';
    append_form_urlencoded(out, value);
  }
  return out;
}

}  // namespace vemra::norvale::http
