/*
 * Measures the costs on the result path: parsing shot texts into a counts map, writing a key back
 * as text, and computing probabilities. Width 256 fills the four words a key holds without
 * allocating, and 300 needs five, so the runs compare inline and heap keys. A fixed seed makes
 * every run see the same texts.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "device/result/bit_string.h"
#include "device/result/execution_result.h"

namespace vemra {
namespace {

std::vector<std::string> random_texts(std::size_t count, std::size_t width, std::size_t distinct) {
  std::mt19937_64 rng(7);
  // At most `distinct` different texts are drawn and then sampled, so 10000 rows repeat keys and
  // the map sees many more increments than inserts.
  std::vector<std::string> pool(distinct);
  for (auto& text : pool) {
    for (std::size_t i = 0; i < width; ++i) text += (rng() & 1) ? '1' : '0';
  }
  std::vector<std::string> texts(count);
  for (auto& text : texts) text = pool[rng() % distinct];
  return texts;
}

// Shot rows of one result read into a counts map: the client's hot path.
void BM_CountShots(benchmark::State& state) {
  const auto texts = random_texts(10000, static_cast<std::size_t>(state.range(0)), 1024);
  for (auto _ : state) {
    Counts counts;
    // The map starts empty in each iteration, so the time covers inserting keys as well as parsing
    // and counting.
    for (const auto& text : texts) ++counts[std::move(BitString::parse(text)).value()];
    benchmark::DoNotOptimize(counts);
  }
  // Items are parsed rows, so the reported rate is per shot.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_CountShots)->Arg(20)->Arg(256)->Arg(300);

void BM_ToText(benchmark::State& state) {
  const auto width = static_cast<std::uint64_t>(state.range(0));
  const BitString bits = std::move(BitString::parse(random_texts(1, width, 1)[0])).value();
  for (auto _ : state) benchmark::DoNotOptimize(bits.to_text(width));
}
BENCHMARK(BM_ToText)->Arg(20)->Arg(300);

void BM_CalcProbabilities(benchmark::State& state) {
  ExecutionResult result = ExecutionResult::create("t", {}, 10000, 20, std::nullopt, std::nullopt);
  Counts counts;
  for (const auto& text : random_texts(10000, 20, 1024)) ++counts[std::move(BitString::parse(text)).value()];
  result.finish(std::move(counts));
  // The counts stay the same while calc_probabilities rebuilds the whole map each time, so the
  // loop times a full recomputation.
  for (auto _ : state) benchmark::DoNotOptimize(result.calc_probabilities().probabilities);
}
BENCHMARK(BM_CalcProbabilities);

}  // namespace
}  // namespace vemra
