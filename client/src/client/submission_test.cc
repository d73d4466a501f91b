/*
 * Tests NorvaleClient::submit against a scripted network. It covers how circuits are split into
 * requests, the exact body written, how circuit objects are converted, which inputs are refused
 * before anything is sent, and how replies become the task record. Each test queues replies in
 * order, then inspects the requests the network recorded.
 */
#include "client/submission.h"

#include <gtest/gtest.h>

#include "client/norvale_client.h"
#include "client/testing/scripted_network.h"
#include "tova/circuit_to_tova.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

constexpr std::int64_t kNow = 1'700'000'000;
// The URL the client builds from the domain "platform.test".
const std::string kUrl = "https://platform.test/ruvo-quantum/sdk/experiment/submit";

// A successful reply body with code 0 and the given ids as data.query_ids.
std::string ids_reply(std::vector<std::string> ids) {
  json::Value data = json::Value::object();
  data["query_ids"] = ids;
  return json::Value{{"code", 0}, {"data", data}}.dump();
}

// Makes n distinct TOVA texts "H Q0", "H Q1" and so on, so a text's position can be read back from
// the body.
std::vector<CircuitInput> circuits(std::size_t n) {
  std::vector<CircuitInput> list;
  for (std::size_t i = 0; i < n; ++i) list.push_back(TovaText{"H Q" + std::to_string(i)});
  return list;
}

Circuit circuit_of(std::vector<Operation> data) {
  Circuit circuit;
  circuit.data = std::move(data);
  return circuit;
}

// A single-qubit operation on qubit 0 with the given parameters.
Operation on_qubit_0(Instruction instruction, std::vector<Param> params = {}) {
  return {std::move(instruction), {Qubit{0}}, SmallVector<Param, 3>(std::span<const Param>(params)),
          std::nullopt};
}

// A circuit the TOVA writer accepts.
const Circuit kWritable = circuit_of({on_qubit_0(Instruction::standard(StandardGate::H)),
                                      on_qubit_0(Instruction::standard(StandardGate::RX),
                                                 {Param::fixed(1.5707963267948966)}),
                                      on_qubit_0(Instruction::directive(DirectiveKind::Measure))});
// The writer refuses this circuit because of the reset.
const Circuit kRefused = circuit_of({on_qubit_0(Instruction::standard(StandardGate::H)),
                                     on_qubit_0(Instruction::directive(DirectiveKind::Reset))});
// The writer refuses this one for another reason: a delay without its tick parameter.
const Circuit kRefusedOtherwise = circuit_of({on_qubit_0(Instruction::delay())});

class SubmissionTest : public ::testing::Test {
 protected:
  // Each call makes a new client with saving off and credentials stamped at kNow.
  std::shared_ptr<NorvaleClient> client() {
    NorvaleConfig config;
    config.domain = "platform.test";
    config.save_credentials = false;
    return NorvaleClient::create(config, {"key", "token", kNow}, net.environment(clock)).value();
  }
  Result<TaskRecord, ClientError> submit(std::vector<CircuitInput> list, std::uint64_t shots = 100,
                                         std::string device = "norvale-kc",
                                         CalibrationMode mode = CalibrationMode::Auto) {
    return client()->submit(std::move(list), shots, std::move(device), mode);
  }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>(kNow);
  ScriptedNetwork net;
};

TEST_F(SubmissionTest, SendsChunksOfAtMostFifty) {
  // 50 circuits fit one request; 51 and 120 spill into later ones, the last chunk holding the
  // remainder.
  const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
      {1, {1}}, {50, {50}}, {51, {50, 1}}, {120, {50, 50, 20}},
  };
  for (const auto& [n, chunks] : cases) {
    net.clear();
    // One reply per expected chunk, each with one id, so task_ids must end with one id per chunk.
    for (std::size_t c = 0; c < chunks.size(); ++c) net.reply(200, ids_reply({"t" + std::to_string(c)}));
    auto task = submit(circuits(n));
    ASSERT_TRUE(task.ok()) << task.error().fmt();
    const auto sent = net.sent();
    ASSERT_EQ(sent.size(), chunks.size()) << n;
    std::size_t next = 0;
    for (std::size_t c = 0; c < chunks.size(); ++c) {
      EXPECT_EQ(sent[c].request.method, "POST");
      EXPECT_EQ(sent[c].request.url, kUrl);
      const json::Value& body = std::get<http::JsonBody>(sent[c].request.body).value;
      ASSERT_EQ(body["circuit"].size(), chunks[c]);
      // The first text of each chunk must follow on from the previous chunk, which proves order is
      // kept across requests.
      EXPECT_EQ(body["circuit"][0], "H Q" + std::to_string(next));
      next += chunks[c];
    }
    EXPECT_EQ(task->task_ids.size(), chunks.size());
  }
}

