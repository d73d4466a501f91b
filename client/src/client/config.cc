/*
 * Fills the default configuration and works out the per-user credentials file from environment
 * variables.
 */
#include "client/config.h"

#include <cstdlib>

namespace vemra::norvale {

NorvaleConfig NorvaleConfig::defaults() {
  NorvaleConfig config;
  config.domain = std::string(kProductionDomain);
  config.credentials_path = default_credentials_path();
  return config;
}

std::filesystem::path user_config_dir() {
  // A relative or empty XDG_CONFIG_HOME is ignored, falling through to HOME.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
    return xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return std::filesystem::path(home) / ".config";
  return {};
}

std::filesystem::path default_credentials_path() {
  std::filesystem::path base = user_config_dir();
  // With no folder known, the path is relative to the working directory.
  if (base.empty()) base = ".";
  return base / "vemra" / "norvale" / "credentials.json";
}

}  // namespace vemra::norvale
