/*
 * Implements Clock with the standard library's wall and steady clocks and a real thread sleep,
 * handed out as one process-wide shared instance.
 */
#include "client/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vemra::norvale {
namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t unix_seconds() override {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    const auto secs = std::chrono::floor<std::chrono::seconds>(since_epoch).count();
    // Flooring before 1970 gives negative seconds, which clamp to 0.
    return std::max<std::int64_t>(secs, 0);
  }

  UtcDateTime utc_now() override { return vemra::utc_now(); }

  Duration monotonic() override {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // Splits steady-clock nanoseconds into whole seconds and the rest; e.g. 3,500,000,000 ns gives
    // 3 s and 500,000,000 ns.
    return {static_cast<std::uint64_t>(ns / 1'000'000'000),
            static_cast<std::uint32_t>(ns % 1'000'000'000)};
  }

  void sleep(Duration pause) override {
    // In steps that no chrono type can overflow, however long the pause.
    constexpr std::uint64_t kStepSecs = 24 * 60 * 60;
    std::uint64_t secs = pause.secs;
    while (secs > kStepSecs) {
      std::this_thread::sleep_for(std::chrono::seconds(kStepSecs));
      secs -= kStepSecs;
    }
    std::this_thread::sleep_for(std::chrono::seconds(secs) + std::chrono::nanoseconds(pause.nanos));
  }
};

}  // namespace

std::shared_ptr<Clock> system_clock() {
  // A function-local static, so the first call creates it and every call shares that same
  // instance.
  static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace vemra::norvale
