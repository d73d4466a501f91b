/*
 * Builds a Topology from a qubit list and a coupling list, returning either the first fault found
 * or a graph with one node per qubit and one edge per coupling, both in list order. The nodes are
 * added first so that each coupling's ends can be turned into node indices through node_of_qubit_.
 * Every coupling is checked, and its ends recorded, before any edge is added.
 */
#include "device/topology/topology.h"

#include <cstdint>
#include <utility>

#include "util/flat_hash_map.h"

namespace vemra {

Result<Topology, TopologyError> Topology::create(std::vector<PhysicalQubit> qubits,
                                                 std::vector<Coupling> couplings) {
  Topology topology;
  // The qubit -> node map doubles as the set of qubits seen: a repeated qubit
  // is found, in list order, before any coupling is looked at.
  if (const auto repeated = topology.node_of_qubit_.assign(qubits))
    return err(TopologyError{TopologyError::QubitAlreadyExists{*repeated}});
  // Edge space is reserved only after the coupling count has passed has_room_for_edges.
  topology.graph_.reserve(qubits.size(), 0);
  for (PhysicalQubit q : qubits) {
    // Qubit i becomes node i, which matches the index that assign stored for it in node_of_qubit_;
    // the assert disappears under NDEBUG.
    [[maybe_unused]] const auto node = topology.graph_.add_node(q);
    assert(node.has_value());
  }

  // Each ordered pair as one 64-bit key; the ends' nodes kept for the edges.
  FlatHashSet<std::uint64_t> pairs(couplings.size());
  std::vector<std::pair<NodeIndex, NodeIndex>> ends;
  ends.reserve(couplings.size());
  for (const Coupling& c : couplings) {
    const NodeIndex* from = topology.node_of_qubit_.find(c.source);
    if (!from) return err(TopologyError{TopologyError::QubitNotFound{c.source}});
    const NodeIndex* to = topology.node_of_qubit_.find(c.target);
    if (!to) return err(TopologyError{TopologyError::QubitNotFound{c.target}});
    if (c.source == c.target) return err(TopologyError{TopologyError::SelfCoupling{c.source}});
    // The source fills the high 32 bits and the target the low 32: 1 -> 2 gives (1 << 32) | 2 and
    // 2 -> 1 gives (2 << 32) | 1, so the two directions get different keys.
    const std::uint64_t pair = std::uint64_t{c.source.index()} << 32 | c.target.index();
    if (!pairs.insert(pair)) {
      return err(TopologyError{TopologyError::CouplingAlreadyExists{c.source, c.target}});
    }
    ends.emplace_back(*from, *to);
  }
  if (!topology.graph_.has_room_for_edges(couplings.size())) {
    return err(TopologyError{TopologyError::TooManyCouplings{couplings.size()}});
  }

  topology.graph_.reserve(qubits.size(), couplings.size());
  for (std::size_t i = 0; i < couplings.size(); ++i)
    (void)topology.graph_.add_edge(ends[i].first, ends[i].second, std::move(couplings[i].name));
  return topology;
}

bool Topology::has_coupling(PhysicalQubit source, PhysicalQubit target) const {
  const auto from = node_of(source);
  const auto to = node_of(target);
  // An unknown qubit at either end gives false before any edge search.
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
