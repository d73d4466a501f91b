/*
 * Checks the execution record's life cycle and its probability arithmetic through the public
 * fields. Helpers build keys and counts maps from text, and fresh gives a pending two-bit record
 * with no probabilities. Tests chain finish and then calc_probabilities, because finish clears any
 * shares computed before it.
 */
#include "device/result/execution_result.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace vemra {
namespace {

using std::chrono::nanoseconds;

// Every text in these tests is binary, so value() is taken without checking.
BitString key(std::string_view text) { return std::move(BitString::parse(text)).value(); }

Counts counts_of(std::initializer_list<std::pair<std::string_view, std::uint64_t>> entries) {
  Counts counts;
  // emplace keeps the first entry for a key, so texts that parse equal, such as "1" and "01",
  // would keep only the first count.
  for (const auto& [text, count] : entries) counts.emplace(key(text), count);
  return counts;
}

ExecutionResult fresh() { return ExecutionResult::create("t", {}, 100, 2, std::nullopt, std::nullopt); }

// A fixed time with a nonzero fraction of a second, so equality against it compares the whole
// value.
const UtcDateTime kNoon{std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} +
                        std::chrono::hours{12} + nanoseconds{123456789}};

TEST(ExecutionResult, CreateMakesAPendingResultWithNothingMeasured) {
  // created_at is read from the clock between these two readings, so it must lie between them.
  const UtcDateTime before = utc_now();
  const ExecutionResult r = ExecutionResult::create("task-1", {Qubit{4}, Qubit{0}, Qubit{7}}, 1000,
                                                    3, std::string("note"), std::nullopt);
  const UtcDateTime after = utc_now();

  EXPECT_EQ(r.task_id, "task-1");
  EXPECT_EQ(r.qubits, (std::vector<Qubit>{Qubit{4}, Qubit{0}, Qubit{7}}));
  EXPECT_EQ(r.shots, 1000u);
  EXPECT_EQ(r.num_bits, 3u);
  EXPECT_EQ(r.annotation, "note");
  EXPECT_EQ(r.status.kind(), ExecutionStatus::Kind::Pending);
  EXPECT_GE(r.created_at, before);
  EXPECT_LE(r.created_at, after);
  EXPECT_FALSE(r.started_at);
  EXPECT_FALSE(r.finished_at);
  EXPECT_TRUE(r.counts.empty());
  EXPECT_FALSE(r.probabilities);

  const ExecutionResult given = ExecutionResult::create("t", {}, 1, 1, std::nullopt, kNoon);
  EXPECT_EQ(given.created_at, kNoon);
  EXPECT_FALSE(given.annotation);
}

TEST(ExecutionResult, StartRunsFromAnyStatusAndRestampsTheStart) {
  ExecutionResult r = fresh();
  // An old failure message and an old start time, so the checks show that start replaces both.
  r.status = ExecutionStatus::failed("lost");
  r.started_at = kNoon;
  const UtcDateTime before = utc_now();
  r.start();
  EXPECT_EQ(r.status, ExecutionStatus::running());
  EXPECT_TRUE(r.status.message().empty());
  ASSERT_TRUE(r.started_at);
  EXPECT_GE(*r.started_at, before);
  EXPECT_FALSE(r.finished_at);
}

TEST(ExecutionResult, FinishTakesTheCountsAndTheGivenTimeOrNow) {
  ExecutionResult r = fresh();
  r.finish(counts_of({{"01", 3}}), kNoon);
  EXPECT_EQ(r.status, ExecutionStatus::completed());
  EXPECT_EQ(r.finished_at, kNoon);
  EXPECT_FALSE(r.started_at);  // finishing needs no start
  EXPECT_EQ(r.counts, counts_of({{"01", 3}}));

  // A second finish replaces both the counts and the time.
  const UtcDateTime before = utc_now();
  // No time is passed, so finished_at comes from the clock and must not be earlier than `before`.
  r.finish(counts_of({{"10", 5}, {"11", 1}}));
  EXPECT_EQ(r.counts, counts_of({{"10", 5}, {"11", 1}}));
  ASSERT_TRUE(r.finished_at);
  EXPECT_GE(*r.finished_at, before);
}

