#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vemra::norvale::http {

// An absolute URL in the form used for requests and shown in messages: scheme
// and host in lower case, the scheme's default port left out, "/" for an
// empty path.
struct Url {
  std::string text;
  std::string scheme;
  std::string host;
  std::string port;  // empty for the scheme's default port

  // Scheme, host and port together: a redirect that changes them leaves the
  // original server.
  bool same_origin(const Url& other) const {
    return scheme == other.scheme && host == other.host && port == other.port;
  }
  bool is_http() const { return scheme == "http" || scheme == "https"; }
};

// Parses an absolute URL of any scheme; nothing when it does not parse.
std::optional<Url> parse_url(std::string_view text);

// Resolves a Location value, absolute or relative, against the URL it came
// from; nothing when the result does not parse.
std::optional<Url> resolve_url(const Url& base, std::string_view reference);

// `byte` as "%" and two upper-case hex digits.
void append_percent_escape(std::string& out, unsigned char byte);

// `text` as one segment of a URL path: every byte but the letters, digits,
// "-._~", "!$&'()*+,;=", ":" and "@" percent-encoded (upper-case hex), so
// that blanks, control and non-ASCII bytes never reach the request line raw
// and "/", "?", "#" and "%" cannot change which path is requested.
std::string percent_encode_path_segment(std::string_view text);

}  // namespace vemra::norvale::http
