/*
 * Submits circuits to the platform as TOVA text. After the arguments and the device are checked,
 * every circuit is converted; the texts then go out in chunks of kCircuitsPerRequest, one POST
 * each, and the returned task ids are gathered into one TaskRecord.
 */
#include "client/submission.h"

#include "client/device_kinds.h"
#include "client/norvale_client.h"
#include "tova/circuit_to_tova.h"

namespace vemra::norvale {
namespace {

// Builds the JSON body for one chunk: the texts in [first, last) plus fixed fields.
json::Value submission_body(std::vector<std::string>::const_iterator first,
                            std::vector<std::string>::const_iterator last,
                            const std::string& device_name, std::uint64_t shots) {
  json::Value body = json::Value::object();
  body["circuit"] = std::vector<std::string>(first, last);
  body["computerCode"] = device_name;
  body["is_verify"] = true;
  body["language"] = "tova";
  body["name"] = "";
  body["shots"] = shots;
  return body;
}

// The text sent for one item: text as given, a circuit as the TOVA writer
// writes it.
Result<std::string, ClientError> tova_text_of(CircuitInput& input) {
  // Moves the text out of the input, which is why the input is taken by non-const reference.
  if (auto* given = std::get_if<TovaText>(&input)) return std::move(given->text);
  auto written = circuit_to_tova(std::get<Circuit>(input));
  // A writer failure becomes a conversion error carrying the writer's message.
  if (!written.ok()) return err(ClientError::conversion(written.error().message()));
  return std::move(written).value();
}

}  // namespace

Result<TaskRecord, ClientError> NorvaleClient::submit(std::vector<CircuitInput> circuits,
                                                      std::uint64_t shots,
                                                      std::string device_name,
                                                      CalibrationMode mode) {
  // The checks run in this order, so an empty list is reported before zero shots, and both before
  // any device or calibration error.
  if (circuits.empty()) return err(ClientError::invalid_input("circuit list must not be empty"));
  if (shots == 0) return err(ClientError::invalid_input("shots must be greater than zero"));
  VEMRA_TRY_VOID(resolve_calibration_mode(mode, device_name));
  const DeviceType type = *device_type_from_code(device_name);  // known after the rule above
  if (type == DeviceType::Photonic || type == DeviceType::IonTrap)
    return err(ClientError::invalid_input(
        "task submission is only supported for superconducting devices and simulators: " +
        device_name));

  // Every circuit is written before the first request, so a refused one
  // sends nothing.
  std::vector<std::string> texts;
  texts.reserve(circuits.size());
  for (CircuitInput& circuit : circuits) {
    VEMRA_TRY(std::string text, tova_text_of(circuit));
    texts.push_back(std::move(text));
  }

  TaskRecord task;
  // Taken once, before the first request.
  task.submitted_at = env_.clock->utc_now();
  const std::string url = config_.base_url() + "/ruvo-quantum/sdk/experiment/submit";
  // For 120 texts the chunks are [0, 50), [50, 100) and [100, 120).
  for (std::size_t first = 0; first < texts.size(); first += kCircuitsPerRequest) {
    const std::size_t last = std::min(texts.size(), first + kCircuitsPerRequest);
    const json::Value body =
        submission_body(texts.begin() + first, texts.begin() + last, device_name, shots);
    // A failing chunk returns at once: ids from earlier chunks are dropped and later chunks are
    // never sent.
    VEMRA_TRY(auto reply, send_with_retry<SubmitResponseData>("POST", url, body));
    VEMRA_TRY(SubmitResponseData data, std::move(reply).into_data());
    // Ids are appended in reply order, however many each reply holds.
    for (std::string& id : data.query_ids) task.task_ids.push_back(std::move(id));
  }
  task.device_name = std::move(device_name);
  // shared_from_this needs this client to be owned by a shared_ptr, as NorvaleClient::create
  // returns it.
  task.client = shared_from_this();
  task.shots = shots;
  task.calibration_mode = mode;
  return task;
}

}  // namespace vemra::norvale
