/*
 * Times typed reading of one large reply two ways: from_text into an envelope whose result entries
 * stay as Value trees, followed by from_value on each entry, against parse building a generic tree
 * of the same text. Both report the text's bytes per iteration, so their throughput can be
 * compared at 10,000 entries.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "json/read.h"
#include "json/testing/sample_records.h"

namespace vemra::norvale::json {
namespace {

// A result-query reply of `entries` finished results, each with 20 shot rows
// of four qubits and a small probability table.
std::string query_reply(int entries) {
  // The entries go in the array under data's experimentResultModelList key, the member read as a
  // list of trees.
  std::string text = R"({"code":0,"message":"success","data":{"experimentResultModelList":[)";
  for (int i = 0; i < entries; ++i) {
    if (i > 0) text += ',';
    text += R"({"experimentTaskId":"task-)" + std::to_string(i) +
            R"(","status":2,"resultStatus":[[0,1,2,3])";
    // After the leading [0,1,2,3] row come 20 rows: shots 0, 3, …, 18 (7 rows) give [1,1,0,0] and
    // the other 13 give [0,1,0,1].
    for (int shot = 0; shot < 20; ++shot) text += shot % 3 ? ",[0,1,0,1]" : ",[1,1,0,0]";
    text += R"(],"probability":{"0101":0.65,"0011":0.35},"createTime":"2024-01-01 00:00:00"})";
  }
  return text + "]}}";
}

void BM_ReadQueryReply(benchmark::State& state) {
  const std::string text = query_reply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto reply = from_text<sample::Envelope<sample::QueryData>>(text);
    std::size_t finished = 0;
    for (const Value& entry : reply->data->entries) {
      auto result = from_value<sample::ResultEntry>(entry);
      // Counting entries that have resultStatus uses each typed result, so the second pass cannot
      // be dropped as unused.
      finished += result->result_status.has_value();
    }
    benchmark::DoNotOptimize(finished);
  }
  // Bytes are the whole reply's size times the iterations run.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadQueryReply)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ParseTree(benchmark::State& state) {
  const std::string text = query_reply(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto tree = parse(text);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTree)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemra::norvale::json
