/*
 * Tests for reading a device configuration. device_config_from_json builds the device and its
 * optional readout calibration from one tree, and device_config_from_text is checked against it by
 * running each document down both roads and comparing one printed outcome. That outcome is the
 * configuration's summary or the error's text, so a success and a failure compare as one string.
 * One full document, with every section, couplers out of name order and numbers written oddly,
 * fixes what a successful build prints, so the comparison is not between two empty results.
 */
#include "device_config/device_config.h"

#include <gtest/gtest.h>

#include "device_config/testing/documents.h"
#include "device_config/testing/summary.h"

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

  // Both fidelity lists name only Q1, so the calibration holds that one qubit, with 0.9 and 0.8 in
  // the order the expectation below gives them.
  document["readout"]["readoutArray"]["|0> readout fidelity"] = param_array({"Q1"}, {0.9});
  document["readout"]["readoutArray"]["|1> readout fidelity"] = param_array({"Q1"}, {0.8});
  config = device_config_from_json("norvale-ka", document);
  ASSERT_TRUE(config.ok());
  EXPECT_EQ(config->readout_calibration, (ReadoutCalibration{{"Q1"}, {0.9}, {0.8}}));
}

TEST(DeviceConfigFromJson, FailsAsTheDeviceBuildDoes) {
  // A value that is not an object fails in the decode, under the json prefix; an empty object
  // decodes but fails the build for its missing overview, under the invalid prefix.
  EXPECT_EQ(text_of(device_config_from_json("norvale-ka", json::Value(1)).error()),
            "json: invalid type: integer `1`, expected struct RawConfig");
  EXPECT_EQ(text_of(device_config_from_json("norvale-ka", json::Value::object()).error()),
            "invalid: config JSON missing 'overview' section");
}

// What a document gives: the configuration's summary, or the failure.
std::string outcome(const Result<DeviceConfig, DeviceConfigError>& config) {
  return config.ok() ? testing::summary(*config) : text_of(config.error());
}

// The document's outcome through a JSON tree, the rules' own road.
std::string outcome_through_tree(std::string_view text) {
  auto tree = json::parse(text);
  // A text the tree reader refuses is wrapped in the same error kind device_config_from_text
  // returns, so a JSON fault also compares as text.
  if (!tree.ok()) return text_of(DeviceConfigError{tree.error()});
  return outcome(device_config_from_json("norvale-kd", *tree));
}

// A full document: couplers written out of name order, numbers written as
// integers and with exponents, disabled qubits and couplers, every section.
const std::string kFull = R"({
  "calibrationTime": "2024-05-01 08:00:00", "computerId": "kd-7",
  "disabledQubits": "Q3, Q9 ,bad,", "disabledCouplers": "C2, C10",
  "overview": {"qubits": ["Q0", "Q1", "Q2", "Q3", "Q4", "Q+5", "Q06", "x"],
               "coupler_map": {"C2": ["Q1", "Q2"], "C10": ["Q0", "Q1"], "C1": ["Q1", "Q0"],
                               "C3": ["Q2", "Q4"], "C4": ["Q3", "Q4"], "C5": ["Q4", "Q+5"],
                               "C6": ["Q5", "Q6"], "C7": ["Q0", "Q1", "Q2"], "C8": ["Q0", "Q2"]},
               "T1": 30, "T2": 1.5e1, "cz_error": -0.0, "1q_gate_error": 1, "readout_error": 2.5E0},
  "qubit": {"frequency": {"f01": {"param_list": [4, 4.1, 4.2], "qubit_used": ["Q0", "Q1", "Q01"]}},
            "relatime": {"T1": {"param_list": [10, 11, 12, 13], "qubit_used": ["Q4", "Q2", "Q0"]},
                         "T2": {"param_list": [5], "qubit_used": ["Q+5", "Q6"]}},
            "singleQubit": {"gate error": {"param_list": [0.1, 0.2, 0.3, 0.4],
                                           "qubit_used": ["Q0", "Q1", "Q2", "Q1"]}}},
  "readout": {"readoutArray": {
    "Readout Error": {"param_list": [1.2, 3], "qubit_used": ["Q0", "Q2"]},
    "|0> readout fidelity": {"param_list": [0.97, 0.96, 0.95], "qubit_used": ["Q0", "Q1", "Q2"]},
    "|1> readout fidelity": {"param_list": [0.91, 0.9, 0.8], "qubit_used": ["Q2", "Q0", "Q2"]}}},
  "twoQubitGate": {"czGate": {"gate error": {"param_list": [1, 2, 3, 4, 5, 6],
                                             "qubit_used": ["C1", "C2", "C3", "C10", "C1", "C9"]}}}
})";

