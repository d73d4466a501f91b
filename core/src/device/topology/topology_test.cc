/*
 * Tests Topology::create: which fault it reports when several are present, that a -> b and b -> a
 * are kept as separate couplings, and that empty lists and the largest 32-bit qubit number work.
 * It also checks the messages of error variants that create never returns.
 */
#include "device/topology/topology.h"

#include <gtest/gtest.h>

namespace vemra {
namespace {

PhysicalQubit P(std::uint32_t n) { return PhysicalQubit{Qubit{n}}; }

std::vector<PhysicalQubit> qubits(std::initializer_list<std::uint32_t> numbers) {
  std::vector<PhysicalQubit> out;
  for (auto n : numbers) out.push_back(P(n));
  return out;
}

TEST(Topology, RefusesInCheckOrder) {
  // Each case pairs its inputs with the message create must report. Several cases hold more than
  // one fault, which pins down the order of the checks.
  const struct {
    std::vector<PhysicalQubit> qubits;
    std::vector<Coupling> couplings;
    const char* message;
  } cases[] = {
      // A repeated qubit wins over every coupling fault.
      {qubits({1, 2, 1}), {{P(7), P(7), "bad"}}, "Qubit PhysicalQubit(Qubit(1)) already exists"},
      {qubits({1, 2}), {{P(1), P(3), "c"}}, "Qubit PhysicalQubit(Qubit(3)) not found"},
      {qubits({}), {{P(5), P(6), "c"}}, "Qubit PhysicalQubit(Qubit(5)) not found"},
      // The first qubit of a coupling is checked before the second.
      {qubits({1}), {{P(8), P(9), "c"}}, "Qubit PhysicalQubit(Qubit(8)) not found"},
      // Unknown qubits are reported before a self coupling.
      {qubits({1}), {{P(2), P(2), "c"}}, "Qubit PhysicalQubit(Qubit(2)) not found"},
      {qubits({1, 2}), {{P(1), P(1), "c"}},
       "Self coupling (PhysicalQubit(Qubit(1)) -> PhysicalQubit(Qubit(1))) is not allowed"},
      {qubits({1, 2}), {{P(1), P(2), "c1"}, {P(1), P(2), "c2"}},
       "Coupling (PhysicalQubit(Qubit(1)) -> PhysicalQubit(Qubit(2))) already exists"},
      // Couplings are checked in list order: the first fault wins.
      {qubits({1, 2}), {{P(1), P(2), "a"}, {P(2), P(2), "b"}, {P(1), P(9), "c"}},
       "Self coupling (PhysicalQubit(Qubit(2)) -> PhysicalQubit(Qubit(2))) is not allowed"},
  };
  for (const auto& c : cases) {
    auto result = Topology::create(c.qubits, c.couplings);
    // The expected message is streamed so that a failing case names itself.
    ASSERT_FALSE(result.ok()) << c.message;
    EXPECT_EQ(result.error().message(), c.message);
  }
}

TEST(Topology, BothDirectionsAreSeparateCouplings) {
  // Qubit 3 has no coupling at all, which create allows.
  auto result = Topology::create(qubits({1, 2, 3}), {{P(1), P(2), "A"}, {P(2), P(1), "B"}});
  ASSERT_TRUE(result.ok());
  const Topology& t = *result;
  EXPECT_EQ(t.qubits(), qubits({1, 2, 3}));
  EXPECT_EQ(t.coupling_count(), 2u);
  EXPECT_TRUE(t.has_coupling(P(1), P(2)));
  EXPECT_TRUE(t.has_coupling(P(2), P(1)));
  EXPECT_FALSE(t.has_coupling(P(1), P(3)));
  EXPECT_FALSE(t.has_coupling(P(1), P(9)));
  EXPECT_EQ(t.couplings(), (std::vector<Coupling>{{P(1), P(2), "A"}, {P(2), P(1), "B"}}));
  // Node indices follow the qubit list: qubit 3 is third, so it is node 2, and node 1 holds qubit
  // 2.
  EXPECT_EQ(t.node_of(P(3)), 2u);
  EXPECT_EQ(t.qubit_at(1), P(2));
  EXPECT_EQ(t.node_of(P(4)), std::nullopt);
}

TEST(Topology, EmptyAndLargeQubitNumbers) {
  auto empty = Topology::create({}, {});
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->qubits().empty());
  EXPECT_TRUE(empty->couplings().empty());

  // The largest qubit number fills the high half of create's pair key as a source. The empty
  // coupling name is accepted as well.
  auto wide = Topology::create(qubits({4294967295u, 0}), {{P(4294967295u), P(0), ""}});
  ASSERT_TRUE(wide.ok());
  EXPECT_TRUE(wide->has_coupling(P(4294967295u), P(0)));
}

// create never returns these variants, so they are built directly to check their text.
TEST(TopologyError, MessagesOfTheVariantsNoBuildProduces) {
  EXPECT_EQ((TopologyError{TopologyError::CouplingNotFound{P(1), P(2)}}.message()),
            "Coupling (PhysicalQubit(Qubit(1)) -> PhysicalQubit(Qubit(2))) not found");
  EXPECT_EQ((TopologyError{TopologyError::DuplicateQubitRemoval{P(3)}}.message()),
            "Qubit PhysicalQubit(Qubit(3)) appears more than once in removal request");
  EXPECT_EQ((TopologyError{TopologyError::DuplicateCouplingRemoval{P(3), P(4)}}.message()),
            "Coupling (PhysicalQubit(Qubit(3)) -> PhysicalQubit(Qubit(4))) appears more than once "
            "in removal request");
  // The count is one above the number in the message; it is a size_t, so to_string prints it in
  // full.
  EXPECT_EQ((TopologyError{TopologyError::TooManyCouplings{4294967297u}}.message()),
            "Topology cannot hold 4294967297 couplings: at most 4294967296 are allowed");
}

}  // namespace
}  // namespace vemra
