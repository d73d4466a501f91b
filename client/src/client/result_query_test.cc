#include "client/result_query.h"

#include <gtest/gtest.h>

#include "client/norvale_client.h"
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

}  // namespace
}  // namespace vemra::norvale