// The text road and the tree road give the same configuration, or the same
// failure, for every document: the text road hands to the tree whatever it
// cannot settle itself, above all keys given twice, of which the tree keeps
// the last value, and faults, which the tree reports in its key order.
TEST(DeviceConfigFromText, GivesWhatTheTreeGives) {
  // The successes cover keys given twice, records written as arrays, unknown keys and nulls,
  // escaped names and names alike in their first bytes. The failures include faults whose first
  // place in the text differs from the first in the tree's key order.
  const std::pair<const char*, std::string> documents[] = {
      {"full", kFull},
      {"record keys given twice, the last value kept",
       R"({"overview": 5, "overview": {"qubits": ["Q0", "Q1"], "coupler_map": {"A": ["Q0", "Q1"]},
           "T1": null, "T1": 7},
           "readout": {"readoutArray": {"|0> readout fidelity": {"param_list": [1], "param_list": [0.9],
             "qubit_used": ["Q1"]}, "|1> readout fidelity": {"param_list": [0.8], "qubit_used": ["Q1"]}}}})"},
      {"a coupler given twice", R"({"overview": {"qubits": ["Q0", "Q1", "Q2"],
           "coupler_map": {"A": ["Q0", "Q1"], "B": ["Q1", "Q2"], "A": ["Q1", "Q0"]}}})"},
      {"records as arrays", R"([null, "id", "Q1", null,
           [["Q0", "Q1", "Q2"], {"B": ["Q0", "Q2"], "A": ["Q0", "Q1"]}, 1, null, 2, null, null],
           [[[[4.5], ["Q0"]]], null, null], [[null, [[0.9, 0.8], ["Q0", "Q2"]], [[0.7], ["Q2"]]]],
           [[[[1.5, 2], ["A", "B"]]]]])"},
      {"unknown keys and nulls", R"({"Overview": 1, "extra": [[{"overview": 5}]], "qubit": null,
           "overview": {"qubits": ["Q0", "Q1"], "coupler_map": {"A": ["Q0", "Q1"]}, "extra": {"a": [1, 2]},
                        "T2": null},
           "readout": {"readoutArray": null}, "twoQubitGate": {"czgate": 5, "czGate": null}})"},
      {"escaped names", R"({"overview": {"qubits": ["\u0051\u0030", "Q\u0031", "Q2"],
           "coupler_map": {"C\u00e9": ["Q0", "\u0051\u0031"], "C\"": ["Q1", "Q2"]}},
           "twoQubitGate": {"czGate": {"gate error": {"param_list": [1, 2], "qubit_used": ["C\u00e9", "C\""]}}}})"},
      {"names alike in their first eight bytes", R"({"overview": {"qubits": ["Q0", "Q1", "Q2", "Q3"],
           "coupler_map": {"coupler-10": ["Q1", "Q2"], "coupler-9": ["Q0", "Q1"], "coupler-1": ["Q2", "Q3"],
                           "coupler-": ["Q3", "Q0"]}}})"},
      // Failures.
      {"not JSON", R"({"overview": )"},
      {"text after the document", "{} x"},
      {"a fault in the text's first key but the tree's second",
       R"({"overview": {}, "calibrationTime": 5})"},
      {"faults in two sections", R"({"qubit": 1, "overview": 2})"},
      {"a key given twice, the last value bad",
       R"({"overview": {"qubits": [], "coupler_map": {}}, "overview": 5})"},
      {"no overview", R"({"readout": null})"},
      {"two couplers on one pair", R"({"overview": {"qubits": ["Q1", "Q2"],
           "coupler_map": {"B": ["Q1", "Q2"], "A": ["Q1", "Q2"]}}})"},
      {"a gate error beyond 100 percent", R"({"overview": {"qubits": ["Q1", "Q2"],
           "coupler_map": {"A": ["Q1", "Q2"]}},
           "twoQubitGate": {"czGate": {"gate error": {"param_list": [150], "qubit_used": ["A"]}}}})"},
  };
  // SCOPED_TRACE names the document in any failed expectation, since all cases share one line of
  // code.
  for (const auto& [what, text] : documents) {
    SCOPED_TRACE(what);
    EXPECT_EQ(outcome(device_config_from_text("norvale-kd", text)), outcome_through_tree(text));
  }
}

// The comparison above is only worth as much as what the documents build.
TEST(DeviceConfigFromText, BuildsTheFullDocument) {
  // Worked through the expectation: x is skipped, Q+5 reads as 5 and Q06 as 6, giving qubits 0 to
  // 6. Of the disabled list, Q3 is listed and so invalid, Q9 is not listed, and bad does not
  // parse. C2 and C10 are disabled, C7 names three qubits and C4 touches Q3. That leaves C1, C3,
  // C5, C6 and C8, in name order.
  auto config = device_config_from_text("norvale-kd", kFull);
  ASSERT_TRUE(config.ok()) << text_of(config.error());
  // Percent values print as fractions: readout 2.5 as 0.025 and the cz error of C1, listed twice,
  // as 0.05 from its later 5. Positional pairing gives Q4, Q2 and Q0 the T1 values 10, 11 and 12,
  // and the spare 13 is dropped. The |1> list names Q2 twice and keeps 0.8, and Q1 has no |1>
  // value, so it has no readout line.
  EXPECT_EQ(testing::summary(*config),
            "name norvale-kd\n"
            "qubits 0 1 2 3 4 5 6\n"
            "invalid 3\n"
            "couplings 1>0:C1 2>4:C3 4>5:C5 5>6:C6 0>2:C8\n"
            "native RZ X2P X2M Y2P Y2M XY2P XY2M CZ FSIM\n"
            "calibrated 2024-05-01 08:00:00\n"
            "averages 30.0 15.0 0.025 0.01 -0.0\n"
            "coupler 1>0 CZ@0.05/-\n"
            "coupler 2>4 CZ@0.03/-\n"
            "qubit 0 12.0 - 4.0 0.012 0.030000000000000027 0.09999999999999998 X2P@0.001/-\n"
            "qubit 1 - - 4.1 0.0 0.040000000000000036 - X2P@0.004/-\n"
            "qubit 2 11.0 - - 0.03 0.050000000000000044 0.19999999999999996 X2P@0.003/-\n"
            "qubit 4 10.0 - - 0.0 - -\n"
            "qubit 5 - 5.0 - 0.0 - -\n"
            "qubit 6 - - - 0.0 - -\n"
            "readout Q0 0.97 0.9\n"
            "readout Q2 0.95 0.8\n");
}

}  // namespace
}  // namespace vemra::norvale
