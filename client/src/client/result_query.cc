#include "client/result_query.h"

#include "client/norvale_client.h"
#include "client/result_conversion.h"
#include "json/text_source.h"

namespace vemra::norvale {
namespace {

template <class S>
Result<void, JsonError> read_entries(S& source, const json::Token& first, ResultEntries& out) {
  if (first.kind != json::Token::Kind::Array)
    return err(source.invalid_type(first, "a sequence"));
  while (true) {
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) return {};
    // After an unreadable entry the list can only fail: the rest is read
    // past, as text that must still be JSON.
    if (out.unreadable) {
      VEMRA_TRY_VOID(source.skip());
      continue;
    }
    VEMRA_TRY(const json::Token entry, source.value());
    VEMRA_TRY(EntryResult read, read_raw_result(source, entry));
    if (!read.ok()) {
      out.unreadable = std::move(read).error();
    } else if (read.value().shot_counts || read.value().probabilities) {
      out.entries.push_back(std::move(read).value());
    }
  }
}

// A finished result from one entry, corrected when the choice says so;
// nothing when the entry holds no usable result data.
Result<std::optional<ExecutionResult>, ClientError> result_of(RawResult& raw, std::uint64_t shots,
                                                              const MitigationChoice* mitigation) {
  if (raw.shot_counts) {
    ShotCounts& read = *raw.shot_counts;
    const ReadoutFidelityMap* fidelities =
        mitigation ? mitigation->fidelities_for(read.qubits.size()) : nullptr;
    return build_counts_result(std::move(raw.task_id), shots, std::move(read.qubits),
                               std::move(read.counts), fidelities);
  }
  if (raw.probabilities)
    return result_from_probability_list(std::move(raw.task_id), shots, *raw.probabilities);
  return std::optional<ExecutionResult>();
}

}  // namespace

Result<void, JsonError> read_into(json::Source& source, const json::Token& first,
                                  ResultEntries& out) {
  // A reply's text is read without a call through the interface per value.
  if (auto* text = source.as_text()) return read_entries(*text, first, out);
  return read_entries(source, first, out);
}

Result<ApiResponse<QueryResponseData>, ClientError> NorvaleClient::find_results(
    const std::vector<std::string>& task_ids) {
  json::Value body = json::Value::object();
  body["query_ids"] = task_ids;
  return send_with_retry<QueryResponseData>(
      "POST", config_.base_url() + "/ruvo-quantum/sdk/experiment/result/find", body);
}

Result<std::vector<ExecutionResult>, ClientError> NorvaleClient::fetch_results(
    const std::vector<std::string>& task_ids, std::uint64_t shots,
    const MitigationChoice* mitigation) {
  VEMRA_TRY(auto reply, find_results(task_ids));
  VEMRA_TRY(QueryResponseData data, std::move(reply).into_data());
  ResultEntries& list = data.experiment_result_model_list;

  std::vector<ExecutionResult> results;
  for (RawResult& raw : list.entries) {
    VEMRA_TRY(std::optional<ExecutionResult> result, result_of(raw, shots, mitigation));
    if (result) results.push_back(std::move(*result));
    raw = RawResult();  // its data now lives in the result, or was of no use
  }
  // Entries before the unreadable one were converted first, as their
  // failures come first.
  if (list.unreadable) return err(ClientError::json(std::move(*list.unreadable)));
  return results;
}

}  // namespace vemra::norvale