TEST(ExecutionResult, FinishClearsAFailureAndTheProbabilities) {
  ExecutionResult r = fresh();
  // Shares computed from the first counts must be gone after the next finish brings new counts.
  r.finish(counts_of({{"00", 1}})).calc_probabilities();
  ASSERT_TRUE(r.probabilities);
  r.status = ExecutionStatus::failed("lost");
  r.finish(counts_of({{"11", 1}}));
  EXPECT_EQ(r.status, ExecutionStatus::completed());
  EXPECT_FALSE(r.probabilities);
}

struct ProbabilityCase {
  const char* name;
  Counts counts;
  Probabilities expected;
};

TEST(ExecutionResult, ProbabilitiesMultiplyEachCountByTheReciprocalOfTheTotal) {
  const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
  // Each count is multiplied by 1/total: 7 × 0.1 gives 0.7000000000000001 and 49 × (1/49) falls
  // short of 1. Two halves of 2^64 would sum to 0 in 64 bits, so the expected 0.5 shares show the
  // sum is kept wider.
  const ProbabilityCase cases[] = {
      {"quarters", counts_of({{"01", 1}, {"10", 3}}), {{key("01"), 0.25}, {key("10"), 0.75}}},
      {"reciprocal, not division", counts_of({{"1", 49}}), {{key("1"), 0.9999999999999999}}},
      {"three tenths", counts_of({{"0", 7}, {"1", 3}}),
       {{key("0"), 0.7000000000000001}, {key("1"), 0.30000000000000004}}},
      {"a zero count stays", counts_of({{"0", 0}, {"1", 4}}), {{key("0"), 0.0}, {key("1"), 1.0}}},
      // These totals leave the 64-bit range; a wrapped sum would be 0 or tiny.
      {"halves of 2^64", counts_of({{"0", std::uint64_t{1} << 63}, {"1", std::uint64_t{1} << 63}}),
       {{key("0"), 0.5}, {key("1"), 0.5}}},
      {"top and one", counts_of({{"0", top}, {"1", 1}}),
       {{key("0"), 1.0}, {key("1"), 1.0 / 18446744073709551616.0}}},
  };
  for (const auto& c : cases) {
    ExecutionResult r = fresh();
    r.finish(c.counts).calc_probabilities();
    ASSERT_TRUE(r.probabilities) << c.name;
    EXPECT_EQ(*r.probabilities, c.expected) << c.name;
    // Computing probabilities leaves the counts as they were.
    EXPECT_EQ(r.counts, c.counts) << c.name;
  }
}

TEST(ExecutionResult, NoTotalMeansNoProbabilitiesNotAnEmptyMap) {
  const Counts cases[] = {{}, counts_of({{"0", 0}, {"1", 0}})};
  for (const auto& counts : cases) {
    ExecutionResult r = fresh();
    r.finish(counts_of({{"1", 2}})).calc_probabilities();
    ASSERT_TRUE(r.probabilities);
    // Writing the counts directly skips finish, so the earlier shares are still present until
    // calc_probabilities runs.
    r.counts = counts;  // an earlier map goes when the total drops to 0
    r.calc_probabilities();
    EXPECT_FALSE(r.probabilities) << counts.size();
  }
}

TEST(ExecutionResult, ProbabilitiesFollowTheLatestCounts) {
  ExecutionResult r = fresh();
  r.finish(counts_of({{"00", 1}, {"01", 1}})).calc_probabilities();
  // The second finish drops the first shares, so only the key "11" remains, with share 1.0.
  r.finish(counts_of({{"11", 2}})).calc_probabilities();
  EXPECT_EQ(*r.probabilities, (Probabilities{{key("11"), 1.0}}));
}

}  // namespace
}  // namespace vemra
