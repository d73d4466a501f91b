#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vemra::norvale::http {

// The proxies one HTTP client uses, chosen once when it is built. An empty
// proxy means a direct connection.
struct ProxySettings {
  std::string http{};      // for http URLs
  std::string https{};     // for https URLs
  std::string no_proxy{};  // hosts reached directly, comma-separated

  const std::string& for_scheme(std::string_view scheme) const {
    return scheme == "https" ? https : http;
  }
  bool any() const { return !http.empty() || !https.empty(); }
  friend bool operator==(const ProxySettings&, const ProxySettings&) = default;
};

// Looks an environment variable up: nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;

// Proxies from the environment: for each scheme the first non-empty one of
// its own variable, then ALL_PROXY, each in upper case before lower case;
// NO_PROXY likewise. The user's settings serve when the environment names no
// proxy. Under CGI (REQUEST_METHOD set, even to nothing) the request's own
// headers could have set HTTP_PROXY, so no proxy is used at all.
ProxySettings choose_proxies(const Environment& env,
                             const std::optional<ProxySettings>& user_settings);

// The user's own proxy settings outside the environment. This platform keeps
// none.
std::optional<ProxySettings> user_proxy_settings();

}  // namespace vemra::norvale::http
