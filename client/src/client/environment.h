#pragma once

#include <memory>

#include "client/clock.h"
#include "http/transport.h"

namespace vemra::norvale {

// The outside world as the platform client uses it: time and HTTP. Tests
// hand in a fake clock and scripted transports.
struct ClientEnvironment {
  std::shared_ptr<Clock> clock;
  http::TransportFactory transports;

  static ClientEnvironment system() { return {system_clock(), http::http_transports()}; }
};

}  // namespace vemra::norvale
