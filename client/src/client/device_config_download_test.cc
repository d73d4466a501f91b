/*
 * Tests NorvaleClient::download_device_config against a ScriptedNetwork that hands out queued
 * replies one per request and records what was sent. The fake clock stands at the same second the
 * token was obtained, so the token is fresh and the single recorded request shows nothing else was
 * sent. The tests cover the request's method, URL, body and token header; data sent as an object
 * or as JSON text in a string; names refused before any request; percent-encoding of the name; and
 * the error kind and text for each kind of failing reply.
 */
#include <gtest/gtest.h>

#include "client/norvale_client.h"
#include "client/testing/scripted_network.h"
#include "device_config/testing/summary.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

// The token's stamp equals the clock's time, so its age is 0 and it is fresh.
constexpr std::int64_t kNow = 1'700'000'000;
const std::string kPath = "https://platform.test/ruvo-quantum/sdk/experiment/download/config/";

// Qubits Q0..Q3 with Q2 disabled, a chain of couplers and readout data.
json::Value document() {
  // Q2 is disabled, so couplers C1 and C2, which touch it, drop out and only C0 between Q0 and Q1
  // remains. The |1> list is given for Q1 then Q0, so 0.91 and 0.92 come out reordered to Q0, Q1
  // as 0.92, 0.91.
  return json::parse(R"({
    "calibrationTime": "2024-05-01 08:00:00", "disabledQubits": "Q2",
    "overview": {"qubits": ["Q0", "Q1", "Q2", "Q3"],
                 "coupler_map": {"C0": ["Q0", "Q1"], "C1": ["Q1", "Q2"], "C2": ["Q2", "Q3"]}},
    "readout": {"readoutArray": {
      "|0> readout fidelity": {"param_list": [0.97, 0.96], "qubit_used": ["Q0", "Q1"]},
      "|1> readout fidelity": {"param_list": [0.91, 0.92], "qubit_used": ["Q1", "Q0"]}}}
  })").value();
}

// Given a string, the data field becomes a JSON string, the text form that the download unwraps
// before reading.
std::string reply_with(const json::Value& data) {
  return json::Value{{"code", 0}, {"message", "success"}, {"data", data}}.dump();
}

// Each download builds a new client that does not save credentials, while net and clock live in
// the fixture, so queued replies are consumed across downloads in order.
class DeviceConfigDownloadTest : public ::testing::Test {
 protected:
  Result<DeviceConfig, ClientError> download(std::string_view name = "norvale-kc") {
    NorvaleConfig config;
    config.domain = "platform.test";
    config.save_credentials = false;
    auto client = NorvaleClient::create(config, {"key", "token", kNow}, net.environment(clock));
    return client.value()->download_device_config(name);
  }
  // Success maps to "(downloaded)", so one string comparison checks either outcome.
  std::string failure(std::string_view name = "norvale-kc") {
    auto config = download(name);
    return config.ok() ? "(downloaded)" : config.error().fmt();
  }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>(kNow);
  ScriptedNetwork net;
};

TEST_F(DeviceConfigDownloadTest, GetsTheDevicesDocumentAndBuildsBothParts) {
  net.reply(200, reply_with(document()));
  auto config = download("norvale-kc");
  ASSERT_TRUE(config.ok()) << config.error().fmt();
  const auto sent = net.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request.method, "GET");
  EXPECT_EQ(sent[0].request.url, kPath + "norvale-kc");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sent[0].request.body));
  // The stored access token is sent in the "basictoken" header.
  EXPECT_EQ(http::first_header(sent[0].request.headers, "basictoken"), "token");

  EXPECT_EQ(config->device.name(), "norvale-kc");
  EXPECT_EQ(config->device.qubits().size(), 4u);
  EXPECT_EQ(config->device.topology().couplings(),
            (std::vector<Coupling>{{PhysicalQubit{Qubit{0}}, PhysicalQubit{Qubit{1}}, "C0"}}));
  EXPECT_EQ(config->device.calibration_time()->to_string(), "2024-05-01 08:00:00");
  EXPECT_EQ(config->readout_calibration,
            (ReadoutCalibration{{"Q0", "Q1"}, {0.97, 0.96}, {0.92, 0.91}}));
}

TEST_F(DeviceConfigDownloadTest, DataAsJsonTextGivesTheSameConfig) {
  net.reply(200, reply_with(document()));
  // The text is padded with whitespace on both sides, which JSON allows around a value, so it must
  // give the same configuration as the object.
  net.reply(200, reply_with(" \t\r\n" + document().dump() + "\n"));
  auto as_object = download();
  auto as_text = download();
  ASSERT_TRUE(as_object.ok() && as_text.ok());
  EXPECT_EQ(as_text->device.qubits(), as_object->device.qubits());
  EXPECT_EQ(as_text->device.invalid_qubits(), as_object->device.invalid_qubits());
  EXPECT_EQ(as_text->device.topology().couplings(), as_object->device.topology().couplings());
  EXPECT_EQ(as_text->device.calibration_time(), as_object->device.calibration_time());
  EXPECT_EQ(as_text->readout_calibration, as_object->readout_calibration);
}

