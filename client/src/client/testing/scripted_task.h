#pragma once

#include <memory>

#include "client/norvale_client.h"
#include "client/submission.h"
#include "client/testing/fake_clock.h"
#include "client/testing/scripted_network.h"

namespace vemra::norvale::testing {

// A client of the platform at platform.test, with a fresh token, sending to
// `net` and keeping time on `clock`.
inline std::shared_ptr<NorvaleClient> scripted_client(ScriptedNetwork& net,
                                                      const std::shared_ptr<FakeClock>& clock) {
  NorvaleConfig config;
  config.domain = "platform.test";
  return NorvaleClient::create(config, {"key", "token", clock->unix_seconds()},
                               net.environment(clock))
      .value();
}

// A task record whose client is scripted_client's. Nothing else is set.
inline TaskRecord scripted_task(ScriptedNetwork& net, const std::shared_ptr<FakeClock>& clock) {
  TaskRecord task;
  task.client = scripted_client(net, clock);
  return task;
}

}  // namespace vemra::norvale::testing
