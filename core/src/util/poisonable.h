#pragma once

#include <exception>
#include <mutex>
#include <utility>

namespace vemra {

// A value behind a mutex that remembers when a holder failed while holding
// it: an exception leaving a critical section marks the value as damaged for
// good, and every later access is refused.
template <class T>
class Poisonable {
 public:
  Poisonable() = default;
  explicit Poisonable(T value) : value_(std::move(value)) {}

  // Runs fn(value) under the lock and returns true, or returns false without
  // running it when the value is damaged.
  template <class Fn>
  bool with_lock(Fn&& fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (poisoned_) return false;
    const int uncaught = std::uncaught_exceptions();
    struct Mark {
      Poisonable& self;
      int uncaught;
      ~Mark() {
        if (std::uncaught_exceptions() > uncaught) self.poisoned_ = true;
      }
    } mark{*this, uncaught};
    std::forward<Fn>(fn)(value_);
    return true;
  }

  bool poisoned() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return poisoned_;
  }

 private:
  mutable std::mutex mutex_;
  bool poisoned_ = false;
  T value_{};
};

}  // namespace vemra
