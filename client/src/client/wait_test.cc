/*
 * Drives wait_for_results with a ScriptedNetwork and a FakeClock, then reads the request log and
 * recorded pauses to count queries and sleeps. It also checks the Duration helpers.
 */
#include "client/wait.h"

#include <gtest/gtest.h>

#include "client/norvale_client.h"
#include "client/testing/scripted_network.h"
#include "client/testing/scripted_task.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

const std::string kFinished = R"({"experimentTaskId":"a","resultStatus":[[0],[1]]})";
// All entries share the id "a", so only their number, not the ids, decides whether a reply
// completes the wait.
std::string reply_with(int finished) {
  std::string entries;
  for (int i = 0; i < finished; ++i) entries += (i ? "," : "") + kFinished;
  return R"({"code":0,"data":{"experimentResultModelList":[)" + entries + "]}}";
}

class WaitTest : public ::testing::Test {
 protected:
  TaskRecord task(std::size_t ids) {
    TaskRecord t = testing::scripted_task(net, clock);
    for (std::size_t i = 0; i < ids; ++i) t.task_ids.push_back("id" + std::to_string(i));
    t.shots = 10;
    return t;
  }
  std::vector<Duration> pauses() const { return clock->pauses(); }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  ScriptedNetwork net;
};

TEST_F(WaitTest, ReturnsTheFirstReplyThatHoldsAsManyResultsAsIds) {
  net.reply(200, reply_with(1));
  net.reply(200, reply_with(3));  // more than asked for does not complete either
  net.reply(200, reply_with(2));
  // Trace: 1 of 2 results, sleep 5 s; 3 results, sleep 5 s; 2 results, done. That makes three
  // queries and two pauses.
  auto results = wait_for_results(task(2), Duration::from_secs(120), Duration::from_secs(5));
  ASSERT_TRUE(results.ok());
  EXPECT_EQ(results->size(), 2u);
  EXPECT_EQ(net.sent().size(), 3u);
  EXPECT_EQ(pauses(), (std::vector<Duration>{Duration::from_secs(5), Duration::from_secs(5)}));
}

TEST_F(WaitTest, ATimeoutOfZeroMakesOneQueryAndNoPause) {
  net.reply(200, reply_with(0));
  // With a zero timeout the first check finds elapsed 0 >= 0, so the wait fails without sleeping.
  auto results = wait_for_results(task(1), {}, Duration::from_secs(5));
  ASSERT_FALSE(results.ok());
  EXPECT_EQ(results.error().fmt(), "Operation timed out after 0ns");
  EXPECT_EQ(net.sent().size(), 1u);
  EXPECT_TRUE(pauses().empty());
}

TEST_F(WaitTest, SleepsNoLongerThanTheTimeLeft) {
  for (int i = 0; i < 3; ++i) net.reply(200, reply_with(0));
  // Elapsed 0 gives a sleep of min(5, 7) = 5 s; elapsed 5 gives min(5, 2) = 2 s; elapsed 7 >= 7
  // ends it after the third query.
  auto results = wait_for_results(task(1), Duration::from_secs(7), Duration::from_secs(5));
  ASSERT_FALSE(results.ok());
  EXPECT_EQ(results.error().fmt(), "Operation timed out after 7s");
  EXPECT_EQ(pauses(), (std::vector<Duration>{Duration::from_secs(5), Duration::from_secs(2)}));
  EXPECT_EQ(net.sent().size(), 3u);  // one more query once the time is up
}

TEST_F(WaitTest, NoIdsCompletesOnAReplyWithoutResults) {
  net.reply(200, reply_with(1));
  net.reply(200, reply_with(0));
  // A one-result reply does not match zero ids, so a pause follows, recorded as zero length
  // because the interval is zero.
  auto results = wait_for_results(task(0), Duration::from_secs(60), {});
  ASSERT_TRUE(results.ok());
  EXPECT_TRUE(results->empty());
  EXPECT_EQ(pauses(), std::vector<Duration>{Duration{}});
}

TEST_F(WaitTest, AQueryErrorEndsTheWaitAtOnce) {
  net.reply(200, reply_with(0));
  net.reply(200, reply_with(0));
  net.reply(200, R"({"code":4,"message":"gone"})");
  auto results = wait_for_results(task(1), Duration::from_secs(3600), Duration::from_secs(1));
  ASSERT_FALSE(results.ok());
  EXPECT_EQ(results.error().fmt(), "API error (code=4): gone");
}

TEST_F(WaitTest, HugeDurationsNeitherOverflowNorWrap) {
  net.reply(200, reply_with(0));
  net.reply(200, reply_with(1));
  // The largest Duration. After the first query elapsed is zero, so the time left equals forever
  // and the pause is exactly forever. The second reply then completes before elapsed is compared
  // again.
  const Duration forever{18446744073709551615ull, 999'999'999};
  auto results = wait_for_results(task(1), forever, forever);
  ASSERT_TRUE(results.ok());
  ASSERT_EQ(pauses().size(), 1u);
  EXPECT_EQ(pauses()[0], forever);  // the poll interval, not more than the time left
}

// Among these cases, 1.5e-9 s becomes 2 ns and 0.9999999999 s carries to 1 s. The largest double
// below 2^64 converts exactly, while 2^64, negatives, NaN and infinity give nullopt. Negative zero
// gives zero.
TEST(DurationFromSeconds, ConvertsFiniteNonNegativeSeconds) {
  const std::pair<double, std::optional<Duration>> cases[] = {
      {0.0, Duration{}},
      {-0.0, Duration{}},
      {0.25, Duration{0, 250'000'000}},
      {120.0, Duration{120, 0}},
      {1.5e-9, Duration{0, 2}},
      {0.9999999999, Duration{1, 0}},
      {18446744073709549568.0, Duration{18446744073709549568ull, 0}},
      {18446744073709551616.0, std::nullopt},
      {-1e-9, std::nullopt},
      {std::nan(""), std::nullopt},
      {INFINITY, std::nullopt},
  };
  for (const auto& [seconds, duration] : cases) EXPECT_EQ(duration_from_seconds(seconds), duration) << seconds;
}

TEST(SaturatingSub, NeverGoesBelowZero) {
  // A borrow: 5 s 100 ns minus 2 s 200 ns is 2 s 999'999'900 ns. Smaller minus larger clamps to
  // zero.
  EXPECT_EQ(saturating_sub({5, 100}, {2, 200}), (Duration{2, 999'999'900}));
  EXPECT_EQ(saturating_sub({2, 0}, {5, 0}), Duration{});
  EXPECT_EQ(saturating_sub({5, 5}, {5, 5}), Duration{});
}

}  // namespace
}  // namespace vemra::norvale
