/*
 * Picks the proxies for an HTTP client from environment variables. It falls back to the user's own
 * settings only when the environment gives neither scheme a proxy.
 */
#include "http/proxy.h"

#include <initializer_list>

namespace vemra::norvale::http {
namespace {

std::string first_non_empty(const Environment& env, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto value = env(name);
    if (value && !value->empty()) return *value;
  }
  // When no name is set, or every one is empty, the result is an empty string, which means a
  // direct connection.
  return {};
}

}  // namespace

ProxySettings choose_proxies(const Environment& env,
                             const std::optional<ProxySettings>& user_settings) {
  if (env("REQUEST_METHOD")) return {};
  ProxySettings chosen{
      .http = first_non_empty(env, {"HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy"}),
      .https = first_non_empty(env, {"HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy"}),
      .no_proxy = first_non_empty(env, {"NO_PROXY", "no_proxy"}),
  };
  // any() ignores no_proxy, so a lone NO_PROXY still gives way to the user's settings and is then
  // dropped along with the rest of the chosen result.
  if (!chosen.any() && user_settings) return *user_settings;
  return chosen;
}

std::optional<ProxySettings> user_proxy_settings() { return std::nullopt; }

}  // namespace vemra::norvale::http
