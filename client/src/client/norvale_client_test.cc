/*
 * Tests the client's request policy, which covers retries, pauses, token refresh and envelope
 * decoding. Each case scripts replies on a ScriptedNetwork and builds a client over a FakeClock
 * that records pauses instead of waiting. It then sends one GET through send_with_retry and
 * compares three things: the outcome text, the recorded pauses, and what was sent. Table-driven
 * tests call reset before each case, so every case starts with a fresh network and clock. The
 * temporary directory holds the credentials file that refresh cases write or fail to write.
 */
#include "client/norvale_client.h"

#include <gtest/gtest.h>

#include <limits>

#include "client/testing/fake_clock.h"
#include "client/testing/scripted_network.h"
#include "client/testing/temp_dir.h"

namespace vemra::norvale {
namespace {

using testing::FakeClock;
using testing::ScriptedNetwork;

// Fake time in seconds, and the default credential stamp; token ages are measured against it, so a
// stamp 10800 below it forces a login and one 10799 below it does not.
constexpr std::int64_t kNow = 1'700'000'000;
const std::string kUrl = "https://platform.test/ruvo-quantum/sdk/quantumComputer/list";
// The smallest reply that decodes as success: code 0 with non-null data.
const std::string kOk = R"({"code":0,"data":[1]})";
// A login reply whose token "renewed" later shows up in request headers and in the saved
// credentials.
const std::string kLoginOk = R"({"code":0,"data":{"access_token":"renewed"}})";

class RequestPolicyTest : public ::testing::Test {
 protected:
  // Credentials are key "key", token "token" and the given stamp; `save` decides whether a
  // refreshed token is written to credentials_path, and the environment routes pauses into the
  // current clock.
  std::shared_ptr<NorvaleClient> client(std::int64_t stamp = kNow, bool save = false) {
    NorvaleConfig config;
    config.domain = "platform.test";
    config.credentials_path = dir / "credentials.json";
    config.save_credentials = save;
    return NorvaleClient::create(config, {"key", "token", stamp}, net.environment(clock)).value();
  }

  // Runs one request through the policy; "ok" or the error's message.
  std::string run(const std::shared_ptr<NorvaleClient>& c) {
    // The request has no body; a transport or status failure is reported here, while a bad
    // envelope (nonzero code, null data) is only reported by into_data.
    auto reply = c->send_with_retry<json::Value>("GET", kUrl, std::nullopt);
    if (!reply.ok()) return reply.error().fmt();
    auto data = std::move(reply).value().into_data();
    return data.ok() ? "ok" : data.error().fmt();
  }

  // Whole seconds of each recorded pause, in order; fractions of a second are dropped.
  std::vector<std::uint64_t> pause_seconds() const {
    std::vector<std::uint64_t> secs;
    for (Duration d : clock->pauses()) secs.push_back(d.secs);
    return secs;
  }

