#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/api_response.h"
#include "client/calibration_mode.h"
#include "client/client_error.h"
#include "client/config.h"
#include "client/credentials.h"
#include "client/environment.h"
#include "client/result_query.h"
#include "client/submission.h"
#include "device/result/execution_result.h"
#include "device_config/device_config.h"
#include "http/transport.h"
#include "json/read.h"
#include "util/poisonable.h"
#include "util/result.h"

namespace vemra::norvale {

struct BackendRecord;
struct MitigationChoice;

inline constexpr Duration kRequestTimeLimit = Duration::from_secs(60);

// The platform client: one configuration, one long-lived HTTP client and the
// current credentials, shared by reference count among a platform and every
// backend and task made from it. Safe to use from several threads at once.
class NorvaleClient : public std::enable_shared_from_this<NorvaleClient> {
 public:
  static Result<std::shared_ptr<NorvaleClient>, ClientError> create(
      NorvaleConfig config, Credentials credentials,
      ClientEnvironment env = ClientEnvironment::system());

  const NorvaleConfig& config() const { return config_; }
  const ClientEnvironment& environment() const { return env_; }

  // A valid access token: the current one while it is fresh, otherwise a new
  // one from a fresh login.
  Result<std::string, ClientError> access_token();

  // Logs in again with the stored API key, saves the new credentials when the
  // configuration keeps them on disk, and swaps them in.
  Result<std::string, ClientError> refresh_token();

  // One exchange with the token headers and an optional JSON body.
  Result<http::Response, HttpError> send_request(std::string_view method, const std::string& url,
                                                 const std::string& token,
                                                 const std::optional<json::Value>& body,
                                                 const http::ReadBody& read_body);

  // The request policy: at most three attempts, pauses after failures, one
  // refresh on 401; gives the envelope of the final reply, decoded.
  template <class T>
  Result<ApiResponse<T>, ClientError> send_with_retry(std::string_view method,
                                                      const std::string& url,
                                                      const std::optional<json::Value>& body) {
    VEMRA_TRY(std::string text, exchange_with_retry(method, url, body));
    auto decoded = json::from_text<ApiResponse<T>>(text);
    if (!decoded.ok()) return err(ClientError(HttpError::decode()));
    return std::move(decoded).value();
  }

  // The platform's devices whose code names a platform device, in its order.
  Result<std::vector<BackendRecord>, ClientError> list_backends();

  // Checks the arguments and the device, then sends the circuits in chunks of
  // at most 50, one request each. Any failure gives only the error: ids of
  // chunks already accepted are not returned.
  Result<TaskRecord, ClientError> submit(std::vector<CircuitInput> circuits, std::uint64_t shots,
                                         std::string device_name, CalibrationMode mode);

  // One result query for the task ids; the envelope is left to the caller.
  Result<ApiResponse<QueryResponseData>, ClientError> find_results(
      const std::vector<std::string>& task_ids);

  // The finished results among the reply's entries, in the reply's order.
  // Results are counted, not matched to the ids asked for. Without a
  // mitigation choice nothing is corrected.
  Result<std::vector<ExecutionResult>, ClientError> fetch_results(
      const std::vector<std::string>& task_ids, std::uint64_t shots,
      const MitigationChoice* mitigation = nullptr);

  // The configuration of a superconducting device, downloaded afresh and
  // built into its Device and readout calibration; keeps nothing. Other
  // device kinds are refused before any request. Touches no Python state, so
  // it may run without the interpreter lock.
  Result<DeviceConfig, ClientError> download_device_config(std::string_view device_name);

 private:
  NorvaleClient(NorvaleConfig config, Credentials credentials, ClientEnvironment env,
                std::unique_ptr<http::Transport> http);

  // The policy up to the body of the final reply.
  Result<std::string, ClientError> exchange_with_retry(std::string_view method,
                                                       const std::string& url,
                                                       const std::optional<json::Value>& body);

  const NorvaleConfig config_;
  const ClientEnvironment env_;
  const std::unique_ptr<http::Transport> http_;
  Poisonable<Credentials> credentials_;
};

}  // namespace vemra::norvale
