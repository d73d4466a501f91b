#pragma once

#include <optional>
#include <string>

#include "client/probability_list.h"
#include "client/shot_rows.h"
#include "json/source.h"
#include "util/result.h"

namespace vemra::norvale {

// One entry of a result-query reply, read as the record RawResult: its task
// id as text, and what its result data yields. Read from an object by key
// ("experimentTaskId", or "queryId" or "query_id" in its place; "status";
// "resultStatus"; "probability"; others ignored) or from an array of two to
// four elements in that order; every member is optional and null is absent.
// "status" must be an integer in the signed 64-bit range and is never used.
struct RawResult {
  std::string task_id = "unknown";
  // The shot rows' counts, when "resultStatus" yields any.
  std::optional<ShotCounts> shot_counts;
  // The table of "probability" when it is one; left out when shot counts
  // were read, as those are used first.
  std::optional<ProbabilityList> probabilities;
};

// An entry that is JSON but no RawResult gives the record reader's
// description ("duplicate field `experimentTaskId`"), without a place, as
// for a value read apart from the text it came in.
using EntryResult = Result<RawResult, JsonError>;

// Reads the rest of the entry that `first` began. Of a key given twice in one
// object the later value counts, as in an object read whole; a key and its
// alternative both present are a duplicate. Fails only when the source does.
template <class S>
Result<EntryResult, JsonError> read_raw_result(S& source, const json::Token& first);

// The task id as text: a string as it is, a number as the JSON writer writes
// it, anything else "unknown".
std::string task_id_text(const json::Token& id);

}  // namespace vemra::norvale
