#pragma once

// Configuration documents for the reader's tests.

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "device_config/device_config_error.h"
#include "device_config/device_from_config.h"
#include "json/read.h"

namespace vemra::norvale::testing {

inline json::Value parsed(std::string_view text) { return json::parse(text).value(); }

inline json::Value param_array(std::vector<std::string> names, std::vector<double> values) {
  return json::Value{{"param_list", values}, {"qubit_used", names}};
}

using Couplers = std::vector<std::pair<std::string, std::vector<std::string>>>;

inline PhysicalQubit P(std::uint32_t n) { return PhysicalQubit{Qubit{n}}; }

// A document with only an overview: the qubit names and coupler -> qubits.
inline json::Value overview_document(
    std::vector<std::string> qubits,
    Couplers couplers = {}) {
  json::Value map = json::Value::object();
  for (auto& [name, pair] : couplers) map[name] = pair;
  return json::Value{{"overview", {{"qubits", qubits}, {"coupler_map", map}}}};
}

// The text of either kind of failure, the kind told by a prefix.
inline std::string text_of(const DeviceConfigError& error) {
  if (const auto* json = std::get_if<JsonError>(&error.kind)) return "json: " + json->describe();
  return "invalid: " + std::get<DeviceConfigError::Invalid>(error.kind).text;
}

// The device a document gives; a failure fails the test.
inline Device built(const json::Value& document, std::string_view name = "norvale-kc") {
  auto device = device_from_config(name, document);
  EXPECT_TRUE(device.ok()) << text_of(device.error());
  if (!device.ok()) return std::move(*device_from_config(name, overview_document({})));
  return std::move(*device);
}

// text_of the failure a document gives, or "(built)".
inline std::string build_failure(const json::Value& document) {
  auto device = device_from_config("norvale-kc", document);
  return device.ok() ? "(built)" : text_of(device.error());
}

}  // namespace vemra::norvale::testing
