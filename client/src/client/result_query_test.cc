#include "client/result_query.h"

#include <gtest/gtest.h>

#include "client/norvale_client.h"
#include "client/result_conversion.h"
#include "client/testing/scripted_network.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

std::string query_reply(const std::string& entries) {
  return R"({"code":0,"data":{"experimentResultModelList":[)" + entries + "]}}";
}

class ResultQueryTest : public ::testing::Test {
 protected:
  std::shared_ptr<NorvaleClient> client() {
    NorvaleConfig config;
    config.domain = "platform.test";
    return NorvaleClient::create(config, {"key", "token", clock->unix_seconds()},
                                 net.environment(clock))
        .value();
  }
  // Task ids of the results, or the error's message.
  std::string fetch(const std::string& entries, std::vector<std::string> ids = {"a"}) {
    net.clear();
    net.reply(200, query_reply(entries));
    auto results = client()->fetch_results(ids, 100);
    if (!results.ok()) return results.error().fmt();
    std::string out;
    for (const ExecutionResult& r : results.value()) out += (out.empty() ? "" : ",") + r.task_id;
    return out;
  }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  ScriptedNetwork net;
};

TEST_F(ResultQueryTest, AsksForAllIdsInOneRequest) {
  fetch("", {"x", "y"});
  fetch("", {});
  const auto sent = net.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request.method, "POST");
  EXPECT_EQ(sent[0].request.url, "https://platform.test/ruvo-quantum/sdk/experiment/result/find");
  EXPECT_EQ(std::get<http::JsonBody>(sent[0].request.body).value.dump(), R"({"query_ids":[]})");
}

TEST_F(ResultQueryTest, TakesFinishedEntriesInTheRepliesOrder) {
  const std::string rows = R"("resultStatus":[[0],[1]])";
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {R"({"queryId":"b",)" + rows + R"(},{"experimentTaskId":"a",)" + rows + "}", "b,a"},
      {R"({"query_id":42,)" + rows + R"(},{"experimentTaskId":-7,)" + rows + "}", "42,-7"},
      {R"({"experimentTaskId":1.5,)" + rows + R"(},{)" + rows + R"(},{"experimentTaskId":true,)" + rows + "}",
       "1.5,unknown,unknown"},
      {R"({"experimentTaskId":1e23,)" + rows + R"(},{"experimentTaskId":2E0,)" + rows + "}", "1e+23,2.0"},
      {R"({"experimentTaskId":"p","probability":{"1":1}},{"experimentTaskId":"n"})", "p"},
      {R"({"experimentTaskId":"f","resultStatus":[[0]],"probability":{"1":1}})", "f"},
      {R"({"experimentTaskId":"z","resultStatus":[[0]],"probability":{}})", ""},
      {R"(["t1",null],["t2",2,[[0],[0]]],["t3",null,null,"{\"0\":1}"])", "t2,t3"},
      {R"({"experimentTaskId":"s","status":null,)" + rows + "}", "s"},
  };
  for (const auto& [entries, ids] : cases) EXPECT_EQ(fetch(entries), ids) << entries;
}

TEST_F(ResultQueryTest, AnUnreadableEntryFailsTheWholeQuery) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"experimentTaskId":"a","query_id":"b"})", "JSON error: duplicate field `experimentTaskId`"},
      {R"({"queryId":"a","query_id":"b"})", "JSON error: duplicate field `experimentTaskId`"},
      {R"({"status":2.5})", "JSON error: invalid type: floating point `2.5`, expected i64"},
      {R"({"status":9223372036854775808})",
       "JSON error: invalid value: integer `9223372036854775808`, expected i64"},
      {R"(["t1"])", "JSON error: invalid length 1, expected struct RawResult with 4 elements"},
      {"[]", "JSON error: invalid length 1, expected struct RawResult with 4 elements"},
      {R"(["t",1,2,3,4])", "JSON error: invalid length 5, expected fewer elements in array"},
      {R"("t")", "JSON error: invalid type: string \"t\", expected struct RawResult"},
  };
  for (const auto& [entries, message] : cases)
    EXPECT_EQ(fetch(R"({"experimentTaskId":"ok","resultStatus":[[0],[1]]},)" + entries), message);
}

