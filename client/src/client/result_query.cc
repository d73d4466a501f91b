#include "client/result_query.h"

#include "client/norvale_client.h"
#include "client/result_conversion.h"
#include "json/write.h"

namespace vemra::norvale {

std::string task_id_text(const std::optional<json::Value>& id) {
  if (!id) return "unknown";
  if (id->is_string()) return id->get<std::string>();
  if (id->is_number()) return json::number_text(*id);
  return "unknown";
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

  std::vector<ExecutionResult> results;
  for (json::Value& entry : data.experiment_result_model_list) {
    auto read = RawResult::from_value(std::move(entry));
    if (!read.ok()) return err(ClientError::json(std::move(read).error()));
    RawResult& raw = read.value();
    std::string task_id = task_id_text(raw.experiment_task_id);

    if (raw.result_status) {
      if (auto shot_counts = counts_from_result_status(*raw.result_status)) {
        const ReadoutFidelityMap* fidelities =
            mitigation ? mitigation->fidelities_for(shot_counts->qubits.size()) : nullptr;
        VEMRA_TRY(std::optional<ExecutionResult> result,
                  build_counts_result(std::move(task_id), shots, std::move(shot_counts->qubits),
                                      std::move(shot_counts->counts), fidelities));
        if (result) results.push_back(std::move(*result));
        continue;
      }
    }
    if (raw.probability) {
      if (auto table = probabilities_from_value(*raw.probability))
        if (auto result = result_from_probabilities(std::move(task_id), shots, *table))
          results.push_back(std::move(*result));
    }
  }
  return results;
}

}  // namespace vemra::norvale
