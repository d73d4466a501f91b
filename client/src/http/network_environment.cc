/*
 * Gathers the proxy settings and trusted certificate locations from the process environment, and
 * lets a thread put a snapshot in place of that read. Each scope saves the thread's previous
 * innermost pointer, so the saved pointers form a stack per thread. Only the snapshot's address is
 * kept, so the snapshot must outlive its scope.
 */
#include "http/network_environment.h"

#include <cstdlib>

namespace vemra::norvale::http {
namespace {

// Points to the newest live scope's snapshot on this thread, or is null when none is live.
thread_local const NetworkEnvironment* innermost_scope = nullptr;

TrustLocations choose_trust(const Environment& env) {
  return {.cert_file = env("SSL_CERT_FILE").value_or(""),
          .cert_dir = env("SSL_CERT_DIR").value_or("")};
}

}  // namespace

NetworkEnvironment read_network_environment() {
  // The one place where the HTTP layer reads the process environment.
  const Environment process_env = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
  return {.proxies = choose_proxies(process_env, user_proxy_settings()),
          .trust = choose_trust(process_env)};
}

NetworkEnvironmentScope::NetworkEnvironmentScope(const NetworkEnvironment& snapshot)
    : outer_(innermost_scope) {
  innermost_scope = &snapshot;
}

// This restores the pointer saved at construction, so scopes on a thread must end in the reverse
// order of their creation.
NetworkEnvironmentScope::~NetworkEnvironmentScope() { innermost_scope = outer_; }

// The value returned is a copy, so the caller keeps it even after the scope ends.
NetworkEnvironment current_network_environment() {
  if (innermost_scope != nullptr) return *innermost_scope;
  return read_network_environment();
}

}  // namespace vemra::norvale::http
