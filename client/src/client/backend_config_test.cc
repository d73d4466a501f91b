/*
 * Runs with_cached_config against a scripted network whose queued replies are taken in order,
 * counting sent requests to show when the cache downloads, keeps a result, stays empty after a
 * failure, or stays poisoned after a reader throws. Each BackendRecord the fixture builds has a
 * cache of its own.
 */
#include "client/backend_config.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "client/testing/scripted_network.h"
#include "client/testing/scripted_task.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

// A successful config reply with qubits named Q0 upward and an empty coupler map, so tests tell
// replies apart by qubit count.
std::string config_reply(int qubits) {
  json::Value names = json::Value::array();
  for (int i = 0; i < qubits; ++i) names.push_back("Q" + std::to_string(i));
  json::Value data = {{"overview", {{"qubits", names}, {"coupler_map", json::Value::object()}}}};
  return json::Value{{"code", 0}, {"data", data}}.dump();
}

class BackendConfigTest : public ::testing::Test {
 protected:
  BackendRecord backend(std::string name = "norvale-kc") {
    return *backend_from_raw_device({std::move(name), std::nullopt, 0, std::nullopt},
                                    testing::scripted_client(net, clock));
  }

  static Result<std::size_t, ClientError> qubit_count(const BackendRecord& b) {
    return with_cached_config(b, [](const DeviceConfig& c) { return c.device.qubits().size(); });
  }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  ScriptedNetwork net;
};

TEST_F(BackendConfigTest, DownloadsOnceAndKeepsTheFirstSuccess) {
  const BackendRecord b = backend();
  net.reply(200, config_reply(5));
  // The second reply stays queued: the cached five-qubit config answers both reads, and the other
  // backend takes it.
  net.reply(200, config_reply(9));
  EXPECT_EQ(qubit_count(b).value(), 5u);
  EXPECT_EQ(qubit_count(b).value(), 5u);
  EXPECT_EQ(net.sent().size(), 1u);

  const BackendRecord other = backend();  // its own cache
  EXPECT_EQ(qubit_count(other).value(), 9u);
  EXPECT_EQ(net.sent().size(), 2u);
}

TEST_F(BackendConfigTest, AFailedDownloadLeavesTheCacheEmpty) {
  const BackendRecord b = backend();
  net.reply(200, R"({"code": 3, "message": "busy"})");
  net.reply(200, config_reply(2));
  EXPECT_EQ(qubit_count(b).error().fmt(), "API error (code=3): busy");
  EXPECT_EQ(qubit_count(b).value(), 2u);
  EXPECT_EQ(net.sent().size(), 2u);

  // The sent count stays at two for the simulator name, so its reads fail with InvalidInput
  // without any request.
  const BackendRecord simulator = backend("norvale_sim");
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(qubit_count(simulator).error().kind(), ClientError::Kind::InvalidInput);
  EXPECT_EQ(net.sent().size(), 2u);
}

TEST_F(BackendConfigTest, AHolderThatFailsDamagesTheCacheForGood) {
  const BackendRecord b = backend();
  net.reply(200, config_reply(2));
  // The throw escapes while the cache lock is held, and every later read then reports the lock as
  // poisoned.
  EXPECT_THROW((void)with_cached_config(b, [](const DeviceConfig&) -> int { throw std::runtime_error("x"); }),
               std::runtime_error);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(qubit_count(b).error().fmt(), "Invalid input: cached_config mutex poisoned");
}

}  // namespace
}  // namespace vemra::norvale
