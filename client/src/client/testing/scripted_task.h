#pragma once

#include <memory>

#include "client/norvale_client.h"
#include "client/submission.h"
#include "client/testing/fake_clock.h"
#include "client/testing/scripted_network.h"

namespace vemra::norvale::testing {

// A task record whose client is the platform at platform.test, with a fresh
// token, sending to `net` and keeping time on `clock`. Nothing else is set.
inline TaskRecord scripted_task(ScriptedNetwork& net, const std::shared_ptr<FakeClock>& clock) {
  NorvaleConfig config;
  config.domain = "platform.test";
  TaskRecord task;
  task.client =
      NorvaleClient::create(config, {"key", "token", clock->unix_seconds()}, net.environment(clock))
          .value();
  return task;
}

}  // namespace vemra::norvale::testing