// The data is read as the reply wrote it, as an object or as JSON text in a
// string; either way a document whose keys repeat or come in any order gives
// what its JSON tree gives.
TEST_F(DeviceConfigDownloadTest, DataGivesWhatItsTreeGives) {
  // "overview" and coupler "C2" each appear twice; the expected result comes from the parsed tree,
  // so the check holds whatever the tree keeps for repeated keys.
  const std::string data = R"({"overview": 5, "overview": {"qubits": ["Q0", "Q1", "Q2"],
      "coupler_map": {"C2": ["Q1", "Q2"], "C10": ["Q0", "Q1"], "C2": ["Q2", "Q1"]}},
      "qubit": {"relatime": {"T1": {"param_list": [30, 31], "qubit_used": ["Q1", "Q0"]}}}})";
  const auto expected = device_config_from_json("norvale-kc", json::parse(data).value());
  ASSERT_TRUE(expected.ok());
  // The first reply places the data in the envelope as an object and the second as text; form only
  // labels each pass.
  net.reply(200, R"({"code": 0, "data": )" + data + "}");
  net.reply(200, reply_with(data));
  for (const char* form : {"object", "text"}) {
    auto config = download();
    ASSERT_TRUE(config.ok()) << form << ": " << config.error().fmt();
    EXPECT_EQ(testing::summary(*config), testing::summary(*expected)) << form;
  }
}

// Each refused name fails before any request, so nothing is sent; "norvale" is accepted, and a
// document with no qubits or couplers downloads.
TEST_F(DeviceConfigDownloadTest, OnlySuperconductingDevicesAreAsked) {
  for (const char* name : {"norvale_sim", "norvale-px", "norvale-p1", "norvale-ion2", "norval",
                           "Norvale-ka", "partner-q20", ""}) {
    EXPECT_EQ(failure(name),
              std::string("Invalid input: device configuration download is only supported for "
                          "superconducting devices: ") + name);
  }
  EXPECT_TRUE(net.sent().empty());

  net.reply(200, reply_with(json::Value{{"overview", {{"qubits", json::Value::array()},
                                                      {"coupler_map", json::Value::object()}}}}));
  EXPECT_EQ(failure("norvale"), "(downloaded)");
  EXPECT_EQ(net.sent().at(0).request.url, kPath + "norvale");
}

// The space, "#", the two bytes of é, "/", "?" and byte 0x01 are each percent-encoded, so the
// whole name stays a single path segment.
TEST_F(DeviceConfigDownloadTest, TheNameIsOnePercentEncodedPathSegment) {
  net.reply(200, reply_with(json::Value{{"overview", {{"qubits", json::Value::array()},
                                                      {"coupler_map", json::Value::object()}}}}));
  auto config = download("norvale x#\xc3\xa9/?\x01");
  ASSERT_TRUE(config.ok()) << config.error().fmt();
  EXPECT_EQ(net.sent().at(0).request.url, kPath + "norvale%20x%23%C3%A9%2F%3F%01");
  EXPECT_EQ(config->device.name(), "norvale x#\xc3\xa9/?\x01");  // the name itself as given
}

// 128 nested arrays exceed the reader's recursion limit at column 128, while 127 parse and fail
// only on type. The envelope adds one level of nesting, so 127 levels sent as data break the
// reply's decoding. A form feed is not JSON whitespace, so it counts as trailing characters.
TEST_F(DeviceConfigDownloadTest, ReportsEachFailureWithItsKindAndText) {
  const std::string nested_127 = std::string(127, '[') + std::string(127, ']');
  const std::string nested_128 = std::string(128, '[') + std::string(128, ']');
  const struct {
    const char* what;
    std::string body;
    std::string message;
  } cases[] = {
      {"platform code", R"({"code": 7, "message": "no such device"})", "API error (code=7): no such device"},
      {"code without message", R"({"code": 7})", "API error (code=7): API error code 7"},
      {"data null", R"({"code": 0, "data": null})", "API error (code=0): response 'data' field is null"},
      {"data absent", R"({"code": 0})", "API error (code=0): response 'data' field is null"},
      {"text empty", reply_with(""), "JSON error: EOF while parsing a value at line 1 column 0"},
      {"text with two values", reply_with("{} {}"), "JSON error: trailing characters at line 1 column 4"},
      {"text with a form feed", reply_with("{}\f"), "JSON error: trailing characters at line 1 column 3"},
      {"text of 128 levels", reply_with(nested_128),
       "JSON error: recursion limit exceeded at line 1 column 128"},
      {"text of 127 levels", reply_with(nested_127),
       "JSON error: invalid type: sequence, expected a string"},
      {"text of a number", reply_with("5"), "JSON error: invalid type: integer `5`, expected struct RawConfig"},
      {"a number", reply_with(5), "JSON error: invalid type: integer `5`, expected struct RawConfig"},
      {"no overview", reply_with(json::Value::object()),
       "Invalid input: config JSON missing 'overview' section"},
      {"topology refused",
       reply_with(json::parse(R"({"overview": {"qubits": ["Q1"], "coupler_map": {"C": ["Q1", "Q1"]}}})").value()),
       "Invalid input: failed to build topology: Self coupling (PhysicalQubit(Qubit(1)) -> "
       "PhysicalQubit(Qubit(1))) is not allowed"},
      {"not an envelope", "[]", "HTTP request failed: error decoding response body"},
      {"data given twice", R"({"code": 0, "data": {}, "data": null})",
       "HTTP request failed: error decoding response body"},
      // The envelope is one level of the reply's nesting.
      {"data of 127 levels", R"({"code": 0, "data": )" + nested_127 + "}",
       "HTTP request failed: error decoding response body"},
      // A document read from the reply's text fails without a place, as one
      // read from its tree does.
      {"a bad section", R"({"code": 0, "data": {"overview": 5}})",
       "JSON error: invalid type: integer `5`, expected struct Overview"},
      {"text of a bad section", reply_with(R"({"overview": 5})"),
       "JSON error: invalid type: integer `5`, expected struct Overview"},
  };
  // Clearing the network between cases leaves each case only its own reply.
  for (const auto& c : cases) {
    net.clear();
    net.reply(200, c.body);
    EXPECT_EQ(failure(), c.message) << c.what;
  }
}

}  // namespace
}  // namespace vemra::norvale
