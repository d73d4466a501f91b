#include "device/topology/qubit_nodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace vemra {
namespace {

PhysicalQubit P(std::uint32_t n) { return PhysicalQubit{Qubit{n}}; }

// Numbers near 0 go in a table, others in a hash map; both find the same
// nodes, miss the same numbers and report the first repeat in list order.
TEST(QubitNodes, TableAndHashMapAnswerAlike) {
  const std::vector<std::vector<std::uint32_t>> lists = {
      {},
      {3, 0, 2},
      {5, 70},                  // within four times the count and 64
      {5, 4000000000u, 7},      // a number far beyond the count
      {4294967295u, 0},
  };
  for (const auto& numbers : lists) {
    std::vector<PhysicalQubit> qubits;
    for (std::uint32_t n : numbers) qubits.push_back(P(n));
    QubitNodes nodes;
    ASSERT_EQ(nodes.assign(qubits), std::nullopt);
    for (std::size_t i = 0; i < qubits.size(); ++i) {
      ASSERT_NE(nodes.find(qubits[i]), nullptr) << numbers[i];
      EXPECT_EQ(*nodes.find(qubits[i]), i);
    }
    for (std::uint32_t absent : {1u, 6u, 69u, 71u, 1000u, 4294967294u})
      EXPECT_FALSE(nodes.contains(P(absent))) << absent;
  }
  for (const auto& [numbers, repeated] :
       std::vector<std::pair<std::vector<std::uint32_t>, std::uint32_t>>{
           {{1, 2, 1, 2}, 1}, {{9, 4000000000u, 9}, 9}, {{0, 0}, 0}}) {
    std::vector<PhysicalQubit> qubits;
    for (std::uint32_t n : numbers) qubits.push_back(P(n));
    EXPECT_EQ(QubitNodes().assign(qubits), P(repeated));
  }
}

}  // namespace
}  // namespace vemra
