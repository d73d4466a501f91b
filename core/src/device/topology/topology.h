#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "circuit/qubit.h"
#include "device/topology/directed_graph.h"
#include "device/topology/qubit_nodes.h"
#include "device/topology/topology_error.h"
#include "util/result.h"

namespace vemra {

// A directed coupler from `source` to `target`.
struct Coupling {
  PhysicalQubit source;
  PhysicalQubit target;
  std::string name;
  friend bool operator==(const Coupling&, const Coupling&) = default;
};

// The coupling graph of a device: one node per qubit, one directed edge per
// coupler, labelled with the coupler's name. a -> b and b -> a are different
// couplings; no qubit couples to itself and no ordered pair is coupled twice.
class Topology {
 public:
  using Graph = DirectedGraph<PhysicalQubit, std::string>;
  using NodeIndex = Graph::index_type;
  static_assert(std::is_same_v<NodeIndex, QubitNodes::NodeIndex>);

  // Checks everything before adding any coupling: a repeated qubit first,
  // then coupling by coupling in order an unknown first or second qubit, a
  // self coupling and a repeated ordered pair.
  static Result<Topology, TopologyError> create(std::vector<PhysicalQubit> qubits,
                                                std::vector<Coupling> couplings);

  const Graph& graph() const { return graph_; }

  // The qubits, in node order (the order they were given).
  const std::vector<PhysicalQubit>& qubits() const { return graph_.nodes(); }
  std::size_t coupling_count() const { return graph_.edge_count(); }

  bool contains(PhysicalQubit qubit) const { return node_of_qubit_.contains(qubit); }
  // Defined here, so that callers build the optional in registers.
  std::optional<NodeIndex> node_of(PhysicalQubit qubit) const {
    const NodeIndex* node = node_of_qubit_.find(qubit);
    return node ? std::optional<NodeIndex>(*node) : std::nullopt;
  }
  PhysicalQubit qubit_at(NodeIndex node) const { return graph_.node(node); }

  // Whether the coupling source -> target exists.
  bool has_coupling(PhysicalQubit source, PhysicalQubit target) const;

  // Every coupling, in edge order, with its qubits and name.
  std::vector<Coupling> couplings() const;

 private:
  Graph graph_;
  QubitNodes node_of_qubit_;
};

}  // namespace vemra
