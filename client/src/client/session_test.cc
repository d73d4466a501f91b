/*
 * Tests loading a client from a credentials file in a temporary directory, with a fake clock fixed
 * at kNow and a scripted network that records every request. Each test writes the file, loads it,
 * and compares either "client" or the formatted error.
 */
#include "client/session.h"

#include <gtest/gtest.h>

#include "client/testing/scripted_network.h"
#include "client/testing/temp_dir.h"

namespace vemra::norvale {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;

class StoredCredentialsTest : public ::testing::Test {
 protected:
  // Both saving and auto refresh default to on; tests turn them off by argument.
  NorvaleConfig config(bool save = true, bool refresh = true) {
    NorvaleConfig c;
    c.domain = "platform.test";
    c.credentials_path = path;
    c.save_credentials = save;
    c.auto_refresh = refresh;
    return c;
  }
  std::string load(const NorvaleConfig& c) {
    auto client = load_stored_credentials(c, net.environment(clock));
    return client.ok() ? "client" : client.error().fmt();
  }
  // Writes a record with API key "key", token "tok" and the given stamp.
  void store(std::int64_t stamp) { testing::write_file(path, encode_credentials({"key", "tok", stamp})); }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>(kNow);
  testing::ScriptedNetwork net;
  testing::TempDir dir;
  std::filesystem::path path = dir / "credentials.json";
};

TEST_F(StoredCredentialsTest, AFreshTokenNeedsNoRequestAndLeavesTheFileAlone) {
  // A token 10799 seconds old and one stamped in the future both count as fresh.
  for (std::int64_t stamp : {kNow - 10799, kNow + 100}) {
    store(stamp);
    const std::string before = testing::read_file(path);
    EXPECT_EQ(load(config()), "client");
    EXPECT_TRUE(net.sent().empty());
    EXPECT_EQ(testing::read_file(path), before);
  }
}

TEST_F(StoredCredentialsTest, AnOldTokenLogsInAgainWithTheStoredKey) {
  for (bool save : {true, false}) {
    net.clear();
    // A token 10800 seconds old is no longer fresh, so each round logs in once.
    store(kNow - 10800);
    net.reply(200, R"({"code":0,"data":{"access_token":"new"}})");
    EXPECT_EQ(load(config(save)), "client");
    const auto sent = net.sent();
    ASSERT_EQ(sent.size(), 1u);
    const auto* form = std::get_if<http::FormBody>(&sent[0].request.body);
    ASSERT_NE(form, nullptr);
    // The second form field carries the stored API key.
    EXPECT_EQ(form->fields[1].second, "key");
    // With saving on, the file holds the new token stamped with the clock's time; with saving off,
    // it keeps the old record.
    EXPECT_EQ(testing::read_file(path),
              encode_credentials(save ? Credentials{"key", "new", kNow} : Credentials{"key", "tok", kNow - 10800}));
  }
}

TEST_F(StoredCredentialsTest, WithoutAutoRefreshAnOldTokenIsAnError) {
  store(kNow - 10800);
  EXPECT_EQ(load(config(true, false)),
            "Authentication failed: access token has expired; set auto_refresh=true or call login() again");
  // No login is attempted when refresh is off.
  EXPECT_TRUE(net.sent().empty());
}

TEST_F(StoredCredentialsTest, ReadsTheDocumentByTheRecordRules) {
  const std::string stamp = std::to_string(kNow);
  // Both the keyed object and the three-element array form are read, and an extra "domain" key is
  // accepted. Duplicate keys, wrong lengths, non-integer stamps and trailing text are JSON errors.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"token_obtained_at":)" + stamp + R"(,"domain":"x","access_token":"t","api_key":"k"})", "client"},
      {R"(["k","t",)" + stamp + "]", "client"},
      {"", "JSON error: EOF while parsing a value at line 1 column 0"},
      {"{}", "JSON error: missing field `api_key` at line 1 column 2"},
      {R"({"api_key":"k","api_key":"k"})", "JSON error: duplicate field `api_key` at line 1 column 24"},
      {R"(["k","t"])", "JSON error: invalid length 2, expected struct Credentials with 3 elements at line 1 column 9"},
      {R"({"api_key":"k","access_token":"t","token_obtained_at":1.5})",
       "JSON error: invalid type: floating point `1.5`, expected i64 at line 1 column 57"},
      {R"({"api_key":"k","access_token":"t","token_obtained_at":"1"})",
       "JSON error: invalid type: string \"1\", expected i64 at line 1 column 57"},
      {R"(["k","t",1] x)", "JSON error: trailing characters at line 1 column 13"},
      {"\xff", "Authentication failed: could not read credentials from " + path.string() +
                   ": stream did not contain valid UTF-8"},
  };
  // Bytes that are not valid UTF-8 are reported as an authentication error naming the file, unlike
  // the JSON errors.
  for (const auto& [text, outcome] : cases) {
    testing::write_file(path, text);
    EXPECT_EQ(load(config()), outcome) << text;
  }
}

TEST_F(StoredCredentialsTest, AMissingFileNamesThePathAndTheSystemError) {
  EXPECT_EQ(load(config()), "Authentication failed: could not read credentials from " + path.string() +
                                ": No such file or directory (os error 2)");
}

}  // namespace
}  // namespace vemra::norvale
