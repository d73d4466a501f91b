#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vemra::norvale {

// The host name of the platform's production web API. A macro as well, so
// that documentation texts can quote it.
#define VEMRA_NORVALE_PRODUCTION_DOMAIN "cloud.norvale.com"
inline constexpr std::string_view kProductionDomain = VEMRA_NORVALE_PRODUCTION_DOMAIN;

// Where requests go and what happens to credentials. A plain value: the
// client keeps its own copy and never changes it.
struct NorvaleConfig {
  std::string scheme = "https";
  std::string domain;
  std::filesystem::path credentials_path;  // kept exactly as given
  bool save_credentials = true;
  bool auto_refresh = true;

  static NorvaleConfig defaults();

  // "{scheme}://{domain}": the prefix of every request URL.
  std::string base_url() const { return scheme + "://" + domain; }
};

// The per-user settings folder: $XDG_CONFIG_HOME when it is an absolute path,
// otherwise $HOME/.config; nothing when neither is known.
std::filesystem::path user_config_dir();

// user_config_dir() (or "." without one) followed by vemra/norvale/credentials.json.
std::filesystem::path default_credentials_path();

}  // namespace vemra::norvale
