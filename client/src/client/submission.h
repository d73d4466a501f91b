#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "circuit/circuit.h"
#include "client/calibration_mode.h"
#include "json/read.h"
#include "util/utc_time.h"

namespace vemra::norvale {

class NorvaleClient;

// A circuit to submit, given as TOVA text and sent byte for byte.
struct TovaText {
  std::string text;
};
// A circuit to submit: TOVA text, or a circuit object that is written as TOVA
// text before anything is sent.
using CircuitInput = std::variant<TovaText, Circuit>;

// What the platform answers for one chunk: a task id per circuit.
struct SubmitResponseData {
  std::vector<std::string> query_ids;
};

constexpr auto json_record(json::Of<SubmitResponseData>) {
  return json::record<SubmitResponseData>(
      "SubmitResponseData", json::field<&SubmitResponseData::query_ids>("query_ids"));
}

// One submission: everything later queries and waits work from.
struct TaskRecord {
  std::vector<std::string> task_ids;  // all chunks' ids, in order
  std::string device_name;
  UtcDateTime submitted_at;
  std::shared_ptr<NorvaleClient> client;
  std::uint64_t shots = 0;
  CalibrationMode calibration_mode = CalibrationMode::Auto;  // as requested
};

// The most circuits one request carries.
inline constexpr std::size_t kCircuitsPerRequest = 50;

}  // namespace vemra::norvale
