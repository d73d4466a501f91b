/*
 * Exercises wait_with_calibration through a ScriptedNetwork. Each case queues replies; the
 * fixture's sent() reduces each logged URL to "config/<device>" or "query"; outcome() prints the
 * single result's counts or the error text. Comparing both shows which path each mode and device
 * take, that the download comes before the wait's clock starts, and that a failed download stops
 * before any query.
 */
#include "client/wait_with_calibration.h"

#include <gtest/gtest.h>

#include <map>

#include "client/norvale_client.h"
#include "client/testing/scripted_network.h"
#include "client/testing/scripted_task.h"

namespace vemra::norvale {
namespace {

using testing::ScriptedNetwork;

// Download URLs are this base plus "download/config/" (16 characters) plus the device name, which
// is what sent() cuts out.
const std::string kBase = "https://platform.test/ruvo-quantum/sdk/experiment/";

std::string envelope(const std::string& data) { return R"({"code":0,"data":)" + data + "}"; }

// Two qubits and a coupler; Q0 read with F0 0.9 and F1 0.8 when `readout`.
std::string config_reply(bool readout) {
  // Starts with a comma so it can follow the overview object inside the configuration. Each
  // fidelity entry lists one value, for Q0 only.
  const std::string fidelities = R"(,"readout":{"readoutArray":{
      "|0> readout fidelity":{"param_list":[0.9],"qubit_used":["Q0"]},
      "|1> readout fidelity":{"param_list":[0.8],"qubit_used":["Q0"]}}})";
  return envelope(R"({"overview":{"qubits":["Q0","Q1"],"coupler_map":{"C0":["Q0","Q1"]}})" +
                  (readout ? fidelities : "") + "}");
}
const std::string kWithReadout = config_reply(true);
const std::string kWithoutReadout = config_reply(false);

// One finished entry of qubit 0 read 60 times as 0 and 40 times as 1, which
// the fidelities above correct to 57 and 43 of 100 shots.
std::string query_reply(int finished) {
  // The leading [0] row names the measured qubit. The 100 rows after it are shots, 60 reading 0
  // and 40 reading 1.
  std::string rows = "[[0]";
  for (int i = 0; i < 100; ++i) rows += i < 60 ? ",[0]" : ",[1]";
  rows += "]";
  std::string entries;
  for (int i = 0; i < finished; ++i)
    entries +=
        std::string(i ? "," : "") + R"({"experimentTaskId":"t","resultStatus":)" + rows + "}";
  return envelope(R"({"experimentResultModelList":[)" + entries + "]}");
}
const std::string kDone = query_reply(1);
const std::string kNotYet = query_reply(0);

class WaitWithCalibrationTest : public ::testing::Test {
 protected:
  // One id "t" and 100 shots, matching query_reply's 100 shot rows.
  TaskRecord task(CalibrationMode mode, std::string device = "norvale-kc") {
    TaskRecord t = testing::scripted_task(net, clock);
    t.task_ids = {"t"};
    t.device_name = std::move(device);
    t.shots = 100;
    t.calibration_mode = mode;
    return t;
  }

  // What was asked of the platform, in order: "config/<device>" or "query".
  std::vector<std::string> sent() const {
    std::vector<std::string> kinds;
    for (const auto& s : net.sent()) {
      const std::string& url = s.request.url;
      // Anything that is neither a query nor a download shows as its full URL, so an unexpected
      // request fails the comparison plainly.
      if (url == kBase + "result/find")
        kinds.push_back("query");
      else if (url.starts_with(kBase + "download/config/"))
        kinds.push_back("config/" + url.substr(kBase.size() + 16));
      else
        kinds.push_back(url);
    }
    return kinds;
  }

  // Cases must not share queued replies, logged requests or pauses. task() must be called after
  // this so the new client uses the new clock.
  void reset() {
    net.clear();
    clock = std::make_shared<testing::FakeClock>();
  }

  std::shared_ptr<testing::FakeClock> clock = std::make_shared<testing::FakeClock>();
  ScriptedNetwork net;
};

// The counts of a wait's only result as {text: count}, or its error.
std::string outcome(const Result<std::vector<ExecutionResult>, ClientError>& results) {
  if (!results.ok()) return results.error().fmt();
  if (results->size() != 1) return std::to_string(results->size()) + " results";
  const ExecutionResult& r = results->front();
  std::map<std::string, std::uint64_t> sorted;
  // The std::map sorts by bit text so the output is stable, e.g. "0:60 1:40 " with a trailing
  // space.
  for (const auto& [bits, count] : r.counts) sorted[bits.to_text(r.num_bits)] = count;
  std::string text;
  for (const auto& [key, count] : sorted) text += key + ":" + std::to_string(count) + " ";
  return text;
}

