/*
 * Times building a Topology from an n x n grid, and storing coupler gates on a Device made from
 * such a grid while cycling through its couplings. grid numbers qubits row by row and names each
 * coupler by its direction and its source qubit.
 */
#include <benchmark/benchmark.h>

#include "device/topology/device.h"

namespace vemra {
namespace {

// A square grid of n x n qubits with couplers to the right and downwards.
std::pair<std::vector<PhysicalQubit>, std::vector<Coupling>> grid(std::uint32_t n) {
  std::vector<PhysicalQubit> qubits;
  std::vector<Coupling> couplings;
  for (std::uint32_t i = 0; i < n * n; ++i) qubits.push_back(PhysicalQubit{Qubit{i}});
  for (std::uint32_t r = 0; r < n; ++r) {
    for (std::uint32_t c = 0; c < n; ++c) {
      // With n = 3, row 1 column 2 is qubit 5; since c + 1 = 3 is not below n, only the downward
      // coupler to qubit 8 is added.
      const std::uint32_t q = r * n + c;
      if (c + 1 < n) couplings.push_back({qubits[q], qubits[q + 1], "C" + std::to_string(q)});
      if (r + 1 < n) couplings.push_back({qubits[q], qubits[q + n], "D" + std::to_string(q)});
    }
  }
  return {std::move(qubits), std::move(couplings)};
}

void BM_TopologyCreate(benchmark::State& state) {
  const auto [qubits, couplings] = grid(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Topology::create(qubits, couplings));
  // Items are couplings, so the rate reads as couplings per second; an n = 10 grid has 2 * 10 * 9
  // = 180 of them.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(couplings.size()));
}
BENCHMARK(BM_TopologyCreate)->Arg(10)->Arg(100);

// Storing coupler gates looks the edge up among the source's outgoing edges.
void BM_SetCouplerGates(benchmark::State& state) {
  auto [qubits, couplings] = grid(static_cast<std::uint32_t>(state.range(0)));
  Device device = std::move(*Device::create(
      "d", QubitSet(qubits.begin(), qubits.end()), std::move(*Topology::create(qubits, couplings))));
  std::size_t i = 0;
  for (auto _ : state) {
    // The modulo wraps the counter, so each iteration names an existing coupler.
    const Coupling& c = couplings[i++ % couplings.size()];
    benchmark::DoNotOptimize(device.set_coupler_gates(c.source, c.target, {}));
  }
}
BENCHMARK(BM_SetCouplerGates)->Arg(100);

}  // namespace
}  // namespace vemra
