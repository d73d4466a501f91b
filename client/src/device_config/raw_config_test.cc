/*
 * Tests RawConfig::from_json on documents parsed from text. Malformed ones must fail with exactly
 * the reader's message and no position. Absent or null members must come out absent. Well-formed
 * ones must read numbers as doubles and skip any key that does not match a declared name exactly.
 * A record may be written as an object or as an array in declaration order, and both forms are
 * used.
 */
#include "device_config/raw_config.h"

#include <gtest/gtest.h>

#include "device_config/testing/documents.h"

namespace vemra::norvale {
namespace {

using testing::parsed;

// The failure text of a document, or "(decoded)" when it decodes, so a case that was meant to fail
// but does not shows a readable mismatch.
std::string decode_failure(std::string_view text) {
  auto decoded = RawConfig::from_json(parsed(text));
  if (decoded.ok()) return "(decoded)";
  // Each failure met here is also checked to carry no position.
  EXPECT_FALSE(decoded.error().position.has_value()) << text;
  return decoded.error().description;
}

// The expected type in float messages comes from the reader's own constant instead of being
// spelled out, so these cases follow whatever name it uses.
const std::string kF64(json::kFloatTypeName);

TEST(RawConfig, RefusesMalformedDocumentsWithTheReadersMessage) {
  // Array forms are checked by length: RawConfig has eight members, so "[]" and nine nulls fail
  // while eight nulls (in the next test) decode. Nested arrays fail at the first bad element:
  // "[[[[1]]]]" reaches a ParamArray given one element instead of two.
  const std::pair<const char*, std::string> cases[] = {
      {"null", "invalid type: null, expected struct RawConfig"},
      {R"("x")", R"(invalid type: string "x", expected struct RawConfig)"},
      {"12", "invalid type: integer `12`, expected struct RawConfig"},
      {"1.5", "invalid type: floating point `1.5`, expected struct RawConfig"},
      {"true", "invalid type: boolean `true`, expected struct RawConfig"},
      {"[]", "invalid length 0, expected struct RawConfig with 8 elements"},
      {"[null,null,null,null,null,null,null,null,null]",
       "invalid length 9, expected fewer elements in array"},
      {R"({"overview": {}})", "missing field `qubits`"},
      {R"({"overview": {"qubits": []}})", "missing field `coupler_map`"},
      {R"({"overview": {"qubits": null, "coupler_map": {}}})",
       "invalid type: null, expected a sequence"},
      {R"({"overview": {"qubits": ["Q0", 1], "coupler_map": {}}})",
       "invalid type: integer `1`, expected a string"},
      {R"({"overview": {"qubits": [], "coupler_map": []}})", "invalid type: sequence, expected a map"},
      {R"({"overview": {"qubits": [], "coupler_map": {"C": "Q1"}}})",
       R"(invalid type: string "Q1", expected a sequence)"},
      {R"({"overview": {"qubits": [], "coupler_map": {}, "T1": "30"}})",
       R"(invalid type: string "30", expected )" + kF64},
      {R"({"overview": []})", "invalid length 0, expected struct Overview with 7 elements"},
      {R"({"overview": "x"})", R"(invalid type: string "x", expected struct Overview)"},
      {R"({"computerId": 12})", "invalid type: integer `12`, expected a string"},
      {R"({"qubit": [1]})", "invalid type: integer `1`, expected struct FrequencyBlock"},
      {R"({"qubit": [null, []]})", "invalid length 0, expected struct RelatimeBlock with 2 elements"},
      {R"({"qubit": [null, null, []]})",
       "invalid length 0, expected struct SingleQubitBlock with 1 element"},
      {R"({"qubit": [null, null, null, null]})", "invalid length 4, expected fewer elements in array"},
      {R"({"qubit": []})", "invalid length 0, expected struct QubitSection with 3 elements"},
      {R"({"readout": []})", "invalid length 0, expected struct ReadoutSection with 1 element"},
      {R"({"readout": [[]]})", "invalid length 0, expected struct ReadoutArray with 3 elements"},
      {R"({"twoQubitGate": []})", "invalid length 0, expected struct TwoQubitGateSection with 1 element"},
      {R"({"twoQubitGate": [[]]})", "invalid length 0, expected struct CzGateBlock with 1 element"},
      {R"({"twoQubitGate": [[[[1]]]]})", "invalid length 1, expected struct ParamArray with 2 elements"},
      // ParamArray members.
      {R"({"twoQubitGate": {"czGate": {"gate error": {}}}})", "missing field `param_list`"},
      {R"({"twoQubitGate": {"czGate": {"gate error": {"param_list": [1.5]}}}})",
       "missing field `qubit_used`"},
      {R"({"twoQubitGate": {"czGate": {"gate error": {"param_list": [1, "x"], "qubit_used": []}}}})",
       R"(invalid type: string "x", expected )" + kF64},
      {R"({"twoQubitGate": {"czGate": {"gate error": {"param_list": [], "qubit_used": ["Q0", null]}}}})",
       "invalid type: null, expected a string"},
      {R"({"twoQubitGate": {"czGate": {"gate error": {"param_list": null, "qubit_used": []}}}})",
       "invalid type: null, expected a sequence"},
      // The first fault in key order wins; missing keys only after the rest.
      {R"({"qubit": 1, "overview": 2})", "invalid type: integer `2`, expected struct Overview"},
      {R"({"overview": {"qubits": [], "coupler_map": {}, "T1": "a", "T2": "b"}})",
       R"(invalid type: string "a", expected )" + kF64},
      {R"({"overview": {"coupler_map": 1}})", "invalid type: integer `1`, expected a map"},
      {R"({"calibrationTime": 5, "overview": {}})", "invalid type: integer `5`, expected a string"},
      {R"({"overview": {"T1": "x"}})", R"(invalid type: string "x", expected )" + kF64},
      {R"({"overview": {"T1": 1}})", "missing field `qubits`"},
      // Quotes and backslashes in a found string are escaped.
      {R"({"computerId": 1, "disabledQubits": 2})", "invalid type: integer `1`, expected a string"},
      {R"({"overview": {"qubits": [], "coupler_map": {}, "T2": "a\"b\\c"}})",
       R"(invalid type: string "a\"b\\c", expected )" + kF64},
  };
  // For {"qubit": 1, "overview": 2} only the overview fault is reported, though "qubit" comes
  // first in the text. {"overview": {"coupler_map": 1}} reports the bad map, not the missing
  // qubits.
  for (const auto& [text, message] : cases) EXPECT_EQ(decode_failure(text), message) << text;
}

