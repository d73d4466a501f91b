/*
 * Checks choose_proxies against fixed environments. A table of cases compares the settings chosen
 * when there are no user settings, a second test covers when the user's settings win, and a third
 * checks that for_scheme picks the proxy by scheme.
 */
#include "http/proxy.h"

#include <gtest/gtest.h>

#include <map>

namespace vemra::norvale::http {
namespace {

// Moves a copy of the map into the lambda, so the lookup outlives the caller's argument. A name
// that is not in the map reads as unset, while a name mapped to an empty string reads as set.
Environment from(std::map<std::string, std::string> variables) {
  return [variables = std::move(variables)](const char* name) -> std::optional<std::string> {
    auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
}

TEST(Proxies, ChosenFromTheEnvironment) {
  const struct {
    const char* what;
    std::map<std::string, std::string> env;
    ProxySettings chosen;
  } cases[] = {
      {"nothing set", {}, {}},
      {"upper case before lower case",
       {{"HTTPS_PROXY", "http://S"}, {"https_proxy", "http://s"},
        {"HTTP_PROXY", "http://H"}, {"http_proxy", "http://h"}},
       {.http = "http://H", .https = "http://S"}},
      {"lower case alone", {{"https_proxy", "http://s"}}, {.https = "http://s"}},
      {"the scheme's own before ALL_PROXY",
       {{"ALL_PROXY", "socks5://a"}, {"https_proxy", "http://s"}},
       {.http = "socks5://a", .https = "http://s"}},
      {"ALL_PROXY before all_proxy",
       {{"ALL_PROXY", "http://A"}, {"all_proxy", "http://a"}},
       {.http = "http://A", .https = "http://A"}},
      {"empty values are skipped",
       {{"HTTPS_PROXY", ""}, {"https_proxy", "http://s"}, {"HTTP_PROXY", ""}, {"all_proxy", "http://a"}},
       {.http = "http://a", .https = "http://s"}},
      {"NO_PROXY before no_proxy",
       {{"HTTP_PROXY", "http://p"}, {"NO_PROXY", "a.example"}, {"no_proxy", "b.example"}},
       {.http = "http://p", .no_proxy = "a.example"}},
      {"empty NO_PROXY gives way", {{"NO_PROXY", ""}, {"no_proxy", "b.example"}},
       {.no_proxy = "b.example"}},
      {"CGI: no proxy at all",
       {{"REQUEST_METHOD", "GET"}, {"HTTP_PROXY", "http://p"}, {"ALL_PROXY", "http://a"}},
       {}},
      {"CGI even when empty", {{"REQUEST_METHOD", ""}, {"HTTPS_PROXY", "http://p"}}, {}},
  };
  // No case passes user settings, so an environment that names no proxy must give empty settings.
  // Each case's label is streamed into its failure message.
  for (const auto& c : cases)
    EXPECT_EQ(choose_proxies(from(c.env), std::nullopt), c.chosen) << c.what;
}

TEST(Proxies, UserSettingsServeWhenTheEnvironmentNamesNone) {
  const ProxySettings user{.http = "http://u", .https = "http://u", .no_proxy = "local"};
  EXPECT_EQ(choose_proxies(from({}), user), user);
  // HTTP_PROXY alone makes any() true, so the user's settings are dropped whole rather than
  // merged: their https and no_proxy are lost too.
  EXPECT_EQ(choose_proxies(from({{"HTTP_PROXY", "http://e"}}), user),
            (ProxySettings{.http = "http://e"}));
  // REQUEST_METHOD causes a return before the user's settings are looked at, so under CGI they are
  // ignored as well.
  EXPECT_EQ(choose_proxies(from({{"REQUEST_METHOD", "POST"}}), user), ProxySettings{});
  EXPECT_EQ(user_proxy_settings(), std::nullopt);
}

TEST(Proxies, ForScheme) {
  const ProxySettings proxies{.http = "http://h", .https = "http://s"};
  EXPECT_EQ(proxies.for_scheme("https"), "http://s");
  EXPECT_EQ(proxies.for_scheme("http"), "http://h");
}

}  // namespace
}  // namespace vemra::norvale::http
