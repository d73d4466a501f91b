/*
 * Checks that the gate table and the enum agree. Every code from 0 to 35 must round-trip through
 * standard_gate_from_code, all_standard_gates and both texts in the expected name order, and codes
 * past the table must give no gate. A sample of gates, including the zero-qubit GPhase and the
 * three-qubit CCX, must have the expected counts.
 */
#include "circuit/standard_gate.h"

#include <gtest/gtest.h>

#include "debug/debug_writer.h"

namespace vemra {
namespace {

TEST(StandardGate, NamesFollowTheCodes) {
  const char* names[] = {"I",    "H",    "RX",  "RXX", "RXY",  "RY",   "RYY",   "RZ",     "RZX",
                         "RZZ",  "S",    "SDG", "SWAP", "T",   "TDG",  "U",     "X",      "XY",
                         "X2P",  "X2M",  "XY2P", "XY2M", "Y",  "Y2P",  "Y2M",   "Z",      "Phase",
                         "GPhase", "CX", "CCX", "CY",  "CZ",   "CRX",  "CRY",   "CRZ",    "FSIM"};
  // Keeps this list the same length as the enum, so a gate added to only one of them fails here.
  ASSERT_EQ(std::size(names), kStandardGateCount);
  for (std::uint8_t c = 0; c < kStandardGateCount; ++c) {
    const StandardGate gate = *standard_gate_from_code(c);
    EXPECT_EQ(code(gate), c);
    EXPECT_EQ(all_standard_gates()[c], gate);
    EXPECT_EQ(display_text(gate), names[c]);
    EXPECT_EQ(debug_text(gate), names[c]);
  }
  // 36 is the first code past the table, and 255 is the largest uint8_t.
  EXPECT_EQ(standard_gate_from_code(36), std::nullopt);
  EXPECT_EQ(standard_gate_from_code(255), std::nullopt);
}

TEST(StandardGate, Counts) {
  const struct {
    StandardGate gate;
    int controls, targets, params, qubits;
  } cases[] = {
      {StandardGate::I, 0, 1, 0, 1},      {StandardGate::RXY, 0, 1, 2, 1},
      {StandardGate::RZZ, 0, 2, 1, 2},    {StandardGate::SWAP, 0, 2, 0, 2},
      {StandardGate::U, 0, 1, 3, 1},      {StandardGate::Phase, 0, 1, 1, 1},
      {StandardGate::GPhase, 0, 0, 1, 0}, {StandardGate::CX, 1, 1, 0, 2},
      {StandardGate::CCX, 2, 1, 0, 3},    {StandardGate::CRZ, 1, 1, 1, 2},
      {StandardGate::FSIM, 0, 2, 2, 2},
  };
  for (const auto& c : cases) {
    // Tags each failure with the gate's name.
    SCOPED_TRACE(display_text(c.gate));
    EXPECT_EQ(num_controls(c.gate), c.controls);
    EXPECT_EQ(num_targets(c.gate), c.targets);
    EXPECT_EQ(num_params(c.gate), c.params);
    // Cast to uint32_t to compare against num_qubits' return type.
    EXPECT_EQ(num_qubits(c.gate), static_cast<std::uint32_t>(c.qubits));
  }
}

}  // namespace
}  // namespace vemra