TEST(RawConfig, AbsentAndNullMembersAreAbsent) {
  // Absence by any route, whether an empty object, eight nulls in array form or explicit null
  // values, leaves each member of RawConfig unset.
  const char* documents[] = {"{}", "[null,null,null,null,null,null,null,null]",
                             R"({"overview": null, "readout": null, "calibrationTime": null})"};
  for (const char* text : documents) {
    auto decoded = RawConfig::from_json(parsed(text));
    ASSERT_TRUE(decoded.ok()) << text;
    EXPECT_FALSE(decoded->overview || decoded->qubit || decoded->readout ||
                 decoded->two_qubit_gate || decoded->calibration_time || decoded->computer_id ||
                 decoded->disabled_qubits || decoded->disabled_couplers)
        << text;
  }
  // An empty readout section, in either form, still gives a ReadoutSection; only its readoutArray
  // is absent.
  for (const char* readout : {R"({"readout": {}})", R"({"readout": [null]})"}) {
    auto decoded = RawConfig::from_json(parsed(readout));
    ASSERT_TRUE(decoded.ok() && decoded->readout) << readout;
    EXPECT_FALSE(decoded->readout->readout_array) << readout;
  }
}

TEST(RawConfig, ReadsNumbersAsDoublesAndSkipsUnknownKeys) {
  // Integer, negative and exponent forms all become doubles. "extra", "Overview", "czgate",
  // "gate_error" and the two respellings of "Readout Error" match no declared key. So their
  // values, even an object that is no ParamArray or a string where a record belongs, are skipped
  // without error.
  auto decoded = RawConfig::from_json(parsed(R"({
    "overview": {"qubits": ["Q0"], "coupler_map": {"C": ["Q0", "Q1"]},
                 "T1": 30, "T2": -2, "cz_error": 1e2, "readout_error": null, "extra": [[{}]]},
    "readout": {"readoutArray": {"Readout error": 5, "readout Error": {},
                                 "|0> readout fidelity": {"param_list": [1], "qubit_used": ["Q0"]}}},
    "qubit": {"singleQubit": {"gate_error": "ignored"}},
    "twoQubitGate": {"czgate": 1},
    "Overview": "ignored"
  })"));
  ASSERT_TRUE(decoded.ok()) << decoded.error().description;
  const Overview& overview = *decoded->overview;
  EXPECT_EQ(overview.t1, 30.0);
  EXPECT_EQ(overview.t2, -2.0);
  EXPECT_EQ(overview.cz_error, 100.0);
  // A null value reads as absent, and so does a key never given.
  EXPECT_FALSE(overview.readout_error || overview.single_qubit_gate_error);
  // The entry is kept though "Q1" is not among the qubits, so decoding does not check coupler
  // names against the qubit list.
  ASSERT_EQ(overview.coupler_map.size(), 1u);
  EXPECT_EQ(overview.coupler_map[0].name, "C");
  ASSERT_EQ(overview.coupler_map[0].qubits.size(), 2u);
  EXPECT_EQ(overview.coupler_map[0].qubits[0], "Q0");
  EXPECT_EQ(overview.coupler_map[0].qubits[1], "Q1");
  const ReadoutArray& readout = *decoded->readout->readout_array;
  EXPECT_FALSE(readout.readout_error || readout.readout_fidelity_1);
  EXPECT_EQ(readout.readout_fidelity_0->param_list, std::vector<double>{1.0});
  // singleQubit and czGate are present but hold nothing, since their only keys were misspelt.
  EXPECT_FALSE(decoded->qubit->single_qubit->gate_error);
  EXPECT_FALSE(decoded->two_qubit_gate->cz_gate);
}

}  // namespace
}  // namespace vemra::norvale
