#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "circuit/qubit.h"
#include "device/result/bit_string.h"
#include "util/utc_time.h"

namespace vemra {

// How often each outcome was observed. The iteration order is undefined.
using Counts = std::unordered_map<BitString, std::uint64_t>;
// The share of each outcome among all counts. The iteration order is undefined.
using Probabilities = std::unordered_map<BitString, double>;

// Where a result stands in its life cycle. Only a failed result carries a
// message; nothing in this system produces one.
class ExecutionStatus {
 public:
  enum class Kind : std::uint8_t { Pending, Running, Completed, Failed };

  static ExecutionStatus pending() { return ExecutionStatus(Kind::Pending); }
  static ExecutionStatus running() { return ExecutionStatus(Kind::Running); }
  static ExecutionStatus completed() { return ExecutionStatus(Kind::Completed); }
  static ExecutionStatus failed(std::string message) {
    ExecutionStatus status(Kind::Failed);
    status.message_ = std::move(message);
    return status;
  }

  Kind kind() const { return kind_; }
  // The failure's message; empty unless the status is Failed.
  std::string_view message() const { return message_; }

  friend bool operator==(const ExecutionStatus&, const ExecutionStatus&) = default;

 private:
  explicit ExecutionStatus(Kind kind) : kind_(kind) {}

  Kind kind_;
  std::string message_;
};

// The result of one executed circuit. The record checks nothing about how its
// fields fit together (key widths, qubit count, counts against shots); the
// code that builds it makes them agree.
struct ExecutionResult {
  std::string task_id;
  // Bit i of every key is the outcome of qubits[i].
  std::vector<Qubit> qubits;
  std::optional<std::string> annotation;
  ExecutionStatus status = ExecutionStatus::pending();
  UtcDateTime created_at;
  std::optional<UtcDateTime> started_at;
  std::optional<UtcDateTime> finished_at;
  Counts counts;
  std::uint64_t shots = 0;
  // The width of every key, used when a key is written as text.
  std::uint64_t num_bits = 0;
  // Derived from counts by calc_probabilities; absent until then and after
  // every finish.
  std::optional<Probabilities> probabilities;

  // A pending result with no counts, created at `created_at` or now.
  static ExecutionResult create(std::string task_id, std::vector<Qubit> qubits,
                                std::uint64_t shots, std::uint64_t num_bits,
                                std::optional<std::string> annotation,
                                std::optional<UtcDateTime> created_at);

  // Running from now on; may be called in any status.
  void start();

  // Completed with these counts at `finished_at` or now; drops the
  // probabilities. May be called in any status, and again.
  ExecutionResult& finish(Counts new_counts, std::optional<UtcDateTime> finished_at = std::nullopt);

  // Recomputes the probabilities from the counts: each count times the
  // reciprocal of the total, so 49 of 49 gives 0.9999999999999999. Absent when
  // the total is 0.
  ExecutionResult& calc_probabilities();
};

}  // namespace vemra
