#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/read.h"

namespace vemra::norvale {

// The data of a result-query reply: the entries stay untyped until each is
// read on its own.
struct QueryResponseData {
  std::vector<json::Value> experiment_result_model_list;
};

constexpr auto json_record(json::Of<QueryResponseData>) {
  return json::record<QueryResponseData>(
      "QueryResponseData",
      json::field<&QueryResponseData::experiment_result_model_list>("experimentResultModelList"));
}

// One entry of a result-query reply. Every member is optional.
struct RawResult {
  std::optional<json::Value> experiment_task_id;
  std::optional<std::int64_t> status;  // read, so it must be valid, but never used
  std::optional<json::Value> result_status;
  std::optional<json::Value> probability;

  static Result<RawResult, JsonError> from_value(json::Value&& value) {
    return json::from_value<RawResult>(std::move(value));
  }
};

constexpr auto json_record(json::Of<RawResult>) {
  return json::record<RawResult>(
      "RawResult",
      json::field<&RawResult::experiment_task_id>("experimentTaskId")
          .alias("queryId")
          .alias("query_id")
          .optional_in_array(),
      json::field<&RawResult::status>("status"),
      json::field<&RawResult::result_status>("resultStatus").optional_in_array(),
      json::field<&RawResult::probability>("probability").optional_in_array());
}

// The task id as text: a string as it is, a number as the JSON writer prints
// it, anything else (or nothing) "unknown".
std::string task_id_text(const std::optional<json::Value>& id);

}  // namespace vemra::norvale
