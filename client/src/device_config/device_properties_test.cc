/*
 * Tests how calibration data in a device document lands on the built device: the averages, the
 * calibration time, per-qubit records and CZ capabilities on coupler edges. Each test starts from
 * overview_document, edits JSON leaves directly or through the with_* helpers, and reads the
 * outcome through built or build_failure. Percentages in the document show up on the device
 * divided by 100. The last test calls apply_device_properties directly on a device made without a
 * document.
 */
#include "device_config/device_properties.h"

#include <gtest/gtest.h>

#include "device_config/device_from_config.h"
#include "device_config/testing/documents.h"

namespace vemra::norvale {
namespace {

using testing::overview_document;
using testing::param_array;
using testing::text_of;
using testing::build_failure;
using testing::built;
using testing::Couplers;
using testing::P;

// Pairs coupler names with percentages, by position, in the CZ gate error leaf, which the build
// reads for each coupler's CZ error.
json::Value with_cz_errors(json::Value document, std::vector<std::string> couplers,
                           std::vector<double> percent) {
  document["twoQubitGate"]["czGate"]["gate error"] = param_array(couplers, percent);
  return document;
}

// Same for the single-qubit gate error leaf, whose values become each named qubit's X2P
// capability.
json::Value with_gate_errors(json::Value document, std::vector<std::string> qubits,
                             std::vector<double> percent) {
  document["qubit"]["singleQubit"]["gate error"] = param_array(qubits, percent);
  return document;
}

// The CZ error rate stored for source -> target, if any.
std::optional<double> cz_rate(const Device& device, std::uint32_t source, std::uint32_t target) {
  // Keys are directed pairs, so {3, 2} and {2, 3} are looked up separately.
  const auto it = device.coupler_properties().find({P(source), P(target)});
  if (it == device.coupler_properties().end()) return std::nullopt;
  // Each stored coupler should carry only the one CZ capability the build adds.
  EXPECT_EQ(it->second.size(), 1u);
  EXPECT_EQ(it->second[0].instruction.name(), "CZ");
  return it->second[0].error_rate;
}

TEST(DeviceProperties, AveragesArePercentagesExceptT1AndT2) {
  json::Value document = overview_document({"Q0"});
  // With no average fields in the overview, every average stays absent rather than becoming zero.
  EXPECT_FALSE(built(document).averages().t1 || built(document).averages().t2 ||
               built(document).averages().readout_error ||
               built(document).averages().single_qubit_gate_error ||
               built(document).averages().cz_error);
  auto& overview = document["overview"];
  // T1 and T2 pass through unchanged, a negative value included, while the three error averages
  // are divided by 100 with no range check, so 250 percent becomes 2.5.
  overview["T1"] = 35.2;
  overview["T2"] = -4;
  overview["readout_error"] = 2.5;
  overview["1q_gate_error"] = 0.1;
  overview["cz_error"] = 250;
  const DeviceAverages averages = built(document).averages();
  EXPECT_EQ(averages.t1, 35.2);
  EXPECT_EQ(averages.t2, -4.0);
  EXPECT_EQ(averages.readout_error, 2.5 / 100.0);
  EXPECT_EQ(averages.single_qubit_gate_error, 0.1 / 100.0);
  EXPECT_EQ(averages.cz_error, 2.5);
}

TEST(DeviceProperties, CalibrationTimeOnlyInTheStrictFormEveryYearExact) {
  // Only a zero-padded "YYYY-MM-DD HH:MM:SS" with a real date and time is stored; a one-digit
  // month, a 'T' separator, a trailing space, 30 February, hour 24, second 60 and the empty string
  // all leave the time unset.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-03-05 14:07:09", "2024-03-05 14:07:09"},
      {"0000-01-01 00:00:00", "0000-01-01 00:00:00"},
      {"1066-10-14 09:00:00", "1066-10-14 09:00:00"},
      {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
      {"2024-3-5 14:07:09", nullptr},
      {"2024-03-05T14:07:09", nullptr},
      {"2024-03-05 14:07:09 ", nullptr},
      {"2024-02-30 00:00:00", nullptr},
      {"2024-03-05 24:00:00", nullptr},
      {"2024-03-05 23:59:60", nullptr},
      {"", nullptr},
  };
  // Each case gets a fresh document, so one case's stored time cannot carry into the next.
  for (const auto& [text, stored] : cases) {
    json::Value document = overview_document({"Q0"});
    document["calibrationTime"] = text;
    const Device device = built(document);  // never fails the build
    if (stored) {
      ASSERT_TRUE(device.calibration_time().has_value()) << text;
      EXPECT_EQ(device.calibration_time()->to_string(), stored);
    } else {
      EXPECT_FALSE(device.calibration_time().has_value()) << text;
    }
  }
  // A document without the calibrationTime key also leaves the time unset.
  EXPECT_FALSE(built(overview_document({"Q0"})).calibration_time().has_value());
}

TEST(DeviceProperties, OneRecordPerEnabledQubitLookedUpByExactName) {
  // "Q01" and "Q1" are different names to the lookup but parse to the same qubit 1; "bad" parses
  // to no qubit and gets no record.
  json::Value document = overview_document({"Q0", "Q1", "Q2", "Q01", "bad"});
  document["disabledQubits"] = "Q2";
  auto& readout = document["readout"]["readoutArray"];
  // The Readout Error and T1 leaves carry one value more than names and the T2 leaf one name more
  // than values; Q0's results show that values still pair by position.
  readout["Readout Error"] = param_array({"Q0", "Q2", "Q1"}, {1.2, 50, 7, 99});
  readout["|0> readout fidelity"] = param_array({"Q0", "Q2"}, {0.97, 0.5});
  readout["|1> readout fidelity"] = param_array({"Q0", "Q2", "Q0"}, {0.5, 0.5, 0.91});
  document["qubit"]["frequency"]["f01"] = param_array({"Q0", "Q2", "Q01"}, {4.85, 5, 6});
  document["qubit"]["relatime"]["T1"] = param_array({"Q0", "Q2"}, {40, 1, 2});
  document["qubit"]["relatime"]["T2"] = param_array({"Q2", "Q0"}, {1});
  document = with_gate_errors(document, {"Q0", "Q2"}, {0.1, 0.2});
  // "Q01" is qubit 1 as well, and repeats it: the topology refuses that.
  document["disabledQubits"] = "Q2,Q1";

  const Device device = built(document);
  ASSERT_EQ(device.qubit_properties().size(), 1u);  // qubit 0; 1 and 2 are disabled
  const QubitProperties& q0 = device.qubit_properties().at(P(0));
  EXPECT_EQ(q0.readout_error, 1.2 / 100.0);
  // 1 - 0.97 computed in double, so the exact bits are compared.
  EXPECT_EQ(q0.readout_error_0, 0.030000000000000027);
  // Q0's |1> fidelity is given as 0.5 and then 0.91; 1 - 0.91 in double gives this value.
  EXPECT_EQ(q0.readout_error_1, 0.08999999999999997);  // the later of two values
  EXPECT_EQ(q0.f01, 4.85);
  EXPECT_EQ(q0.t1, 40.0);
  EXPECT_FALSE(q0.t2.has_value());  // only Q2 has a T2 value paired
  // The 0.1 percent single-qubit gate error becomes one X2P capability with rate 0.001 and no
  // duration.
  ASSERT_EQ(q0.gates.size(), 1u);
  EXPECT_EQ(q0.gates[0].instruction.name(), "X2P");
  EXPECT_EQ(q0.gates[0].error_rate, 0.001);
  EXPECT_FALSE(q0.gates[0].duration.has_value());
}

TEST(DeviceProperties, QubitsWithoutDataGetAZeroReadoutErrorOnly) {
  json::Value document = overview_document({"Q1", "Q2"});
  // The leaf names "Q01", which differs in text from the overview's "Q1", so qubit 1 gets no
  // value, while Q2's 6 percent lands as 0.06.
  document["readout"]["readoutArray"]["Readout Error"] = param_array({"Q01", "Q2"}, {5, 6});
  const Device device = built(document);
  const QubitProperties& q1 = device.qubit_properties().at(P(1));
  // A qubit with no readout value still gets 0.0; every other field stays absent and no gate is
  // added.
  EXPECT_EQ(q1.readout_error, 0.0);
  EXPECT_FALSE(q1.readout_error_0 || q1.readout_error_1 || q1.t1 || q1.t2 || q1.f01);
  EXPECT_TRUE(q1.gates.empty());
  EXPECT_EQ(device.qubit_properties().at(P(2)).readout_error, 0.06);
}

TEST(DeviceProperties, GateErrorRatesOutsideZeroToHundredPercentFailTheBuild) {
  // Each refusal prints the rate after division by 100 between a fixed prefix and the range text,
  // so 100.5 percent reads 1.005.
  const char* const kQubitRefusal =
      "invalid: failed to set qubit gate properties: instruction X2P has invalid native error rate ";
  const char* const kCouplerRefusal =
      "invalid: failed to set coupler gate properties: instruction CZ has invalid native error rate ";
  const char* const kRange = ": expected a finite value in [0, 1]";
  const json::Value base =
      overview_document({"Q0", "Q1", "Q2"}, {{"A", {"Q0", "Q1"}}, {"B", {"Q1", "Q2"}}});
  auto disabled = [&](const char* qubits, const char* couplers) {
    json::Value document = base;
    document["disabledQubits"] = qubits;
    document["disabledCouplers"] = couplers;
    return document;
  };
  // The range is inclusive, so 100 and 0 percent build. Disabled qubits and couplers are still
  // checked. The first failing qubit in overview order is reported, qubits fail before couplers,
  // and couplers fail in name order, so A's 200 percent is reported before B's 300. A name missing
  // from the coupler map is dropped before any check.
  const struct {
    const char* what;
    json::Value document;
    std::string outcome;
  } cases[] = {
      {"100 percent", with_gate_errors(base, {"Q0"}, {100}), "(built)"},
      {"0 percent", with_cz_errors(base, {"A"}, {0}), "(built)"},
      {"above 100", with_gate_errors(base, {"Q0"}, {100.5}),
       kQubitRefusal + std::string("1.005") + kRange},
      {"negative", with_gate_errors(base, {"Q1"}, {-1}), kQubitRefusal + std::string("-0.01") + kRange},
      {"disabled qubit", with_gate_errors(disabled("Q2", ""), {"Q2"}, {101}),
       kQubitRefusal + std::string("1.01") + kRange},
      {"first in list order", with_gate_errors(base, {"Q2", "Q1"}, {300, 200}),
       kQubitRefusal + std::string("2.0") + kRange},
      {"qubits before couplers", with_cz_errors(with_gate_errors(base, {"Q2"}, {300}), {"A"}, {500}),
       kQubitRefusal + std::string("3.0") + kRange},
      {"coupler", with_cz_errors(base, {"B"}, {150}), kCouplerRefusal + std::string("1.5") + kRange},
      {"disabled coupler", with_cz_errors(disabled("", "A"), {"A"}, {150}),
       kCouplerRefusal + std::string("1.5") + kRange},
      {"coupler of a disabled qubit", with_cz_errors(disabled("Q0", ""), {"A"}, {-5}),
       kCouplerRefusal + std::string("-0.05") + kRange},
      {"first in name order", with_cz_errors(base, {"B", "A"}, {300, 200}),
       kCouplerRefusal + std::string("2.0") + kRange},
      {"a name outside the coupler map", with_cz_errors(base, {"Z"}, {150}), "(built)"},
  };
  // build_failure yields the error message, or "(built)" when the device builds.
  for (const auto& c : cases) EXPECT_EQ(build_failure(c.document), c.outcome) << c.what;
}

TEST(DeviceProperties, CzErrorsLandOnTheirCouplersEdge) {
  // R runs from Q3 to Q2 and D the other way round, D is disabled, "bad" lists a single qubit, and
  // Z is absent from the coupler map.
  json::Value document = overview_document(
      {"Q1", "Q2", "Q3"}, {{"A", {"Q1", "Q2"}}, {"R", {"Q3", "Q2"}}, {"D", {"Q2", "Q3"}},
                           {"bad", {"Q1"}}});
  document["disabledCouplers"] = "D";
  document = with_cz_errors(document, {"A", "R", "D", "Z", "bad"}, {2, 3, 4, 5, 6});
  const Device device = built(document);
  EXPECT_EQ(cz_rate(device, 1, 2), 0.02);
  EXPECT_EQ(cz_rate(device, 3, 2), 0.03);
  EXPECT_FALSE(cz_rate(device, 2, 3).has_value());  // D is disabled and shares no edge
  // Only A's and R's entries are stored; "bad" and Z add nothing.
  EXPECT_EQ(device.coupler_properties().size(), 2u);
}

// A disabled coupler that names the same ordered pair as an enabled one
// writes onto that edge only when the enabled one has no entry of its own;
// the enabled coupler's own value wins whatever the names' order.
TEST(DeviceProperties, TheEdgesOwnCouplerWinsASharedPair) {
  // Each case has an enabled coupler on Q1 -> Q2 and a disabled one on disabled_pair; on_edge is
  // the CZ rate expected on 1 -> 2, either the enabled coupler's 1 percent or the disabled one's 9
  // percent.
  const struct {
    const char* enabled;
    const char* disabled;
    std::vector<std::string> disabled_pair;
    bool enabled_listed;
    std::optional<double> on_edge;
  } cases[] = {
      {"B", "A", {"Q1", "Q2"}, true, 0.01},   // disabled name sorts first
      {"A", "B", {"Q1", "Q2"}, true, 0.01},   // disabled name sorts last
      {"B", "A", {"Q1", "Q2"}, false, 0.09},  // the disabled value is the only one
      {"A", "B", {"Q2", "Q1"}, false, std::nullopt},  // other direction: no edge 2 -> 1
      {"A", "B", {"Q2", "Q1"}, true, 0.01},
  };
  for (const auto& c : cases) {
    json::Value document =
        overview_document({"Q1", "Q2"}, {{c.enabled, {"Q1", "Q2"}}, {c.disabled, c.disabled_pair}});
    document["disabledCouplers"] = c.disabled;
    // The disabled coupler's 9 percent is always listed; the enabled coupler's 1 percent is put in
    // front of it only when enabled_listed.
    std::vector<std::string> names = {c.disabled};
    std::vector<double> rates = {9};
    if (c.enabled_listed) {
      names.insert(names.begin(), c.enabled);  // listing order does not matter either
      rates.insert(rates.begin(), 1);
    }
    const Device device = built(with_cz_errors(document, names, rates));
    EXPECT_EQ(cz_rate(device, 1, 2), c.on_edge) << c.enabled << " " << c.disabled;
    // No 2 -> 1 edge exists, so a disabled coupler naming Q2, Q1 is dropped rather than stored.
    EXPECT_FALSE(cz_rate(device, 2, 1).has_value());
  }
}

TEST(DeviceProperties, ApplyingToABareDeviceAddsNothingWithoutData) {
  // A device made directly from a one-qubit topology with no edges, with a config holding only the
  // overview's qubit list, takes apply_device_properties without a document.
  auto topology = Topology::create({P(0)}, {});
  auto device = Device::create("d", {P(0)}, std::move(*topology));
  RawConfig config;
  config.overview.emplace();
  config.overview->qubits = {"Q0"};
  auto applied = apply_device_properties(std::move(*device), config);
  ASSERT_TRUE(applied.ok());
  // Even without any leaf, the overview's qubit gets a record with readout error 0.0.
  EXPECT_EQ(applied->qubit_properties().at(P(0)).readout_error, 0.0);
  EXPECT_FALSE(applied->calibration_time().has_value());
}

}  // namespace
}  // namespace vemra::norvale
