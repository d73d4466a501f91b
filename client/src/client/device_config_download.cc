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

// The platform may send the document as JSON text in place of the object;
// that text must hold exactly one value.
Result<json::Value, ClientError> document_of(json::Value data) {
  if (!data.is_string()) return data;
  auto parsed = json::parse(data.get_ref<const std::string&>());
  if (!parsed.ok()) return err(ClientError::json(std::move(parsed).error()));
  return std::move(*parsed);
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
  VEMRA_TRY(auto reply, send_with_retry<json::Value>("GET", url, std::nullopt));
  VEMRA_TRY(json::Value data, std::move(reply).into_data());
  VEMRA_TRY(const json::Value document, document_of(std::move(data)));
  auto config = device_config_from_json(device_name, document);
  if (!config.ok()) return err(client_error(std::move(config).error()));
  return std::move(*config);
}

}  // namespace vemra::norvale
