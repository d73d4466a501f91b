/*
 * Tests that edges are directed, that outgoing edges keep the order they were added in, and that
 * the index width caps both nodes and edges.
 */
#include "device/topology/directed_graph.h"

#include <gtest/gtest.h>

#include <string>

namespace vemra {
namespace {

TEST(DirectedGraph, EdgesAreDirectedAndFoundFromTheirSource) {
  DirectedGraph<char, std::string> g;
  const auto a = *g.add_node('a');
  const auto b = *g.add_node('b');
  const auto c = *g.add_node('c');
  const auto ab = *g.add_edge(a, b, "ab");
  const auto ba = *g.add_edge(b, a, "ba");
  const auto ac = *g.add_edge(a, c, "ac");

  EXPECT_EQ(g.find_edge(a, b), ab);
  EXPECT_EQ(g.find_edge(b, a), ba);
  EXPECT_EQ(g.find_edge(a, c), ac);
  EXPECT_EQ(g.find_edge(c, a), std::nullopt);
  // Edge ba leaves b, so a's list holds only ab and then ac, in the order they were added.
  EXPECT_EQ(g.outgoing(a), (std::vector<std::uint32_t>{ab, ac}));
  EXPECT_EQ(g.edge(ac).weight, "ac");
  EXPECT_EQ(g.node(c), 'c');
}

TEST(DirectedGraph, RefusesElementsBeyondItsIndexWidth) {
  // With 8-bit indices there are exactly 256 nodes and 256 edges.
  DirectedGraph<int, int, std::uint8_t> g;
  for (int i = 0; i < 256; ++i) ASSERT_EQ(g.add_node(i), static_cast<std::uint8_t>(i));
  EXPECT_FALSE(g.has_room_for_nodes(1));
  EXPECT_EQ(g.add_node(256), std::nullopt);
  EXPECT_EQ(g.node_count(), 256u);

  // The edge limit does not depend on how many nodes there are; all 256 edge indices are still
  // free.
  EXPECT_TRUE(g.has_room_for_edges(256));
  EXPECT_FALSE(g.has_room_for_edges(257));
  // Every edge leaves node 0; the first, 0 -> 0, is a self-loop.
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(g.add_edge(0, static_cast<std::uint8_t>(i), i));
  // Refused even though both ends are nodes, because all edge indices are taken.
  EXPECT_EQ(g.add_edge(1, 2, 0), std::nullopt);
  EXPECT_EQ(g.edge_count(), 256u);
  EXPECT_EQ(g.edge(255).target, 255);
}

}  // namespace
}  // namespace vemra
