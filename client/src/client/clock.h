#pragma once

#include <cstdint>
#include <memory>

#include "util/duration.h"
#include "util/utc_time.h"

namespace vemra::norvale {

// Time as the client sees it, behind an interface so that tests can run the
// token-age and retry logic on a fake clock with a recording sleeper.
class Clock {
 public:
  virtual ~Clock() = default;
  // Wall clock: whole seconds since 1970-01-01 UTC, rounded down; 0 for a
  // clock that stands before 1970.
  virtual std::int64_t unix_seconds() = 0;
  // Wall clock at its finest resolution.
  virtual UtcDateTime utc_now() = 0;
  // A clock that never goes back, from an arbitrary origin; for waits.
  virtual Duration monotonic() = 0;
  // Blocks the calling thread.
  virtual void sleep(Duration pause) = 0;
};

// The machine's clocks and a real sleep.
std::shared_ptr<Clock> system_clock();

}  // namespace vemra::norvale
