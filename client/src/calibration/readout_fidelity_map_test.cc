#include "calibration/readout_fidelity_map.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <type_traits>

#include "device_config/qubit_name.h"

namespace vemra::norvale {
namespace {

TEST(FidelityMap, StopsAtTheShortestList) {
  const ReadoutCalibration calibration{{"Q0", "Q1", "Q2", "Q3", "Q4"},
                                       {0.90, 0.91, 0.92, 0.93},
                                       {0.80, 0.81, 0.82, 0.83, 0.84, 0.85}};
  EXPECT_EQ(fidelity_map(calibration),
            (ReadoutFidelityMap{
                {0, {0.90, 0.80}}, {1, {0.91, 0.81}}, {2, {0.92, 0.82}}, {3, {0.93, 0.83}}}));
  EXPECT_EQ(fidelity_map({{"Q0"}, {}, {0.5}}), ReadoutFidelityMap{});
}

TEST(FidelityMap, SkipsNamesThatAreNotQubitNames) {
  const ReadoutCalibration calibration{
      {"Q+12", "Q-1", "q3", "Q", "Q4294967296", "Qa", " Q5", "Q4294967295", "Q007"},
      {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
      {1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9}};
  EXPECT_EQ(fidelity_map(calibration),
            (ReadoutFidelityMap{{12, {0.1, 1.1}}, {4294967295u, {0.8, 1.8}}, {7, {0.9, 1.9}}}));
}

TEST(FidelityMap, ARepeatedQubitKeepsItsLastFidelities) {
  // "Q3" and "Q+3" name the same qubit.
  const ReadoutCalibration calibration{{"Q3", "Q1", "Q+3"}, {0.97, 0.5, 0.95}, {0.9, 0.5, 0.8}};
  EXPECT_EQ(fidelity_map(calibration), (ReadoutFidelityMap{{3, {0.95, 0.8}}, {1, {0.5, 0.5}}}));
}

// Counts the key comparisons made while finding slots: the work of building
// a table beyond one hash per key.
struct CountingEqual {
  static inline std::size_t comparisons = 0;
  bool operator()(std::uint32_t a, std::uint32_t b) const {
    ++comparisons;
    return a == b;
  }
};

TEST(FidelityMap, QubitNumbersChosenToCollideCostNoMoreThanRandomOnes) {
  // The fidelity map's own table, with its comparisons counted.
  using CountedMap =
      FlatHashMap<std::uint32_t, ReadoutFidelities, SeededHash<std::uint32_t>, CountingEqual>;
  static_assert(std::is_same_v<ReadoutFidelityMap,
                               FlatHashMap<std::uint32_t, ReadoutFidelities,
                                           SeededHash<std::uint32_t>>>);
  constexpr std::uint32_t kNames = 40000;
  std::mt19937 rng(7);
  struct Family {
    const char* what;
    std::function<std::uint32_t(std::uint32_t)> number;
  };
  const Family families[] = {
      // All in one bucket of a table of 42043 buckets hashed by identity,
      // which a table of 40000 entries has.
      {"multiples of 42043", [](std::uint32_t k) { return k * 42043u; }},
      // All alike in their low 16 bits.
      {"multiples of 65536", [](std::uint32_t k) { return k << 16; }},
      {"random", [&](std::uint32_t) { return static_cast<std::uint32_t>(rng()); }},
  };
  for (const Family& family : families) {
    ReadoutCalibration calibration;
    for (std::uint32_t k = 0; k < kNames; ++k) {
      calibration.qubits.push_back("Q" + std::to_string(family.number(k)));
      calibration.fidelity_0.push_back(0.9);
      calibration.fidelity_1.push_back(0.8);
    }
    CountingEqual::comparisons = 0;
    CountedMap counted;
    for (const std::string& name : calibration.qubits)
      counted.insert_or_assign(*parse_qubit_name(name), {0.9, 0.8});
    // A table aimed at takes about kNames^2 / 2 comparisons; a sound one a
    // probe or two per name.
    EXPECT_LE(CountingEqual::comparisons, 4 * std::size_t{kNames}) << family.what;

    const ReadoutFidelityMap map = fidelity_map(calibration);
    EXPECT_EQ(map.size(), counted.size()) << family.what;
    for (const std::string& name : calibration.qubits)
      ASSERT_EQ(fidelities_of(map, *parse_qubit_name(name)), (ReadoutFidelities{0.9, 0.8}))
          << family.what << " " << name;
  }
}

}  // namespace
}  // namespace vemra::norvale
