/*
 * Checks how the default credentials path follows XDG_CONFIG_HOME and HOME, and what
 * NorvaleConfig::defaults holds, changing environment variables through a helper that puts them
 * back when it goes out of scope.
 */
#include "client/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace vemra::norvale {
namespace {

// Sets or clears environment variables for one test and restores them after.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    // The old value is saved before the change, so the destructor can restore it.
    remember(name);
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) {
      // A variable that was unset is restored by unsetting it, not by setting it to empty.
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  void remember(const char* name) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(DefaultCredentialsPath, FollowsTheUserConfigFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg", "/home/u", "/xdg/vemra/norvale/credentials.json"},
      {"relative/xdg", "/home/u", "/home/u/.config/vemra/norvale/credentials.json"},
      {"", "/home/u", "/home/u/.config/vemra/norvale/credentials.json"},
      {nullptr, "/home/u", "/home/u/.config/vemra/norvale/credentials.json"},
      {nullptr, nullptr, "./vemra/norvale/credentials.json"},
  };
  for (const Case& c : cases) {
    // A fresh ScopedEnv per case, so each case starts from the real environment and leaves it as
    // found.
    ScopedEnv env;
    env.set("XDG_CONFIG_HOME", c.xdg);
    env.set("HOME", c.home);
    EXPECT_EQ(default_credentials_path().string(), c.expected);
  }
}

TEST(NorvaleConfig, DefaultsToTheProductionServiceOverHttps) {
  const NorvaleConfig config = NorvaleConfig::defaults();
  EXPECT_EQ(config.scheme, "https");
  EXPECT_EQ(config.domain, kProductionDomain);
  EXPECT_TRUE(config.save_credentials);
  EXPECT_TRUE(config.auto_refresh);
  EXPECT_EQ(config.base_url(), "https://" + std::string(kProductionDomain));
  // The default path depends on the environment, so it is compared with the same call rather than
  // a fixed text.
  EXPECT_EQ(config.credentials_path, default_credentials_path());
}

}  // namespace
}  // namespace vemra::norvale
