#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "circuit/qubit.h"
#include "util/flat_hash_map.h"

namespace vemra {

// The node of each qubit of a topology. Devices number their qubits from 0
// with few gaps, so numbers below a small multiple of the count index a table
// directly, the cheapest lookup there is; a topology with a larger number
// keeps a hash map instead, so that no number can make the table large.
class QubitNodes {
 public:
  using NodeIndex = std::uint32_t;

  // Qubit i gets node i. The first qubit that comes again, if any, and then
  // the map holds nothing of use.
  std::optional<PhysicalQubit> assign(const std::vector<PhysicalQubit>& qubits);

  const NodeIndex* find(PhysicalQubit qubit) const {
    if (!dense_) return sparse_.find(qubit);
    const std::uint32_t number = qubit.index();
    if (number >= table_.size() || table_[number] == kNone) return nullptr;
    return &table_[number];
  }
  bool contains(PhysicalQubit qubit) const { return find(qubit) != nullptr; }

 private:
  // Table entries of numbers without a node. A table is only made for fewer
  // qubits than this, so no node has it as its index.
  static constexpr NodeIndex kNone = UINT32_MAX;

  bool dense_ = true;
  std::vector<NodeIndex> table_;              // by qubit number
  FlatHashMap<PhysicalQubit, NodeIndex> sparse_;
};

}  // namespace vemra
