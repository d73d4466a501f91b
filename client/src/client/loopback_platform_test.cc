// The platform client over real HTTP clients against a scripted server on
// loopback: how server faults reach the caller, and what a token refresh
// takes from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "client/login.h"
#include "client/norvale_client.h"
#include "client/testing/fake_clock.h"
#include "http/http_client.h"
#include "http/network_environment.h"
#include "http/testing/loopback_server.h"

namespace vemra::norvale {
namespace {

using http::loopback::echo_target;
using http::loopback::http_head;
using http::loopback::http_reply;
using http::loopback::LoopbackServer;
using http::loopback::Peer;
using http::loopback::ReceivedRequest;
using http::loopback::send_endless_body;
using std::chrono::milliseconds;

// Credentials built in these tests carry kNow as their obtained-at time, the same second the fake
// clock reads.
constexpr std::int64_t kNow = 1'700'000'000;
constexpr const char* kLoginPath = "/ruvo-auth/oauth2/sdk/opnId";
constexpr const char* kQueryPath = "/ruvo-quantum/sdk/experiment/result/find";
constexpr const char* kListPath = "/ruvo-quantum/sdk/quantumComputer/list";
const std::string kLoginOk = R"({"code":0,"data":{"access_token":"renewed"}})";

NorvaleConfig config_for(const LoopbackServer& server) {
  NorvaleConfig config;
  config.scheme = "http";
  config.domain = "127.0.0.1:" + std::to_string(server.port());
  // No credentials file is written when a refresh logs in.
  config.save_credentials = false;
  return config;
}

std::shared_ptr<testing::FakeClock> fake_clock() { return std::make_shared<testing::FakeClock>(kNow); }

// Real HTTP clients with a time limit of 0.3 s and a body limit of 64 KiB, so
// that stalls and endless bodies show at once.
ClientEnvironment short_limits() {
  // The requested time limit is ignored; every client gets 300 ms and the 64 KiB body cap.
  return {fake_clock(), [](Duration) -> Result<std::unique_ptr<http::Transport>, HttpError> {
            VEMRA_TRY(std::unique_ptr<http::HttpClient> client,
                      http::HttpClient::create(Duration::from_millis(300), http::NetworkEnvironment{},
                                               64 * 1024));
            return std::unique_ptr<http::Transport>(std::move(client));
          }};
}

void body_cut_short(Peer& peer) {
  // The head promises 100 bytes but only a few follow, so the body is short however the connection
  // then ends.
  peer.send(http_head(200, "OK", {{"Content-Length", "100"}}) + R"({"code":0,)");
}

TEST(LoopbackPlatform, ServerFaultsReachTheCallerWithTheirTexts) {
  // Any request reaching this server would mean a redirect was followed; the last check expects it
  // to see none.
  LoopbackServer elsewhere([](const ReceivedRequest&, Peer& peer) {
    peer.send(http_reply(200, "OK", kLoginOk));
  });
  const std::string moved_to = elsewhere.url("/elsewhere");
  const std::string body_decode = "HTTP request failed: error decoding response body";
  const struct {
    const char* what;
    std::function<void(Peer&)> reply;
    std::string outcome;
  } cases[] = {
      {"reset mid-body", [](Peer& peer) { body_cut_short(peer); peer.reset(); }, body_decode},
      {"closed mid-body", [](Peer& peer) { body_cut_short(peer); peer.close(); }, body_decode},
      {"stalled after the head", [](Peer& peer) { body_cut_short(peer); peer.pause(milliseconds(10000)); },
       body_decode},
      {"endless body", send_endless_body,
       "HTTP request failed: request or response body error"},
      {"307 to another server",
       [&](Peer& peer) { peer.send(http_reply(307, "Temporary Redirect", "", {{"Location", moved_to}})); },
       "HTTP request failed: error following redirect for url (" + moved_to + ")"},
      {"308 to another server",
       [&](Peer& peer) { peer.send(http_reply(308, "Permanent Redirect", "", {{"Location", moved_to}})); },
       "HTTP request failed: error following redirect for url (" + moved_to + ")"},
  };
  for (const auto& c : cases) {
    // A fresh server for each case, so the login and the query each meet the same fault.
    LoopbackServer server([&](const ReceivedRequest&, Peer& peer) { c.reply(peer); });
    const NorvaleConfig config = config_for(server);
    const ClientEnvironment env = short_limits();

    auto login = login_request("secret-key", config, env);
    EXPECT_EQ(login.ok() ? "logged in" : login.error().fmt(), c.outcome) << "login: " << c.what;

    auto client = NorvaleClient::create(config, {"secret-key", "tok", kNow}, env).value();
    // The query goes through the full retry policy, and its error text is expected to match the
    // login's.
    auto query = client->send_with_retry<json::Value>("POST", config.base_url() + kQueryPath,
                                                      json::Value{{"query_ids", {"t1"}}});
    EXPECT_EQ(query.ok() ? "answered" : query.error().fmt(), c.outcome) << "query: " << c.what;
  }
  // Neither the API key nor the query went anywhere else.
  EXPECT_TRUE(elsewhere.requests().empty());
}

// The refresh inside the call builds a new transport after HTTP_PROXY has been set. The test
// expects it to use the scope's proxy-free snapshot rather than the changed process environment.
TEST(LoopbackPlatform, ARefreshDuringACallTakesTheCallsSnapshotOfTheEnvironment) {
  LoopbackServer stray_proxy(echo_target);
  LoopbackServer platform([](const ReceivedRequest& request, Peer& peer) {
    // Logins always succeed, requests still carrying the "old" token get 401, and any other
    // request gets an empty list.
    if (request.target == kLoginPath)
      peer.send(http_reply(200, "OK", kLoginOk));
    else if (request.header("basictoken") == "old")
      peer.send(http_reply(401, "Unauthorized", ""));
    else
      peer.send(http_reply(200, "OK", R"({"code":0,"data":[]})"));
  });
  const NorvaleConfig config = config_for(platform);

  // The environment as the call found it: no proxy.
  const http::NetworkEnvironment snapshot{};
  const http::NetworkEnvironmentScope scope(snapshot);
  // Starting with the token "old" forces a 401 on the first attempt, and so a refresh.
  auto client = NorvaleClient::create(config, {"key", "old", kNow}, {fake_clock(), http::http_transports()})
                    .value();
  // Meanwhile another thread names a proxy.
  ASSERT_EQ(setenv("HTTP_PROXY", stray_proxy.origin().c_str(), 1), 0);
  auto listed = client->send_with_retry<json::Value>("GET", config.base_url() + kListPath, std::nullopt);
  // Cleared at once so that later tests see no proxy.
  unsetenv("HTTP_PROXY");

  EXPECT_EQ(listed.ok() ? "listed" : listed.error().fmt(), "listed");
  // The proxy echoes whatever reaches it; an empty log means neither the refresh login nor the
  // resend went through it.
  EXPECT_TRUE(stray_proxy.requests().empty());
  const auto requests = platform.requests();
  // Three requests: the list with the old token, the login, then the list resent.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].target, kLoginPath);
  // The resend carries the renewed token in its header.
  EXPECT_EQ(requests[2].header("basictoken"), "renewed");
}

}  // namespace
}  // namespace vemra::norvale
