#include <string>
#include <utility>

#include "client/device_kinds.h"
#include "client/norvale_client.h"
#include "http/url.h"

namespace vemra::norvale {
namespace {

constexpr std::string_view kConfigPath = "/ruvo-quantum/sdk/experiment/download/config/";

ClientError client_error(DeviceConfigError error) {
  if (auto* json = std::get_if<JsonError>(&error.kind)) return ClientError::json(std::move(*json));
  return ClientError::invalid_input(std::move(std::get<DeviceConfigError::Invalid>(error.kind).text));
}

// The platform may send the document as a JSON string in place of the
// object; the document's text is then that string's text.
Result<void, ClientError> unwrap_string(std::string& data) {
  if (data.empty() || data.front() != '"') return {};
  // A string already checked while the reply was read.
  auto text = json::from_text<std::string>(data);
  if (!text.ok()) return err(ClientError::json(std::move(text).error()));
  data = std::move(*text);
  return {};
}

}  // namespace

Result<DeviceConfig, ClientError> NorvaleClient::download_device_config(
    std::string_view device_name) {
  if (device_type_from_code(device_name) != DeviceType::Superconducting)
    return err(ClientError::invalid_input(
        "device configuration download is only supported for superconducting devices: " +
        std::string(device_name)));

  const std::string url =
      config_.base_url() + std::string(kConfigPath) + http::percent_encode_path_segment(device_name);
  // The data is kept as text and read straight into the configuration's
  // records, without a tree in between.
  VEMRA_TRY(auto reply, send_with_retry<json::RawJson>("GET", url, std::nullopt));
  VEMRA_TRY(json::RawJson data, std::move(reply).into_data());
  VEMRA_TRY_VOID(unwrap_string(data.text));
  auto config = device_config_from_text(device_name, data.text);
  if (!config.ok()) return err(client_error(std::move(config).error()));
  return std::move(*config);
}

}  // namespace vemra::norvale
