#pragma once

// A directed graph with node and edge weights, addressed by indices of a
// fixed unsigned width. Elements are only ever added, so an index stays valid
// for the graph's whole life. Each node keeps the list of its outgoing edges,
// linked through the edges themselves, so that adding an edge allocates
// nothing per node.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace vemra {

template <class N, class E, class Index = std::uint32_t>
class DirectedGraph {
  static_assert(std::numeric_limits<Index>::digits < std::numeric_limits<std::size_t>::digits,
                "the element limits below count one past the largest index in a size_t");

 public:
  using index_type = Index;

  // Every value of Index is a usable index.
  static constexpr std::size_t kMaxNodes = std::size_t{std::numeric_limits<Index>::max()} + 1;
  static constexpr std::size_t kMaxEdges = kMaxNodes;

  struct Edge {
    Index source;
    Index target;
    E weight;
  };

  std::size_t node_count() const { return nodes_.size(); }
  std::size_t edge_count() const { return edges_.size(); }

  // Whether `count` more nodes (edges) would still have indices.
  bool has_room_for_nodes(std::size_t count) const { return count <= kMaxNodes - nodes_.size(); }
  bool has_room_for_edges(std::size_t count) const { return count <= kMaxEdges - edges_.size(); }

  void reserve(std::size_t nodes, std::size_t edges) {
    nodes_.reserve(nodes);
    outgoing_.reserve(nodes);
    edges_.reserve(edges);
    next_outgoing_.reserve(edges);
  }

  // The new node's index, or nothing when every index is taken.
  std::optional<Index> add_node(N weight) {
    if (!has_room_for_nodes(1)) return std::nullopt;
    const auto index = static_cast<Index>(nodes_.size());
    nodes_.push_back(std::move(weight));
    outgoing_.push_back(Outgoing{});
    return index;
  }

  // The new edge's index, or nothing when every index is taken. Both ends
  // must be nodes of this graph.
  std::optional<Index> add_edge(Index source, Index target, E weight) {
    assert(source < nodes_.size() && target < nodes_.size());
    if (!has_room_for_edges(1)) return std::nullopt;
    const auto index = static_cast<Index>(edges_.size());
    edges_.push_back(Edge{source, target, std::move(weight)});
    next_outgoing_.push_back(index);  // linked on when the source gains another edge
    Outgoing& list = outgoing_[source];
    if (list.count == 0) {
      list.first = index;
    } else {
      next_outgoing_[list.last] = index;
    }
    list.last = index;
    ++list.count;
    return index;
  }

  const N& node(Index index) const { return nodes_[index]; }
  const std::vector<N>& nodes() const { return nodes_; }
  const Edge& edge(Index index) const { return edges_[index]; }
  const std::vector<Edge>& edges() const { return edges_; }
  // Indices of the edges leaving `node`, in the order they were added.
  std::vector<Index> outgoing(Index node) const {
    std::vector<Index> out;
    Index e = outgoing_[node].first;
    for (std::size_t i = 0; i < outgoing_[node].count; ++i, e = next_outgoing_[e]) out.push_back(e);
    return out;
  }

  // The first edge source -> target, walking only the source's outgoing edges.
  std::optional<Index> find_edge(Index source, Index target) const {
    Index e = outgoing_[source].first;
    for (std::size_t i = 0; i < outgoing_[source].count; ++i, e = next_outgoing_[e]) {
      if (edges_[e].target == target) return e;
    }
    return std::nullopt;
  }

 private:
  // A node's outgoing edges: the first, the last, and how many; the others
  // follow through next_outgoing_. Every value of Index being an index, the
  // count and not a marker tells where the list ends.
  struct Outgoing {
    Index first = 0;
    Index last = 0;
    std::size_t count = 0;
  };

  std::vector<N> nodes_;
  std::vector<Edge> edges_;
  std::vector<Outgoing> outgoing_;    // per node
  std::vector<Index> next_outgoing_;  // per edge: the next edge of its source
};

}  // namespace vemra
