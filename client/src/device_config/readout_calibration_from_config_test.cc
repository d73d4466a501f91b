/*
 * Tests readout_calibration_from_config on documents built around a three-qubit overview.
 * Fidelities pair by exact name in the |0> array's order, and missing, uneven or undecodable data
 * gives no calibration.
 */
#include "device_config/readout_calibration_from_config.h"

#include <gtest/gtest.h>

#include "device_config/testing/documents.h"

namespace vemra::norvale {
namespace {

using testing::overview_document;
using testing::param_array;
using testing::parsed;

// Adds the two arrays under readout.readoutArray of an overview document; a null argument leaves
// that array out, which the failure cases use to drop one.
json::Value with_fidelities(json::Value zero, json::Value one) {
  json::Value document = overview_document({"Q0", "Q1", "Q2"});
  auto& readout = document["readout"]["readoutArray"];
  if (!zero.is_null()) readout["|0> readout fidelity"] = std::move(zero);
  if (!one.is_null()) readout["|1> readout fidelity"] = std::move(one);
  return document;
}

TEST(ReadoutCalibrationFromConfig, PairsThe1ValuesByNameInThe0ArraysOrder) {
  // First case traced: Q0 pairs 0.97 with 0.90 and Q2 pairs 0.95 with 0.91, while Q1 has no |1>
  // value and is dropped. The last case shows that names are not parsed and values are not
  // range-checked.
  const struct {
    const char* what;
    json::Value zero, one;
    ReadoutCalibration calibration;
  } cases[] = {
      {"matched by name", param_array({"Q0", "Q1", "Q2"}, {0.97, 0.96, 0.95}),
       param_array({"Q2", "Q0"}, {0.91, 0.90}), {{"Q0", "Q2"}, {0.97, 0.95}, {0.90, 0.91}}},
      {"the last |1> value of a name", param_array({"Q0"}, {0.97}),
       param_array({"Q0", "Q0"}, {0.9, 0.8}), {{"Q0"}, {0.97}, {0.8}}},
      {"a repeated |0> name gives two entries", param_array({"Q0", "Q0"}, {0.97, 0.95}),
       param_array({"Q0"}, {0.9}), {{"Q0", "Q0"}, {0.97, 0.95}, {0.9, 0.9}}},
      {"empty lists", param_array({}, {}), param_array({}, {}), {}},
      {"no common names", param_array({"Q0"}, {0.9}), param_array({"Q1"}, {0.9}), {}},
      {"names and values as given", param_array({"Qa", "q5", " Q1"}, {1.2, -0.1, 0.5}),
       param_array({" Q1", "q5", "Qa"}, {2, 3, 4}), {{"Qa", "q5", " Q1"}, {1.2, -0.1, 0.5}, {4, 3, 2}}},
  };
  for (const auto& c : cases) {
    const auto calibration = readout_calibration_from_config(with_fidelities(c.zero, c.one));
    ASSERT_TRUE(calibration.has_value()) << c.what;
    EXPECT_EQ(*calibration, c.calibration) << c.what;
  }
}

TEST(ReadoutCalibrationFromConfig, GivesNoneForMissingOrUnevenData) {
  const json::Value good = param_array({"Q0", "Q1"}, {0.97, 0.96});
  // Uneven lists in either array give none even when the other is fine. A valid readout block is
  // not enough on its own: "overview without qubits" fails to decode as a whole, and "[1]" is read
  // as the array form, whose first member must be a string.
  const struct {
    const char* what;
    json::Value document;
  } cases[] = {
      {"three names, two values", with_fidelities(param_array({"Q0", "Q1", "Q2"}, {0.9, 0.9}), good)},
      {"three values, two names", with_fidelities(good, param_array({"Q0", "Q1"}, {0.9, 0.9, 0.9}))},
      {"no |1> array", with_fidelities(good, nullptr)},
      {"no |0> array", with_fidelities(nullptr, good)},
      {"no readout", overview_document({"Q0"})},
      {"readout null", parsed(R"({"readout": null})")},
      {"readout empty", parsed(R"({"readout": {}})")},
      {"overview without qubits",
       parsed(R"({"overview": {"coupler_map": {}},
                  "readout": {"readoutArray": {"|0> readout fidelity": {"param_list": [0.9], "qubit_used": ["Q0"]},
                                               "|1> readout fidelity": {"param_list": [0.9], "qubit_used": ["Q0"]}}}})")},
      {"not a document", parsed("[1]")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readout_calibration_from_config(c.document), std::nullopt) << c.what;
}

}  // namespace
}  // namespace vemra::norvale