  // A new network and clock for the next case of a table.
  void reset() {
    // Scripted replies and recorded pauses build up across calls, so a table case that skipped
    // this would see the previous case's leftovers; client() must be called after it to pick up
    // the new clock.
    net.clear();
    clock = std::make_shared<FakeClock>(kNow);
  }

  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(kNow);
  ScriptedNetwork net;
  testing::TempDir dir;
};

// Replies are consumed one per attempt in order, and pauses lists every pause the clock recorded
// in seconds.
struct PolicyCase {
  const char* name;
  std::vector<ScriptedNetwork::Outcome> replies;
  std::string outcome;
  std::vector<std::uint64_t> pauses;
};

// A reply with this status, an empty body unless given, and the given headers in order.
ScriptedNetwork::Reply status(long code, std::string body = "", http::Headers headers = {}) {
  return {code, std::move(headers), std::move(body)};
}

TEST_F(RequestPolicyTest, ActsOnEachOutcomeWithItsPauses) {
  // A send failure rather than a status, so it stands for a request that never got a reply.
  const HttpError refused = HttpError::request(kUrl);
  // Worked example: "three 503" makes three attempts and pauses 1 then 2 seconds, with none after
  // the last. A 429 instead pauses for its Retry-After, or 5 seconds when the header is absent,
  // capped at 300. It pauses even after the last attempt, which is why "503, send failure, 429"
  // ends with 1, 2, 2. Header names match in any case, and statuses that are not retried have
  // their body decoded whatever the status, as the 404 case shows.
  const PolicyCase cases[] = {
      {"three 503", {status(503), status(503), status(503)},
       "API error (code=503): server error 503 Service Unavailable", {1, 2}},
      {"599 has no reason", {status(599), status(599), status(599)},
       "API error (code=599): server error 599 <unknown status code>", {1, 2}},
      {"503, send failure, 429", {status(503), refused, status(429, "", {{"Retry-After", "2"}})},
       "API error (code=429): rate limited", {1, 2, 2}},
      {"three send failures", {refused, refused, refused},
       "HTTP request failed: error sending request for url (" + kUrl + ")", {1, 2}},
      {"429 without Retry-After then success", {status(429), status(200, kOk)}, "ok", {5}},
      {"429 on every attempt pauses after the last too",
       {status(429, "", {{"retry-after", "+7"}}), status(429, "", {{"Retry-After", "+7"}}),
        status(429, "", {{"Retry-After", "+7"}})},
       "API error (code=429): rate limited", {7, 7, 7}},
      {"Retry-After 0 means no pause", {status(429, "", {{"Retry-After", "0"}}), status(200, kOk)},
       "ok", {}},
      {"Retry-After is capped", {status(429, "", {{"Retry-After", "86400"}}), status(200, kOk)},
       "ok", {300}},
      {"first Retry-After value counts",
       {status(429, "", {{"Retry-After", "3"}, {"Retry-After", "9"}}), status(200, kOk)}, "ok", {3}},
      {"5xx then success", {status(500), status(200, kOk)}, "ok", {1}},
      {"404 with an envelope is a success", {status(404, R"({"code":0,"data":[]})")}, "ok", {}},
      {"204 without body", {status(204)}, "HTTP request failed: error decoding response body", {}},
      {"body that is not json", {status(200, "not json")},
       "HTTP request failed: error decoding response body", {}},
      {"body read breaks off", {ScriptedNetwork::Reply{200, {}, kOk, true}},
       "HTTP request failed: error decoding response body", {}},
      {"code with message", {status(200, R"({"code":3,"message":"bad","data":1})")},
       "API error (code=3): bad", {}},
      {"code with empty message", {status(200, R"({"code":3,"message":""})")},
       "API error (code=3): ", {}},
      {"code without message", {status(200, R"({"code":7})")}, "API error (code=7): API error code 7",
       {}},
      {"no data", {status(200, R"({"code":0,"message":"ok"})")},
       "API error (code=0): response 'data' field is null", {}},
      {"null data", {status(200, R"({"code":0,"data":null})")},
       "API error (code=0): response 'data' field is null", {}},
      {"array envelope", {status(200, R"([0,null,[1]])")}, "ok", {}},
      {"code as text", {status(200, R"({"code":"0","data":1})")},
       "HTTP request failed: error decoding response body", {}},
      {"duplicate code", {status(200, R"({"code":0,"code":0,"data":1})")},
       "HTTP request failed: error decoding response body", {}},
  };
  for (const PolicyCase& c : cases) {
    reset();
    for (const auto& reply : c.replies) net.script(reply);
    // A fresh client per case, so no token state carries over between cases.
    EXPECT_EQ(run(client()), c.outcome) << c.name;
    EXPECT_EQ(pause_seconds(), c.pauses) << c.name;
    // Zero unused replies shows the policy made exactly as many attempts as the case scripted, no
    // fewer.
    EXPECT_EQ(net.unused(), 0u) << c.name;
  }
}

// The 429 and 503 replies carry a valid success envelope, yet only the third reply's body is read,
// so a retried status is judged by its code alone.
TEST_F(RequestPolicyTest, NeverReadsTheBodyOfARetriedReply) {
  for (long code : {429L, 503L}) net.reply(code, kOk);
  net.reply(200, kOk);
  auto c = client();
  EXPECT_EQ(run(c), "ok");
  const auto sent = net.sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_FALSE(sent[0].body_read);
  EXPECT_FALSE(sent[1].body_read);
  EXPECT_TRUE(sent[2].body_read);
}

// The same token goes into both headers, and the headers are compared as an ordered list, so their
// order matters too; ordinary requests get 60 seconds.
TEST_F(RequestPolicyTest, SendsTheTokenInBothHeadersWithinTheTimeLimit) {
  net.reply(200, kOk);
  EXPECT_EQ(run(client()), "ok");
  const auto sent = net.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request.method, "GET");
  EXPECT_EQ(sent[0].request.url, kUrl);
  EXPECT_EQ(sent[0].request.headers,
            (http::Headers{{"basictoken", "token"}, {"Authorization", "Bearer token"}}));
  EXPECT_EQ(sent[0].time_limit, Duration::from_secs(60));
}

// After a 401 the client logs in once and resends once, with no pause, and takes whatever comes
// back. A 503 resend is decoded rather than retried, and a second 401 is decoded as an envelope. A
// failed login (code 5) ends the request without a resend.
TEST_F(RequestPolicyTest, A401RefreshesAndResendsOnceWhateverComesBack) {
  struct Case {
    std::vector<ScriptedNetwork::Outcome> replies;  // after the first 401
    std::string outcome;
  };
  const Case cases[] = {
      {{status(200, kLoginOk), status(200, kOk)}, "ok"},
      {{status(200, kLoginOk), status(401, R"({"code":401,"message":"expired"})")},
       "API error (code=401): expired"},
      {{status(200, kLoginOk), status(401)}, "HTTP request failed: error decoding response body"},
      {{status(200, kLoginOk), status(503, R"({"code":0,"data":1})")}, "ok"},
      {{status(200, kLoginOk), HttpError::request(kUrl)},
       "HTTP request failed: error sending request for url (" + kUrl + ")"},
      {{status(200, R"({"code":5})")}, "Authentication failed: login failed with code 5"},
  };
  for (const Case& c : cases) {
    reset();
    // The first 401's empty body is never decoded; the status alone starts the refresh.
    net.reply(401, "");
    for (const auto& reply : c.replies) net.script(reply);
    EXPECT_EQ(run(client()), c.outcome);
    EXPECT_EQ(net.unused(), 0u);
    EXPECT_TRUE(clock->pauses().empty());
  }
}

// Saving is on here, so the refreshed token must reach the file as well as the resend's headers.
TEST_F(RequestPolicyTest, TheResendAfterARefreshCarriesTheNewToken) {
  net.reply(401, "");
  net.reply(200, kLoginOk);
  net.reply(200, kOk);
  auto c = client(kNow, /*save=*/true);
  EXPECT_EQ(run(c), "ok");
  const auto sent = net.sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].request.url, "https://platform.test/ruvo-auth/oauth2/sdk/opnId");
  // The login goes to its own endpoint with a shorter 30-second limit.
  EXPECT_EQ(sent[1].time_limit, Duration::from_secs(30));
  EXPECT_EQ(sent[2].request.headers,
            (http::Headers{{"basictoken", "renewed"}, {"Authorization", "Bearer renewed"}}));
  EXPECT_EQ(testing::read_file(dir / "credentials.json"),
            encode_credentials({"key", "renewed", kNow}));
  // The new token serves the next request without another login.
  net.reply(200, kOk);
  EXPECT_EQ(run(c), "ok");
  // The first header is basictoken, so this shows the second request used the saved new token
  // without another login.
  EXPECT_EQ(net.sent().back().request.headers[0].second, "renewed");
}

