// The memory one reply of an endless body costs: a client with the default
// body limit asks a loopback server that streams a chunked body until the
// client leaves, and the reply must end with the body error. Reports the
// process's peak resident memory, most of which is the reply's buffer. It
// streams a gigabyte through loopback, so a run takes a few seconds.
//
//   build/client/vemra_http_bench

#include <benchmark/benchmark.h>

#include <string>

#include "http/http_client.h"
#include "http/testing/loopback_server.h"
#include "http/testing/peak_memory.h"

namespace vemra::norvale::http {
namespace {

// Chunks of 1 MiB until the client goes away.
void send_until_refused(const loopback::ReceivedRequest&, loopback::Peer& peer) {
  peer.send(loopback::http_head(200, "OK", {{"Transfer-Encoding", "chunked"}}));
  const std::string chunk = "100000\r\n" + std::string(std::size_t{1} << 20, 'x') + "\r\n";
  while (peer.send(chunk)) {
  }
  peer.close();
}

void BM_EndlessBody(benchmark::State& state) {
  loopback::LoopbackServer server(send_until_refused);
  auto client = HttpClient::create(Duration::from_secs(60), NetworkEnvironment{}).value();
  for (auto _ : state) {
    const auto sent = client->send({.method = "GET", .url = server.url("/endless")});
    if (!sent.ok() || !sent->body || sent->body->ok() || sent->body->error() != HttpError::body())
      state.SkipWithError("the endless body did not end with the body error");
  }
  state.counters["peak_MB"] = testing::peak_resident_kib() * 1024 / 1e6;
  state.counters["limit_MB"] = static_cast<double>(kMaxReplyBodyBytes) / 1e6;
}
BENCHMARK(BM_EndlessBody)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemra::norvale::http
