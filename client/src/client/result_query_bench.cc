#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "client/api_response.h"
#include "client/result_query.h"
#include "client/testing/wide_reply.h"
#include "http/testing/peak_memory.h"
#include "json/text_source.h"

// Reads the reply in the file that VEMRA_BENCH_REPLY names, as
// benchmarks/result_replies/run.py sets it: once with the pull reader alone,
// every value pulled and none kept, and once decoded as a result-query reply,
// the shot rows counted. Without the variable those two are not registered.
//
// Always registered: a reply with a wide qubit row and as many empty rows, at
// two sizes, one four times the other. Each row costs its own length, so the
// time per byte is the same at both.

namespace vemra::norvale {
namespace {

std::string reply_text() {
  std::ifstream in(std::getenv("VEMRA_BENCH_REPLY"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void BM_PullReader(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    json::TextSource source(text);
    auto read = source.skip();
    if (!read.ok() || !source.finish().ok()) state.SkipWithError("the reply is not JSON");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["peak_kib"] = testing::peak_resident_kib();
}

void BM_DecodeReply(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto reply = json::from_text<ApiResponse<QueryResponseData>>(text);
    if (!reply.ok()) state.SkipWithError("the reply is not a result-query reply");
    benchmark::DoNotOptimize(reply);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["peak_kib"] = testing::peak_resident_kib();
}

// n qubits, n empty rows and one shot: 7n bytes.
void BM_DecodeWideReply(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  BM_DecodeReply(state, testing::wide_reply(n, n));
}
BENCHMARK(BM_DecodeWideReply)->Arg(1'500'000)->Arg(6'000'000)->Unit(benchmark::kMillisecond);

const bool registered = [] {
  if (std::getenv("VEMRA_BENCH_REPLY") == nullptr) return false;
  static const std::string text = reply_text();
  benchmark::RegisterBenchmark("BM_PullReader", BM_PullReader, text)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_DecodeReply", BM_DecodeReply, text)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
}  // namespace vemra::norvale