TEST_F(WaitWithCalibrationTest, TheModeAndDeviceChooseThePath) {
  const std::string raw = "0:60 1:40 ";
  const std::string corrected = "0:57 1:43 ";
  struct Case {
    CalibrationMode mode;
    std::string device;
    std::vector<std::string> replies;
    std::vector<std::string> sent;
    std::string outcome;
  };
  using M = CalibrationMode;
  // Disabled never consults the device rule. Auto on a simulator waits raw without a download.
  // Enabled with no readout fails after the download but before a query. Unknown or differently
  // cased names fail before any request.
  const Case cases[] = {
      {M::Disabled, "norvale-kc", {kDone}, {"query"}, raw},
      // the rule is not even asked: a name that is no device code still waits
      {M::Disabled, "nor", {kDone}, {"query"}, raw},
      {M::Auto, "norvale_sim", {kDone}, {"query"}, raw},
      {M::Auto, "norvale-kc", {kWithoutReadout, kDone}, {"config/norvale-kc", "query"}, raw},
      {M::Auto, "norvale-kc", {kWithReadout, kDone}, {"config/norvale-kc", "query"}, corrected},
      {M::Enabled, "norvale", {kWithReadout, kDone}, {"config/norvale", "query"}, corrected},
      {M::Enabled,
       "norvale-kc",
       {kWithoutReadout, kDone},
       {"config/norvale-kc"},
       "Invalid input: readout calibration data not available for this backend"},
      {M::Enabled,
       "norvale_sim",
       {},
       {},
       "Invalid input: readout calibration is only supported for superconducting devices: "
       "norvale_sim"},
      {M::Auto, "nor", {}, {}, "Device not found: 'nor'"},
      {M::Enabled, "Norvale-kc", {}, {}, "Device not found: 'Norvale-kc'"},
  };
  for (const Case& c : cases) {
    reset();
    for (const std::string& reply : c.replies) net.reply(200, reply);
    const std::string label = std::string(value_string(c.mode)) + " on " + c.device;
    EXPECT_EQ(outcome(wait_with_calibration(task(c.mode, c.device), Duration::from_secs(60),
                                            Duration::from_secs(1))),
              c.outcome)
        << label;
    EXPECT_EQ(sent(), c.sent) << label;
  }
}

TEST_F(WaitWithCalibrationTest, TheClockStartsAfterTheDownload) {
  // The download waits out a 30 s Retry-After, longer than the whole 10 s
  // timeout; the polls still get their 10 s, on either path.
  for (const std::string& config : {kWithReadout, kWithoutReadout}) {
    reset();
    // The first download gets 429 with Retry-After 30, so the client sleeps 30 s and asks again.
    // The 10 s wait then pauses 5 s twice over three queries.
    net.reply(429, "", {{"Retry-After", "30"}});
    net.reply(200, config);
    for (int i = 0; i < 3; ++i) net.reply(200, kNotYet);
    auto results = wait_with_calibration(task(CalibrationMode::Auto), Duration::from_secs(10),
                                         Duration::from_secs(5));
    EXPECT_EQ(outcome(results), "Operation timed out after 10s");
    EXPECT_EQ(clock->pauses(),
              (std::vector<Duration>{Duration::from_secs(30), Duration::from_secs(5),
                                     Duration::from_secs(5)}));
    EXPECT_EQ(sent(), (std::vector<std::string>{"config/norvale-kc", "config/norvale-kc", "query",
                                                "query", "query"}));
  }
}

TEST_F(WaitWithCalibrationTest, ADownloadLongerThanTheTimeoutStillQueriesOnce) {
  net.reply(429, "", {{"Retry-After", "30"}});
  net.reply(200, kWithReadout);
  net.reply(200, kDone);
  // A zero timeout after a 30 s download still makes the one query every wait makes, and it is
  // finished here.
  auto results = wait_with_calibration(task(CalibrationMode::Enabled), {}, Duration::from_secs(5));
  EXPECT_EQ(outcome(results), "0:57 1:43 ");
}

TEST_F(WaitWithCalibrationTest, EveryPollIsCorrected) {
  net.reply(200, kWithReadout);
  // The count check fails on this reply, so a second query follows. The configuration is still
  // downloaded only once.
  net.reply(200, query_reply(2));  // more results than ids: not complete
  net.reply(200, kDone);
  auto results = wait_with_calibration(task(CalibrationMode::Auto), Duration::from_secs(60),
                                       Duration::from_secs(1));
  EXPECT_EQ(outcome(results), "0:57 1:43 ");
  EXPECT_EQ(sent(), (std::vector<std::string>{"config/norvale-kc", "query", "query"}));
}

TEST_F(WaitWithCalibrationTest, AFailedDownloadFailsTheWaitWithoutAQuery) {
  // kDone is queued after each reply, so a log holding only the config request shows that no query
  // was tried.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"code":7,"message":"no configuration"})", "API error (code=7): no configuration"},
      // the wait needs only the readout data, but the device must build
      {envelope(R"({"overview":{"qubits":["Q0"],"coupler_map":{"C0":["Q0","Q0"]}}})"),
       "Invalid input: failed to build topology: Self coupling (PhysicalQubit(Qubit(0)) -> "
       "PhysicalQubit(Qubit(0))) is not allowed"},
  };
  for (const auto& [reply, message] : cases) {
    reset();
    net.reply(200, reply);
    net.reply(200, kDone);
    auto results = wait_with_calibration(task(CalibrationMode::Auto), Duration::from_secs(60),
                                         Duration::from_secs(1));
    EXPECT_EQ(outcome(results), message);
    EXPECT_EQ(sent(), std::vector<std::string>{"config/norvale-kc"}) << reply;
  }
}

TEST_F(WaitWithCalibrationTest, EachWaitDownloadsAfresh) {
  // The same record is waited on twice. The second download carries no readout, and auto mode
  // falls back to raw 60/40 counts, so nothing from the first download is reused.
  const TaskRecord record = task(CalibrationMode::Auto);
  net.reply(200, kWithReadout);
  net.reply(200, kDone);
  net.reply(200, kWithoutReadout);  // the second wait sees what the platform has now
  net.reply(200, kDone);
  EXPECT_EQ(outcome(wait_with_calibration(record, Duration::from_secs(60), {})), "0:57 1:43 ");
  EXPECT_EQ(outcome(wait_with_calibration(record, Duration::from_secs(60), {})), "0:60 1:40 ");
  EXPECT_EQ(sent(),
            (std::vector<std::string>{"config/norvale-kc", "query", "config/norvale-kc", "query"}));
}

}  // namespace
}  // namespace vemra::norvale