TEST_F(SubmissionTest, WritesTheBodyCompactWithSortedKeys) {
  net.reply(200, ids_reply({"a"}));
  // Shots at the largest 64-bit value, and texts with a newline, quotes, a backslash, non-ASCII
  // bytes and nothing at all.
  ASSERT_TRUE(submit({TovaText{"H Q1\nM Q1"}, TovaText{"\"q\" \\ \xc3\xa9"}, TovaText{""}},
                     18446744073709551615ull)
                  .ok());
  const auto sent = net.sent();
  const json::Value& body = std::get<http::JsonBody>(sent[0].request.body).value;
  // The output is compact with keys in sorted order; newline, quote and backslash are escaped, the
  // non-ASCII bytes pass through raw, and shots is written as an exact integer.
  EXPECT_EQ(body.dump(),
            R"({"circuit":["H Q1\nM Q1","\"q\" \\ )" "\xc3\xa9" R"(",""],"computerCode":"norvale-kc",)"
            R"("is_verify":true,"language":"tova","name":"","shots":18446744073709551615})");
}

TEST_F(SubmissionTest, SendsCircuitsAsTheWriterWritesThem) {
  net.reply(200, ids_reply({"a", "b", "c"}));
  // An empty Circuit is written as the empty text.
  ASSERT_TRUE(submit({TovaText{"X Q1"}, kWritable, Circuit{}}).ok());
  const auto sent = net.sent();
  ASSERT_EQ(sent.size(), 1u);
  const json::Value& body = std::get<http::JsonBody>(sent[0].request.body).value;
  EXPECT_EQ(body["circuit"], (json::Value{"X Q1", circuit_to_tova(kWritable).value(), ""}));
  // Pins the writer's text: one line per operation, with the angle written as pi/2.
  EXPECT_EQ(body["circuit"][1], "H Q0\nRX Q0 pi/2\nM Q0\n");
}

TEST_F(SubmissionTest, ARefusedCircuitSendsNothing) {
  const std::string refused =
      "Circuit-to-TOVA conversion error: Unsupported gate 'Reset': it is not represented by the "
      "TOVA circuit format";
  struct Case {
    std::vector<CircuitInput> list;
    std::string message;
  };
  // Also when the refused circuit would only go in a later chunk.
  std::vector<CircuitInput> after_a_full_chunk = circuits(kCircuitsPerRequest);
  // The refused circuit is the 51st, so it would only go in the second chunk.
  after_a_full_chunk.push_back(kRefused);
  Case cases[] = {
      {std::move(after_a_full_chunk), refused},
      {{TovaText{"H Q0"}, kRefused}, refused},
      {{kWritable, kRefused, TovaText{"H Q0"}}, refused},
      // The first refusal is the one reported.
      {{kWritable, kRefused, kRefusedOtherwise}, refused},
      {{kRefusedOtherwise, kRefused},
       "Circuit-to-TOVA conversion error: Invalid TOVA delay parameter: TOVA delay requires "
       "exactly one tick parameter"},
  };
  // Each case fails with a conversion error; the check after the loop confirms that no case sent a
  // request.
  for (Case& c : cases) {
    auto task = submit(std::move(c.list));
    ASSERT_FALSE(task.ok());
    EXPECT_EQ(task.error().kind(), ClientError::Kind::Conversion);
    EXPECT_EQ(task.error().fmt(), c.message);
  }
  // Circuits are looked at only after the arguments and the device.
  EXPECT_EQ(submit({kRefused}, 0).error().fmt(), "Invalid input: shots must be greater than zero");
  // Device names are matched case-sensitively, so "Norvale-kc" is unknown.
  EXPECT_EQ(submit({kRefused}, 1, "Norvale-kc").error().fmt(), "Device not found: 'Norvale-kc'");
  EXPECT_TRUE(net.sent().empty());
}

