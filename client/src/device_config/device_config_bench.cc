// Reading and building a 1000-qubit device configuration.
//
// With VEMRA_DEVICE_CONFIG_DOCUMENT set, the generated document is also
// written to that file, so that other readers can be timed on the same bytes
// (device_config_bench.py does so for Python's json.loads).
//
// What this benchmark showed, and the places that name it: a small object
// copied whole right after its members were written waits for those writes
// to land before the copy can read them (a store-forwarding stall), on every
// value of the document. So the JSON reader uses each token where the source
// wrote it instead of copying it out (json::read_elements, the record
// reader), makes a text view from its pointer and length instead of copying
// the token's view, and FlatHashMap fills a slot member by member instead of
// copying in a slot made aside. Each of these took measurable time off this
// benchmark's read of the document.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "device_config/device_config.h"
#include "device_config/device_from_config.h"
#include "json/read.h"

namespace vemra::norvale {
namespace {

constexpr int kQubits = 1000;
constexpr int kColumns = 32;  // a square grid, row by row

json::Value per_qubit(double base, double step) {
  json::Value values = json::Value::array();
  json::Value names = json::Value::array();
  for (int i = 0; i < kQubits; ++i) {
    values.push_back(base + step * (i % 17));
    names.push_back("Q" + std::to_string(i));
  }
  return {{"param_list", values}, {"qubit_used", names}};
}

// Every section filled; couplers to the right and downward neighbours; a
// few disabled qubits and couplers.
std::string grid_document() {
  json::Value names = json::Value::array();
  for (int i = 0; i < kQubits; ++i) names.push_back("Q" + std::to_string(i));
  json::Value couplers = json::Value::object();
  json::Value cz_names = json::Value::array();
  json::Value cz_values = json::Value::array();
  int next = 0;
  const auto couple = [&](int a, int b) {
    const std::string name = "C" + std::to_string(next++);
    couplers[name] = {"Q" + std::to_string(a), "Q" + std::to_string(b)};
    cz_names.push_back(name);
    cz_values.push_back(1.5 + 0.01 * (next % 23));
  };
  for (int i = 0; i < kQubits; ++i) {
    if (i % kColumns + 1 < kColumns && i + 1 < kQubits) couple(i, i + 1);
    if (i + kColumns < kQubits) couple(i, i + kColumns);
  }
  json::Value document = {
      {"calibrationTime", "2024-05-01 08:00:00"},
      {"computerId", "bench-1000"},
      {"disabledQubits", "Q3, Q77,Q500 ,Q999"},
      {"disabledCouplers", "C10,C200, C1500"},
      {"overview",
       {{"qubits", names}, {"coupler_map", couplers}, {"T1", 42.5}, {"T2", 18.25},
        {"cz_error", 1.8}, {"1q_gate_error", 0.12}, {"readout_error", 4.5}}},
      {"qubit",
       {{"frequency", {{"f01", per_qubit(4.85, 0.02)}}},
        {"relatime", {{"T1", per_qubit(40.0, 1.0)}, {"T2", per_qubit(17.0, 0.5)}}},
        {"singleQubit", {{"gate error", per_qubit(0.1, 0.01)}}}}},
      {"readout",
       {{"readoutArray",
         {{"Readout Error", per_qubit(4.0, 0.25)},
          {"|0> readout fidelity", per_qubit(0.98, -0.001)},
          {"|1> readout fidelity", per_qubit(0.94, -0.001)}}}}},
      {"twoQubitGate", {{"czGate", {{"gate error", {{"param_list", cz_values}, {"qubit_used", cz_names}}}}}}},
  };
  return document.dump();
}

const std::string& document_text() {
  static const std::string text = [] {
    std::string generated = grid_document();
    if (const char* path = std::getenv("VEMRA_DEVICE_CONFIG_DOCUMENT"))
      std::ofstream(path, std::ios::binary) << generated;
    return generated;
  }();
  return text;
}

// The download's road: the text read straight into the records, the device
// and the readout calibration built from them.
void BM_ReadAndBuild(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    auto config = device_config_from_text("norvale-kd", text);
    if (!config.ok()) state.SkipWithError("the document did not build");
    benchmark::DoNotOptimize(config);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMillisecond);

// Its two halves.
void BM_ReadRecords(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    auto records = json::from_text<RawConfig>(text);
    if (!records.ok()) state.SkipWithError("the document did not read");
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadRecords)->Unit(benchmark::kMillisecond);

void BM_BuildDevice(benchmark::State& state) {
  const RawConfig records = json::from_text<RawConfig>(document_text()).value();
  for (auto _ : state) {
    auto device = device_from_raw_config("norvale-kd", records);
    if (!device.ok()) state.SkipWithError("the document did not build");
    benchmark::DoNotOptimize(device);
  }
}
BENCHMARK(BM_BuildDevice)->Unit(benchmark::kMillisecond);

// The road of a document the straight read refuses: a JSON tree first.
void BM_ReadAndBuildThroughTree(benchmark::State& state) {
  const std::string& text = document_text();
  for (auto _ : state) {
    auto config = device_config_from_json("norvale-kd", json::parse(text).value());
    if (!config.ok()) state.SkipWithError("the document did not build");
    benchmark::DoNotOptimize(config);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadAndBuildThroughTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vemra::norvale