TEST_F(ResultQueryTest, EnvelopeAndShapeFailures) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"code":0,"data":null})", "API error (code=0): response 'data' field is null"},
      {R"({"code":0,"data":{}})", "HTTP request failed: error decoding response body"},
      {R"({"code":0,"data":{"experimentResultModelList":{}}})",
       "HTTP request failed: error decoding response body"},
      {R"({"code":5,"message":"no"})", "API error (code=5): no"},
  };
  for (const auto& [body, message] : cases) {
    net.clear();
    net.reply(200, body);
    auto results = client()->fetch_results({"a"}, 1);
    ASSERT_FALSE(results.ok());
    EXPECT_EQ(results.error().fmt(), message);
  }
}

// Shot rows of `width` measured qubits 0 to width - 1: ten shots, of which
// four read 1 on qubit 0 and every other qubit reads 0.
std::string shot_rows(int width) {
  std::string qubits, zeros, one;
  for (int q = 0; q < width; ++q) {
    qubits += (q ? "," : "") + std::to_string(q);
    zeros += q ? ",0" : "0";
    one += q ? ",0" : "1";
  }
  std::string rows = "[[" + qubits + "]";
  for (int shot = 0; shot < 10; ++shot) rows += shot < 6 ? ",[" + zeros + "]" : ",[" + one + "]";
  return rows + "]";
}

std::string shot_entry(const std::string& id, int width) {
  return R"({"experimentTaskId":")" + id + R"(","resultStatus":)" + shot_rows(width) + "}";
}

class MitigatedQueryTest : public ResultQueryTest {
 protected:
  // Per result, its task id and how many of the 100 shots read 1 on qubit 0
  // (40 raw, 43 corrected), or the error's message.
  std::string fetch_corrected(const std::string& entries, const MitigationChoice* choice) {
    net.clear();
    net.reply(200, query_reply(entries));
    auto results = client()->fetch_results({"a"}, 100, choice);
    if (!results.ok()) return results.error().fmt();
    std::string out;
    for (const ExecutionResult& r : results.value()) {
      std::uint64_t ones = 0;
      for (const auto& [key, n] : r.counts)
        if (key.words()[0] == 1) ones += n;
      out += (out.empty() ? "" : ",") + r.task_id + ":" + std::to_string(ones);
    }
    return out;
  }

  const ReadoutFidelityMap fidelities{{0, {0.9, 0.8}}};
};

TEST_F(MitigatedQueryTest, CorrectsShotRowResultsByModeAndWidth) {
  // Counts of 6 and 4 out of 100 shots: raw they stay 6 and 4.
  const std::string reply = shot_entry("w1", 1) + "," + shot_entry("w14", 14) + "," +
                            shot_entry("w15", 15) + "," + shot_entry("w20", 20) +
                            R"(,{"experimentTaskId":"p","probability":{"0":0.6,"1":0.4}})";
  const MitigationChoice enabled{CalibrationMode::Enabled, fidelities};
  const MitigationChoice automatic{CalibrationMode::Auto, fidelities};
  const MitigationChoice disabled{CalibrationMode::Disabled, fidelities};
  EXPECT_EQ(fetch_corrected(reply, nullptr), "w1:4,w14:4,w15:4,w20:4,p:40");
  EXPECT_EQ(fetch_corrected(reply, &enabled), "w1:43,w14:43,w15:43,w20:43,p:40");
  EXPECT_EQ(fetch_corrected(reply, &automatic), "w1:43,w14:43,w15:4,w20:4,p:40");
  EXPECT_EQ(fetch_corrected(reply, &disabled), "w1:4,w14:4,w15:4,w20:4,p:40");
}

TEST_F(MitigatedQueryTest, AResultTooWideToCorrectFailsTheQueryInModeEnabled) {
  const std::string reply = shot_entry("w1", 1) + "," + shot_entry("w25", 25);
  const MitigationChoice enabled{CalibrationMode::Enabled, fidelities};
  const MitigationChoice automatic{CalibrationMode::Auto, fidelities};
  EXPECT_EQ(fetch_corrected(reply, &enabled),
            "Invalid input: readout-error mitigation handles at most 24 measured qubits (a 128 MiB "
            "probability vector); this result has 25 measured qubits");
  EXPECT_EQ(fetch_corrected(reply, &automatic), "w1:43,w25:4");
}

}  // namespace
}  // namespace vemra::norvale
