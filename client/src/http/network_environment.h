#pragma once

#include <string>

#include "http/proxy.h"

namespace vemra::norvale::http {

// Certificate authorities trusted beside libcurl's own store: OpenSSL's
// SSL_CERT_FILE and SSL_CERT_DIR (a list separated by ':'). Empty stands for
// OpenSSL's built-in default.
struct TrustLocations {
  std::string cert_file{};
  std::string cert_dir{};
  friend bool operator==(const TrustLocations&, const TrustLocations&) = default;
};

// All that an HTTP client takes from the process environment.
struct NetworkEnvironment {
  ProxySettings proxies{};
  TrustLocations trust{};
  friend bool operator==(const NetworkEnvironment&, const NetworkEnvironment&) = default;
};

// Reads the environment now. The C library does not guard a read against a
// concurrent setenv, so only a thread that keeps other threads from changing
// the environment may call this (in the Python module: one holding the
// interpreter lock); work that runs without that guarantee is handed a
// snapshot through NetworkEnvironmentScope instead.
NetworkEnvironment read_network_environment();

// While it lives, HTTP clients built on this thread take `snapshot` rather
// than reading the environment. Scopes nest; the innermost one counts.
class NetworkEnvironmentScope {
 public:
  explicit NetworkEnvironmentScope(const NetworkEnvironment& snapshot);
  ~NetworkEnvironmentScope();
  NetworkEnvironmentScope(const NetworkEnvironmentScope&) = delete;
  NetworkEnvironmentScope& operator=(const NetworkEnvironmentScope&) = delete;

 private:
  const NetworkEnvironment* outer_;
};

// The snapshot of this thread's innermost scope, or else a fresh read.
NetworkEnvironment current_network_environment();

}  // namespace vemra::norvale::http