// The limit is 10800 seconds of age: below it the old token is used, at or above it a login comes
// first. A future stamp gives a negative age and counts as fresh. The minimum stamp's age
// overflows and is treated as old.
TEST_F(RequestPolicyTest, TokenAgeDecidesWhetherToLogInFirst) {
  struct Case {
    std::int64_t stamp;
    bool logs_in;
  };
  const Case cases[] = {
      {kNow - 10799, false},
      {kNow - 10800, true},
      {kNow + 5000, false},  // a stamp in the future counts as fresh
      {std::numeric_limits<std::int64_t>::min(), true},  // an age too large to compute is old
      {std::numeric_limits<std::int64_t>::max(), false},
  };
  for (const Case& c : cases) {
    reset();
    // The login reply is scripted only when one is expected, so an unexpected login would leave
    // the GET without a reply and change the sent count.
    if (c.logs_in) net.reply(200, kLoginOk);
    net.reply(200, kOk);
    EXPECT_EQ(run(client(c.stamp)), "ok") << c.stamp;
    const auto sent = net.sent();
    ASSERT_EQ(sent.size(), c.logs_in ? 2u : 1u) << c.stamp;
    // The token in the GET's basictoken header shows whether a login happened.
    EXPECT_EQ(sent.back().request.headers[0].second, c.logs_in ? "renewed" : "token");
  }
}

TEST_F(RequestPolicyTest, ARefreshWritesTheFileOnlyWhenCredentialsAreKept) {
  for (bool save : {false, true}) {
    // Removed before each pass so the file's presence reflects only that pass.
    std::filesystem::remove(dir / "credentials.json");
    net.reply(200, kLoginOk);
    net.reply(200, kOk);
    // A stamp exactly 10800 old forces a login, so each pass refreshes.
    EXPECT_EQ(run(client(kNow - 10800, save)), "ok");
    EXPECT_EQ(std::filesystem::exists(dir / "credentials.json"), save);
  }
}

TEST_F(RequestPolicyTest, AFailedRefreshWriteKeepsTheOldTokenAndSendsNothing) {
  NorvaleConfig config;
  config.domain = "platform.test";
  // A regular file stands where the credentials' directory would be, so writing the refreshed
  // token fails.
  testing::write_file(dir / "file", "x");
  config.credentials_path = dir / "file" / "credentials.json";
  auto c = NorvaleClient::create(config, {"key", "token", kNow - 10800}, net.environment(clock)).value();
  net.reply(200, kLoginOk);
  // The write error becomes the request's result, and only the login was sent; the GET never goes
  // out.
  EXPECT_EQ(run(c), "IO error: File exists (os error 17)");
  EXPECT_EQ(net.sent().size(), 1u);  // the login only
}

}  // namespace
}  // namespace vemra::norvale