TEST_F(SubmissionTest, KeepsEveryIdInOrderAndWhatWasAsked) {
  net.reply(200, ids_reply({"a", "b", "c"}));  // more ids than circuits: taken as they come
  // An empty id list is accepted, and the third chunk's single circuit adds "d".
  net.reply(200, ids_reply({}));
  net.reply(200, ids_reply({"d"}));
  // Moves the fake clock on by a quarter second, which shows up as .25 in submitted_at.
  clock->advance({0, 250'000'000});
  // 101 circuits make three requests, of 50, 50 and 1.
  auto task = submit(circuits(101), 7, "norvale_sim", CalibrationMode::Disabled);
  ASSERT_TRUE(task.ok());
  EXPECT_EQ(task->task_ids, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(task->device_name, "norvale_sim");
  EXPECT_EQ(task->shots, 7u);
  EXPECT_EQ(task->calibration_mode, CalibrationMode::Disabled);
  EXPECT_EQ(format_utc_date_time(task->submitted_at), "2023-11-14 22:13:20.25 +00:00:00");
  EXPECT_NE(task->client, nullptr);
}

TEST_F(SubmissionTest, AFailedChunkStopsTheSubmissionAndReturnsNoIds) {
  net.reply(200, ids_reply({"a"}));
  // A null data field fails the second chunk; the third reply is left unused and no ids come back.
  net.reply(200, R"({"code":0,"data":null})");
  net.reply(200, ids_reply({"c"}));
  auto task = submit(circuits(120));
  ASSERT_FALSE(task.ok());
  EXPECT_EQ(task.error().fmt(), "API error (code=0): response 'data' field is null");
  EXPECT_EQ(net.sent().size(), 2u);
  EXPECT_EQ(net.unused(), 1u);
}

TEST_F(SubmissionTest, RefusesBeforeAnyRequest) {
  struct Case {
    std::size_t circuits;
    std::uint64_t shots;
    const char* device;
    CalibrationMode mode;
    std::string message;
  };
  // For a photonic device, an Enabled calibration mode is refused before the device type is, while
  // Auto gets through to the device-type refusal.
  const Case cases[] = {
      {0, 0, "nor", CalibrationMode::Auto, "Invalid input: circuit list must not be empty"},
      {1, 0, "nor", CalibrationMode::Auto, "Invalid input: shots must be greater than zero"},
      {1, 1, "Norvale-kc", CalibrationMode::Disabled, "Device not found: 'Norvale-kc'"},
      {1, 1, "", CalibrationMode::Auto, "Device not found: ''"},
      {1, 1, "norvale-p", CalibrationMode::Enabled,
       "Invalid input: readout calibration is only supported for superconducting devices: norvale-p"},
      {1, 1, "norvale-p", CalibrationMode::Auto,
       "Invalid input: task submission is only supported for superconducting devices and simulators: norvale-p"},
      {1, 1, "norvale-ion", CalibrationMode::Disabled,
       "Invalid input: task submission is only supported for superconducting devices and simulators: norvale-ion"},
      {1, 1, "norvale_sim", CalibrationMode::Enabled,
       "Invalid input: readout calibration is only supported for superconducting devices: norvale_sim"},
  };
  for (const Case& c : cases) {
    auto task = submit(circuits(c.circuits), c.shots, c.device, c.mode);
    ASSERT_FALSE(task.ok()) << c.message;
    EXPECT_EQ(task.error().fmt(), c.message);
  }
  EXPECT_TRUE(net.sent().empty());
}

TEST_F(SubmissionTest, ARepliedBodyWithoutIdsIsUndecodable) {
  // A missing query_ids, a non-string id and a string in place of the list all fail to decode.
  for (const char* body : {R"({"code":0,"data":{}})", R"({"code":0,"data":{"query_ids":[1]}})",
                           R"({"code":0,"data":{"query_ids":"a"}})"}) {
    net.clear();
    net.reply(200, body);
    auto task = submit(circuits(1));
    ASSERT_FALSE(task.ok());
    EXPECT_EQ(task.error().fmt(), "HTTP request failed: error decoding response body") << body;
  }
  net.clear();
  // A data array is read by position, its first element being the id list.
  net.reply(200, R"({"code":0,"data":[["x","y"]]})");
  EXPECT_EQ(submit(circuits(1)).value().task_ids, (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace vemra::norvale
