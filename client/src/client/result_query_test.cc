#include "client/result_query.h"

#include <gtest/gtest.h>

#include <map>

#include "client/api_response.h"
#include "client/norvale_client.h"
#include "client/result_conversion.h"
#include "client/testing/scripted_task.h"
#include "client/testing/wide_reply.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

std::string query_reply(const std::string& entries) {
  return R"({"code":0,"data":{"experimentResultModelList":[)" + entries + "]}}";
}

class ResultQueryTest : public ::testing::Test {
 protected:
  std::shared_ptr<NorvaleClient> client() { return testing::scripted_client(net, clock); }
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

struct ReadingCase {
  std::string entries;
  std::string results;
};

class ReadingTest : public ResultQueryTest {
 protected:
  // The results of a reply as "id:qubits:{text=count,...}" each, the counts
  // in ascending order of their texts, or the error's message.
  std::string results_of(const std::string& body) {
    net.clear();
    net.reply(200, body);
    auto results = client()->fetch_results({"a"}, 100);
    if (!results.ok()) return results.error().fmt();
    std::string out;
    for (const ExecutionResult& r : results.value()) {
      std::map<std::string, std::uint64_t> counts;
      for (const auto& [bits, n] : r.counts) counts[bits.to_text(r.num_bits)] = n;
      out += (out.empty() ? "" : " ") + r.task_id + ":";
      for (const Qubit q : r.qubits) out += std::to_string(q.index) + ".";
      out += ":{";
      for (const auto& [text, n] : counts) out += text + "=" + std::to_string(n) + ",";
      out += "}";
    }
    return out;
  }

