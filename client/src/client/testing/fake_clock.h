/*
 * Provides a test clock that holds fixed Unix seconds and a monotonic reading, moving only through
 * advance or sleep. Both route through advance_locked under one mutex, so threads see consistent
 * values. sleep also logs each requested pause, letting tests check how long code waited.
 * set_unix_seconds moves wall time alone.
 */
#pragma once

#include <mutex>
#include <vector>

#include "client/clock.h"

namespace vemra::norvale::testing {

// A clock that moves only when told to or when something sleeps on it, and
// records every pause.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(std::int64_t unix_seconds = 1'700'000'000) : unix_(unix_seconds) {}

  std::int64_t unix_seconds() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return unix_;
  }
  UtcDateTime utc_now() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return UtcDateTime(std::chrono::seconds(unix_)) + std::chrono::nanoseconds(mono_.nanos);
  }
  Duration monotonic() override {
    std::lock_guard<std::mutex> lock(mutex_);
    return mono_;
  }
  void sleep(Duration pause) override {
    std::lock_guard<std::mutex> lock(mutex_);
    pauses_.push_back(pause);
    advance_locked(pause);
  }

  void set_unix_seconds(std::int64_t s) {
    std::lock_guard<std::mutex> lock(mutex_);
    unix_ = s;
  }
  void advance(Duration d) {
    std::lock_guard<std::mutex> lock(mutex_);
    advance_locked(d);
  }
  std::vector<Duration> pauses() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pauses_;
  }

 private:
  void advance_locked(Duration d) {
    // Summing in 64 bits keeps two sub-second parts (each below 1e9) from overflowing, and the
    // carry becomes whole seconds: 0.7 s + 0.6 s gives 1.3e9 ns, so secs gains 1 and nanos becomes
    // 300'000'000. unix_ gains only d.secs, not that carry.
    std::uint64_t nanos = std::uint64_t{mono_.nanos} + d.nanos;
    mono_.secs += d.secs + nanos / Duration::kNanosPerSec;
    mono_.nanos = static_cast<std::uint32_t>(nanos % Duration::kNanosPerSec);
    unix_ += static_cast<std::int64_t>(d.secs);
  }

  mutable std::mutex mutex_;
  std::int64_t unix_;
  Duration mono_{};
  std::vector<Duration> pauses_;
};

}  // namespace vemra::norvale::testing
