/*
 * Parses and resolves URLs with libcurl's URL API, and percent-encodes single path segments.
 * parse_url and resolve_url put text on a fresh CURLU handle, which CurlUrl owns for that one
 * call. normalised then lowers the host, writes it back, and reads the whole URL with the default
 * port left out, giving a Url of text, scheme, host and port. get_part copies each string libcurl
 * hands out and frees it at once. percent_encode_path_segment keeps letters, digits and a fixed
 * set of punctuation and escapes every other byte.
 */
#include "http/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace vemra::norvale::http {
namespace {

struct CurlUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Nothing comes back when libcurl cannot give the part, as for a port the URL leaves out;
// otherwise the libcurl string is copied and freed before returning.
std::optional<std::string> get_part(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return std::nullopt;
  std::string copy = text;
  curl_free(text);
  return copy;
}

// Only 'A' to 'Z' change; every other byte, non-ASCII included, passes through as it is, whatever
// the locale.
void lower_ascii(std::string& text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
}

// Reads the normalised parts back from a parsed handle. Every scheme is
// accepted here, so that callers can tell an unparsable URL from one they
// refuse for its scheme.
std::optional<Url> normalised(CURLU* url) {
  // The host is lowered and set back on the handle before the full URL is read, so that `text`
  // carries the lowered host as well as `host`.
  auto host = get_part(url, CURLUPART_HOST);
  if (!host || host->empty()) return std::nullopt;
  lower_ascii(*host);
  if (curl_url_set(url, CURLUPART_HOST, host->c_str(), 0) != CURLUE_OK) return std::nullopt;

  auto text = get_part(url, CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
  auto scheme = get_part(url, CURLUPART_SCHEME);
  if (!text || !scheme) return std::nullopt;
  auto port = get_part(url, CURLUPART_PORT, CURLU_NO_DEFAULT_PORT);
  return Url{std::move(*text), std::move(*scheme), std::move(*host), port.value_or("")};
}

bool is_segment_byte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  constexpr std::string_view kKept = "-._~!$&'()*+,;=:@";
  return kKept.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// For byte 0xC3: 0xC3 >> 4 is 12, giving 'C', and 0xC3 & 0x0F is 3, giving '3', so "%C3" is
// appended.
void append_percent_escape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

std::string percent_encode_path_segment(std::string_view text) {
  std::string out;
  // Only a lower bound: each escaped byte takes three characters.
  out.reserve(text.size());
  for (const char byte : text) {
    const auto c = static_cast<unsigned char>(byte);
    if (is_segment_byte(c))
      out += byte;
    else
      append_percent_escape(out, c);
  }
  return out;
}

std::optional<Url> parse_url(std::string_view text) {
  CurlUrl url(curl_url());
  if (!url) return std::nullopt;
  // The URL API reads C strings: a NUL byte would silently cut the text short.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  // The copy gives curl_url_set the NUL-terminated string it reads.
  const std::string owned(text);
  if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  return normalised(url.get());
}

std::optional<Url> resolve_url(const Url& base, std::string_view reference) {
  CurlUrl url(curl_url());
  if (!url) return std::nullopt;
  // A Url holds only strings, so the base is parsed again from its text to get a handle to resolve
  // against.
  if (curl_url_set(url.get(), CURLUPART_URL, base.text.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
      CURLUE_OK)
    return std::nullopt;
  if (reference.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string owned(reference);
  if (curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  return normalised(url.get());
}

}  // namespace vemra::norvale::http