  void expect_results(const ReadingCase& c) {
    EXPECT_EQ(results_of(query_reply(c.entries)), c.results) << c.entries;
  }
};

TEST_F(ReadingTest, CountsShotRowsAsTheyAreRead) {
  const ReadingCase cases[] = {
      // A nested value is one element of its row, and reads as 0.
      {R"({"queryId":"n","resultStatus":[[0,1],[1,[1,[1]]],[[1],1],[1,{"a":[1,1]}],[1,1]]})",
       "n:0.1.:{01=2,10=1,11=1,}"},
      // So is one in the qubit row, which is passed over there.
      {R"({"queryId":"q","resultStatus":[[0,[1,2],{"q":3},-4,5.0,"6",true,null,7],[1,1],[0,1,1]]})",
       "q:0.7.:{11=1,}"},
      // Rows that are not arrays, or too short or too long, are passed over.
      {R"({"queryId":"r","resultStatus":[[2,0],{"a":1},"x",7,null,[1],[1,0,0],[0,1]]})",
       "r:2.0.:{10=1,}"},
      // 1 is only the integer 1.
      {R"({"queryId":"o","resultStatus":[[0],[1.0],[1e0],[true],["1"],[-1],[1]]})",
       "o:0.:{0=5,1=1,}"},
      {R"({"queryId":"w","resultStatus":[[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65],)"
       R"([1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1],)"
       R"([1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]]})",
       "w:0.1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17.18.19.20.21.22.23.24.25.26.27.28.29.30.31."
       "32.33.34.35.36.37.38.39.40.41.42.43.44.45.46.47.48.49.50.51.52.53.54.55.56.57.58.59.60."
       "61.62.63.64.65.:{1" + std::string(64, '0') + "1=2,}"},
  };
  for (const ReadingCase& c : cases) expect_results(c);
}

// A wide qubit row followed by many rows that are not shots: each row must
// cost its own length, not the qubit row's width, or a reply of tens of
// megabytes takes minutes. The one row of full width is the one shot.
TEST(ReadingAWideReply, EachRowCostsItsOwnLength) {
#ifdef __OPTIMIZE__
  constexpr std::size_t width = 8'000'000, empty_rows = 6'000'000;
#else
  // Unoptimised, as the sanitised build is, every element costs tens of times
  // more, and so would every row at the qubit row's width.
  constexpr std::size_t width = 1'500'000, empty_rows = 1'000'000;
#endif
  const std::string reply = testing::wide_reply(width, empty_rows, {0, 64, width - 1});
  auto read = json::from_text<ApiResponse<QueryResponseData>>(reply);
  ASSERT_TRUE(read.ok()) << read.error().describe();
  ASSERT_TRUE(read.value().data);
  const std::vector<RawResult>& entries = read.value().data->experiment_result_model_list.entries;
  ASSERT_EQ(entries.size(), 1u);
  ASSERT_TRUE(entries[0].shot_counts);
  const ShotCounts& counts = *entries[0].shot_counts;
  EXPECT_EQ(counts.qubits.size(), width);
  std::vector<std::uint64_t> ones((width + 63) / 64);
  ones[0] = ones[1] = 1;
  ones.back() = std::uint64_t{1} << (width - 1) % 64;
  ASSERT_EQ(counts.counts.size(), 1u);
  EXPECT_TRUE(counts.counts.begin()->first == BitString(ones));
  EXPECT_EQ(counts.counts.begin()->second, 1u);
}

TEST_F(ReadingTest, ReadsEachEntryAsAnObjectReadWholeWould) {
  const ReadingCase cases[] = {
      // Shot rows win over a table whatever their order in the entry.
      {R"({"queryId":"p","probability":{"1":1},"resultStatus":[[0],[0]]})", "p:0.:{0=1,}"},
      {R"({"queryId":"p","probability":{"1":1},"resultStatus":[[0]]})", "p:0.:{1=100,}"},
      // Of a key written twice the later value counts, also for the id and
      // the status; it is no duplicate.
      {R"({"queryId":"a","queryId":"b","status":2.5,"status":1,"resultStatus":[[0],[1]]})",
       "b:0.:{1=1,}"},
      {R"({"queryId":"a","resultStatus":[[0],[1]],"resultStatus":null})", ""},
      {R"({"queryId":"a","probability":{"1":1},"probability":"{\"0\":0.5}"})", "a:0.:{0=50,}"},
      // Within a table too, the later value of a key counts.
      {R"({"queryId":"t","probability":{"0":0.2,"1":0.1,"0":0.7}})", "t:0.:{0=70,1=10,}"},
      {R"({"queryId":"t","probability":{"01":0.2,"01":"x"}})", ""},
      {R"({"queryId":"t","probability":{"01":0.0,"01":"x","1":0.5}})", "t:0.:{1=50,}"},
      {R"({"queryId":"t","probability":{"ab":0.5,"ab":null}})", ""},
      {R"({"queryId":"t","probability":{"ab":0.5}})", "t:0.1.:{}"},
      // The widest key that is an outcome sets the width.
      {R"({"queryId":"t","probability":{"1":0.25,"110":0.75,"abcdefgh":0.1}})",
       "t:0.1.2.:{001=25,110=75,}"},
      // Escaped keys read as their text.
      {R"({"query_id":"e","probability":{"10":0.25}})", "e:0.1.:{10=25,}"},
      // A table given as text that is not one JSON object is no table.
      {R"({"queryId":"m","probability":"{\"0\": 1","resultStatus":null})", ""},
      {R"({"queryId":"m","probability":"{\"0\": 1} x"})", ""},
      {R"({"queryId":"m","probability":"{\"0\": 1, \"1\": [}"})", ""},
      {R"({"queryId":"m","probability":"[{\"0\": 1}]"})", ""},
      {R"({"queryId":"m","probability":" {\"1\": 1e0}\n"})", "m:0.:{1=100,}"},
      // Members in array form, null standing for absent.
      {R"(["x",null,null,{"0":1}],["y",0,[[3],[1]]],[null,null,[[0],[0]],{"1":1}])",
       "x:0.:{0=100,} y:3.:{1=1,} unknown:0.:{0=1,}"},
  };
  for (const ReadingCase& c : cases) expect_results(c);
}

TEST_F(ReadingTest, UnreadableEntriesFailAsWhenReadWhole) {
  const ReadingCase cases[] = {
      // Keys are judged in the order an object read whole holds them: the
      // id's keys before "status".
      {R"({"status":2.5,"queryId":"a","query_id":"b"})",
       "JSON error: duplicate field `experimentTaskId`"},
      {R"({"status":1,"status":"2"})", "JSON error: invalid type: string \"2\", expected i64"},
      {R"({"status":[1],"resultStatus":[[0],[1]]})", "JSON error: invalid type: sequence, expected i64"},
      {R"({"status":{"a":1}})", "JSON error: invalid type: map, expected i64"},
      {R"({"status":1e23})", "JSON error: invalid type: floating point `1e+23`, expected i64"},
      {R"({"status":-9223372036854775809})",
       "JSON error: invalid type: floating point `-9.223372036854776e+18`, expected i64"},
      // A duplicate fails an entry that would otherwise be skipped.
      {R"({"queryId":null,"experimentTaskId":null})",
       "JSON error: duplicate field `experimentTaskId`"},
      // In array form the status is read before the length is judged.
      {R"(["t",1.5,null,null,5])", "JSON error: invalid type: floating point `1.5`, expected i64"},
      {R"(["t",null,null,null,5,6])", "JSON error: invalid length 6, expected fewer elements in array"},
      {"true", "JSON error: invalid type: boolean `true`, expected struct RawResult"},
      {"-2.5e-3", "JSON error: invalid type: floating point `-0.0025`, expected struct RawResult"},
      // The first unreadable entry fails the query; later ones are only read
      // past, but must still be JSON.
      {R"({"status":0.5},{"status":"x"})", "JSON error: invalid type: floating point `0.5`, expected i64"},
      {R"({"status":0.5},{"status":"x",})", "HTTP request failed: error decoding response body"},
  };
  for (const ReadingCase& c : cases) expect_results(c);
}

TEST_F(ReadingTest, TheEnvelopeIsJudgedBeforeItsEntries) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"data":{"experimentResultModelList":[{"status":0.5}]},"code":5,"message":"no"})",
       "API error (code=5): no"},
      {R"([7,null,{"experimentResultModelList":[{"status":0.5}]}])", "API error (code=7): API error code 7"},
      {R"({"data":[[{"queryId":"a","resultStatus":[[0],[1]]}]],"code":0})", "a:0.:{1=1,}"},
      {R"({"code":0,"data":{"experimentResultModelList":[{"status":0.5}],"experimentResultModelList":[]}})",
       "HTTP request failed: error decoding response body"},
      {R"({"code":0,"data":{"experimentResultModelList":[],"x":[}})",
       "HTTP request failed: error decoding response body"},
  };
  for (const auto& [body, results] : cases) EXPECT_EQ(results_of(body), results) << body;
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

TEST_F(MitigatedQueryTest, EntriesAreConvertedInOrderUpToTheFirstUnreadableOne) {
  const MitigationChoice enabled{CalibrationMode::Enabled, fidelities};
  const std::string unreadable = R"({"queryId":"a","query_id":"b"})";
  EXPECT_EQ(fetch_corrected(shot_entry("w25", 25) + "," + unreadable, &enabled),
            "Invalid input: readout-error mitigation handles at most 24 measured qubits (a 128 MiB "
            "probability vector); this result has 25 measured qubits");
  EXPECT_EQ(fetch_corrected(unreadable + "," + shot_entry("w25", 25), &enabled),
            "JSON error: duplicate field `experimentTaskId`");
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
