#pragma once

#include <optional>
#include <vector>

#include "client/raw_result.h"
#include "json/read.h"

namespace vemra::norvale {

// The entries of a result-query reply, read one by one as the reply's text is
// read: those that may hold a result, in the reply's order, up to the first
// entry that is no RawResult, whose failure ends the list.
struct ResultEntries {
  std::vector<RawResult> entries;
  std::optional<JsonError> unreadable;
};

// An array whose elements are each read with read_raw_result.
Result<void, JsonError> read_into(json::Source& source, const json::Token& first,
                                  ResultEntries& out);

// The data of a result-query reply.
struct QueryResponseData {
  ResultEntries experiment_result_model_list;
};

constexpr auto json_record(json::Of<QueryResponseData>) {
  return json::record<QueryResponseData>(
      "QueryResponseData",
      json::field<&QueryResponseData::experiment_result_model_list>("experimentResultModelList"));
}

}  // namespace vemra::norvale
