#include "device_config/device_config.h"

#include <gtest/gtest.h>

#include "device_config/testing/documents.h"

namespace vemra::norvale {
namespace {

using testing::overview_document;
using testing::param_array;
using testing::text_of;

TEST(DeviceConfigFromJson, BuildsTheDeviceAndItsReadoutCalibrationFromOneDocument) {
  json::Value document = overview_document({"Q0", "Q1"}, {{"C", {"Q0", "Q1"}}});
  auto config = device_config_from_json("norvale-ka", document);
  ASSERT_TRUE(config.ok()) << text_of(config.error());
  EXPECT_EQ(config->device.qubits().size(), 2u);
  EXPECT_FALSE(config->readout_calibration.has_value());  // not an error

  document["readout"]["readoutArray"]["|0> readout fidelity"] = param_array({"Q1"}, {0.9});
  document["readout"]["readoutArray"]["|1> readout fidelity"] = param_array({"Q1"}, {0.8});
  config = device_config_from_json("norvale-ka", document);
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(config->readout_calibration, (ReadoutCalibration{{"Q1"}, {0.9}, {0.8}}));
}

TEST(DeviceConfigFromJson, FailsAsTheDeviceBuildDoes) {
  EXPECT_EQ(text_of(device_config_from_json("norvale-ka", json::Value(1)).error()),
            "json: invalid type: integer `1`, expected struct RawConfig");
  EXPECT_EQ(text_of(device_config_from_json("norvale-ka", json::Value::object()).error()),
            "invalid: config JSON missing 'overview' section");
}

}  // namespace
}  // namespace vemra::norvale
