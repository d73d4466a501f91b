/*
 * Drives login_request over a scripted network. It checks the request sent, how each reply body
 * becomes credentials or an error text, and that a send failure is not retried. The login helper
 * flattens a result into "key|token|time" or the error's text, so each case compares a single
 * string.
 */
#include "client/login.h"

#include <gtest/gtest.h>

#include "client/testing/scripted_network.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

class LoginTest : public ::testing::Test {
 protected:
  std::string login(const std::string& key = "key") {
    NorvaleConfig config;
    config.domain = "platform.test";
    auto result = login_request(key, config, net.environment(clock));
    if (!result.ok()) return result.error().fmt();
    const Credentials& c = result.value();
    // The time part comes from the fake clock, started at 1'700'000'123.
    return c.api_key + "|" + c.access_token + "|" + std::to_string(c.token_obtained_at);
  }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>(1'700'000'123);
  ScriptedNetwork net;
};

TEST_F(LoginTest, PostsTheFormOnceOverItsOwnClient) {
  net.reply(200, R"({"code":0,"data":{"access_token":"tok","refresh_token":"r","expires_in":5}})");
  // A key with a space, an ampersand and non-ASCII bytes must reach the form field unchanged;
  // encoding is left to the transport.
  EXPECT_EQ(login("a b&\xc3\xa9"), "a b&\xc3\xa9|tok|1700000123");
  const auto sent = net.sent();
  ASSERT_EQ(sent.size(), 1u);
  const http::Request& request = sent[0].request;
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.url, "https://platform.test/ruvo-auth/oauth2/sdk/opnId");
  // The login carries no token headers of any kind.
  EXPECT_TRUE(request.headers.empty());
  const auto* form = std::get_if<http::FormBody>(&request.body);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->fields, (std::vector<std::pair<std::string, std::string>>{
                              {"grant_type", "openId"}, {"openId", "a b&\xc3\xa9"},
                              {"account_type", "member"}}));
  EXPECT_EQ(sent[0].time_limit, Duration::from_secs(30));
}

TEST_F(LoginTest, JudgesTheReplyByItsBodyAlone) {
  struct Case {
    long status;
    std::string body;
    std::string outcome;
  };
  // The status never matters: a 500 with a good body still logs in. The array form decodes by
  // field order. A code of 0.0 or "0" fails decoding. A null or missing data gives the
  // missing-data error, while {} fails decoding because access_token is required. An empty message
  // is used as given.
  const Case cases[] = {
      {500, R"({"code":0,"data":{"access_token":"t"}})", "key|t|1700000123"},
      {200, R"({"code":0,"message":"ignored","data":{"access_token":"t"}})", "key|t|1700000123"},
      {200, R"([0,null,["t"]])", "key|t|1700000123"},
      {401, "<html>no</html>", "HTTP request failed: error decoding response body"},
      {200, "", "HTTP request failed: error decoding response body"},
      {200, R"({"code":0.0,"data":{"access_token":"t"}})",
       "HTTP request failed: error decoding response body"},
      {200, R"({"code":"0","data":{"access_token":"t"}})",
       "HTTP request failed: error decoding response body"},
      {200, R"({"code":0,"data":{"access_token":5}})",
       "HTTP request failed: error decoding response body"},
      {200, R"({"code":0,"data":{}})", "HTTP request failed: error decoding response body"},
      {200, R"({"code":0,"data":null})", "Authentication failed: login response missing 'data' field"},
      {200, R"({"code":0})", "Authentication failed: login response missing 'data' field"},
      {200, R"({"code":7})", "Authentication failed: login failed with code 7"},
      {200, R"({"code":-7,"message":null})", "Authentication failed: login failed with code -7"},
      {200, R"({"code":7,"message":""})", "Authentication failed: "},
      {200, R"({"code":7,"message":"bad key","data":{"access_token":"t"}})",
       "Authentication failed: bad key"},
  };
  for (const Case& c : cases) {
    // Cleared before each case so that every login sees only its own scripted reply and sent list.
    net.clear();
    net.reply(c.status, c.body);
    EXPECT_EQ(login(), c.outcome) << c.body;
  }
}

TEST_F(LoginTest, SendFailuresAreHttpErrors) {
  net.fail(HttpError::request("https://platform.test/ruvo-auth/oauth2/sdk/opnId"));
  EXPECT_EQ(login(), "HTTP request failed: error sending request for url "
                     "(https://platform.test/ruvo-auth/oauth2/sdk/opnId)");
  // Exactly one send is recorded, since the login is never repeated after a failure.
  EXPECT_EQ(net.sent().size(), 1u);  // never retried
}

}  // namespace
}  // namespace vemra::norvale
