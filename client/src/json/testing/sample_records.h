#pragma once

// Records shaped like the platform's, for the reader's tests and benchmark.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/read.h"

namespace vemra::norvale::json::sample {

struct Credentials {
  std::string api_key;
  std::string access_token;
  std::int64_t token_obtained_at = 0;
};

constexpr auto json_record(Of<Credentials>) {
  return record<Credentials>("Credentials", field<&Credentials::api_key>("api_key"),
                             field<&Credentials::access_token>("access_token"),
                             field<&Credentials::token_obtained_at>("token_obtained_at"));
}

struct LoginData {
  std::string access_token;
};

constexpr auto json_record(Of<LoginData>) {
  return record<LoginData>("LoginData", field<&LoginData::access_token>("access_token"));
}

// An envelope: a code, an optional message and optional data of any type.
template <class T>
struct Envelope {
  std::int64_t code = 0;
  std::optional<std::string> message;
  std::optional<T> data;
};

template <class T>
constexpr auto json_record(Of<Envelope<T>>) {
  return record<Envelope<T>>("ApiResponse", field<&Envelope<T>::code>("code"),
                             field<&Envelope<T>::message>("message"),
                             field<&Envelope<T>::data>("data"));
}

struct QueryData {
  std::vector<Value> entries;
};

constexpr auto json_record(Of<QueryData>) {
  return record<QueryData>("QueryResponseData",
                           field<&QueryData::entries>("experimentResultModelList"));
}

// A result entry: every member optional, the id under three keys, and an
// array form of two to four elements.
struct ResultEntry {
  std::optional<Value> task_id;
  std::optional<std::int64_t> status;
  std::optional<Value> result_status;
  std::optional<Value> probability;
};

constexpr auto json_record(Of<ResultEntry>) {
  return record<ResultEntry>(
      "RawResult",
      field<&ResultEntry::task_id>("experimentTaskId")
          .alias("queryId")
          .alias("query_id")
          .optional_in_array(),
      field<&ResultEntry::status>("status"),
      field<&ResultEntry::result_status>("resultStatus").optional_in_array(),
      field<&ResultEntry::probability>("probability").optional_in_array());
}

}  // namespace vemra::norvale::json::sample
