#include "device/topology/topology.h"

#include <unordered_set>
#include <utility>

namespace vemra {

Result<Topology, TopologyError> Topology::create(std::vector<PhysicalQubit> qubits,
                                                 std::vector<Coupling> couplings) {
  // A repeated qubit is reported before anything about the couplings.
  {
    std::unordered_set<PhysicalQubit, SeededHash<PhysicalQubit>> seen;
    seen.reserve(qubits.size());
    for (PhysicalQubit q : qubits) {
      if (!seen.insert(q).second) return err(TopologyError{TopologyError::QubitAlreadyExists{q}});
    }
  }

  Topology topology;
  // Distinct 32-bit qubit numbers never outnumber the node indices.
  topology.graph_.reserve(qubits.size(), 0);
  topology.node_of_qubit_.reserve(qubits.size());
  for (PhysicalQubit q : qubits) {
    const auto node = topology.graph_.add_node(q);
    assert(node.has_value());
    topology.node_of_qubit_.emplace(q, *node);
  }

  std::unordered_set<std::pair<PhysicalQubit, PhysicalQubit>,
                     SeededHash<std::pair<PhysicalQubit, PhysicalQubit>>>
      pairs;
  pairs.reserve(couplings.size());
  for (const Coupling& c : couplings) {
    if (!topology.contains(c.source)) return err(TopologyError{TopologyError::QubitNotFound{c.source}});
    if (!topology.contains(c.target)) return err(TopologyError{TopologyError::QubitNotFound{c.target}});
    if (c.source == c.target) return err(TopologyError{TopologyError::SelfCoupling{c.source}});
    if (!pairs.emplace(c.source, c.target).second) {
      return err(TopologyError{TopologyError::CouplingAlreadyExists{c.source, c.target}});
    }
  }
  if (!topology.graph_.has_room_for_edges(couplings.size())) {
    return err(TopologyError{TopologyError::TooManyCouplings{couplings.size()}});
  }

  topology.graph_.reserve(qubits.size(), couplings.size());
  for (Coupling& c : couplings) {
    (void)topology.graph_.add_edge(topology.node_of_qubit_.at(c.source),
                                   topology.node_of_qubit_.at(c.target), std::move(c.name));
  }
  return topology;
}

std::optional<Topology::NodeIndex> Topology::node_of(PhysicalQubit qubit) const {
  auto it = node_of_qubit_.find(qubit);
  if (it == node_of_qubit_.end()) return std::nullopt;
  return it->second;
}

bool Topology::has_coupling(PhysicalQubit source, PhysicalQubit target) const {
  const auto from = node_of(source);
  const auto to = node_of(target);
  return from && to && graph_.find_edge(*from, *to).has_value();
}

std::vector<Coupling> Topology::couplings() const {
  std::vector<Coupling> out;
  out.reserve(graph_.edge_count());
  for (const auto& e : graph_.edges()) {
    out.push_back(Coupling{graph_.node(e.source), graph_.node(e.target), e.weight});
  }
  return out;
}

}  // namespace vemra
