#include "device/topology/qubit_nodes.h"

#include <algorithm>

namespace vemra {

std::optional<PhysicalQubit> QubitNodes::assign(const std::vector<PhysicalQubit>& qubits) {
  std::uint32_t highest = 0;
  for (PhysicalQubit q : qubits) highest = std::max(highest, q.index());
  // Room for each number up to the highest, when that is at most about four
  // times the qubits' count.
  dense_ = qubits.size() < kNone / 8 && std::uint64_t{highest} < 4 * qubits.size() + 64;
  if (dense_) {
    table_.assign(qubits.empty() ? 0 : std::size_t{highest} + 1, kNone);
    for (std::size_t i = 0; i < qubits.size(); ++i) {
      NodeIndex& node = table_[qubits[i].index()];
      if (node != kNone) return qubits[i];
      node = static_cast<NodeIndex>(i);
    }
    return std::nullopt;
  }
  sparse_.reserve(qubits.size());
  for (std::size_t i = 0; i < qubits.size(); ++i) {
    // Distinct 32-bit numbers never outnumber the node indices.
    if (!sparse_.try_emplace(qubits[i], static_cast<NodeIndex>(i)).second) return qubits[i];
  }
  return std::nullopt;
}

}  // namespace vemra
