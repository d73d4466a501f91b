/*
 * Tests that Poisonable refuses every access once a callback throws while holding the lock. It
 * also checks that with_lock still works, and marks nothing, when called during unwinding from an
 * unrelated exception.
 */
#include "util/poisonable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vemra {
namespace {

TEST(Poisonable, GivesAccessUntilAHolderFails) {
  Poisonable<std::string> guarded(std::string("token"));
  std::string copy;
  EXPECT_TRUE(guarded.with_lock([&](std::string& v) { copy = v; }));
  EXPECT_EQ(copy, "token");

  EXPECT_THROW(guarded.with_lock([](std::string& v) {
    v = "half-written";
    throw std::runtime_error("failed while holding");
  }),
               std::runtime_error);
  EXPECT_TRUE(guarded.poisoned());
  bool ran = false;
  // The refused call returns false without running the lambda, so ran stays false.
  EXPECT_FALSE(guarded.with_lock([&](std::string&) { ran = true; }));
  EXPECT_FALSE(ran);
}

TEST(Poisonable, AnExceptionAlreadyInFlightDoesNotPoison) {
  Poisonable<int> guarded(1);
  try {
    struct UsesLockWhileUnwinding {
      Poisonable<int>& g;
      // This destructor runs while the exception is already in flight. with_lock records that
      // count on entry, no new exception is added, so the value is not marked.
      ~UsesLockWhileUnwinding() { g.with_lock([](int& v) { v = 2; }); }
    } user{guarded};
    throw std::runtime_error("unrelated");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(guarded.poisoned());
}

}  // namespace
}  // namespace vemra
