/*
 * Tests devices, the checks on native capabilities, and the error messages. Each refusal is
 * checked by its exact message text, and, where a setter refuses, also by the state that stays
 * unchanged.
 */
#include "device/topology/device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vemra {
namespace {

// Wraps a plain number as a physical qubit, so that P(5) displays as "P5" in device messages.
PhysicalQubit P(std::uint32_t n) { return PhysicalQubit{Qubit{n}}; }

Instruction gate(StandardGate g) { return Instruction::standard(g); }

// Qubits 1, 2 and 3 registered; 1 and 2 in the topology with the edge 1 -> 2.
Device two_qubit_device() {
  auto topology = Topology::create({P(1), P(2)}, {{P(1), P(2), "C12"}});
  // P3 is registered but outside the topology, which create allows.
  auto device = Device::create("norvale-ka", {P(1), P(2), P(3)}, std::move(*topology));
  // The result is not checked here because the inputs satisfy create's rule.
  return std::move(*device);
}

// The duration defaults to absent, which validate always accepts.
NativeCapability capability(StandardGate g, double rate, std::optional<double> duration = {}) {
  return NativeCapability{gate(g), rate, duration};
}

TEST(Device, CreateAllowsRegisteredQubitsOutsideTheTopology) {
  const Device device = two_qubit_device();
  EXPECT_EQ(device.name(), "norvale-ka");
  EXPECT_EQ(device.qubits(), (QubitSet{P(1), P(2), P(3)}));
  EXPECT_TRUE(device.native_gates().empty());
  EXPECT_TRUE(device.invalid_qubits().empty());
  EXPECT_TRUE(device.qubit_properties().empty());
  EXPECT_TRUE(device.coupler_properties().empty());
  EXPECT_FALSE(device.calibration_time().has_value());
  EXPECT_FALSE(device.averages().t1.has_value());
  EXPECT_FALSE(device.averages().cz_error.has_value());
}

TEST(Device, CreateRequiresEveryTopologyQubitRegistered) {
  const struct {
    QubitSet registered;
    const char* message;
  } cases[] = {
      {{P(1)}, "Specified online qubit P2 does not exist in the device topology"},
      {{}, "Specified online qubit P1 does not exist in the device topology"},
      {{P(2), P(3)}, "Specified online qubit P1 does not exist in the device topology"},
  };
  // A new topology is made on each pass because create takes it by move.
  for (const auto& c : cases) {
    auto topology = Topology::create({P(1), P(2)}, {});
    auto device = Device::create("d", c.registered, std::move(*topology));
    ASSERT_FALSE(device.ok());
    EXPECT_EQ(device.error().message(), c.message);
  }
  // With no topology qubits there is nothing to check, so empty sets are accepted.
  auto empty = Device::create("d", {}, std::move(*Topology::create({}, {})));
  EXPECT_TRUE(empty.ok());
}

TEST(Device, NativeGates) {
  Device device = two_qubit_device();
  // GPhase acts on zero qubits (see the test below) and still lies in the native range 0..=2.
  ASSERT_TRUE(device.set_native_gates(
                        {gate(StandardGate::RZ), gate(StandardGate::CZ), gate(StandardGate::GPhase)})
                  .ok());

  const struct {
    std::vector<Instruction> gates;
    const char* message;
  } refusals[] = {
      {{gate(StandardGate::CCX)},
       "instruction CCX cannot be stored as a native capability: expected 0..=2 qubits, got 3"},
      {{Instruction::directive(DirectiveKind::Measure)},
       "instruction measure cannot be stored as a native capability: native instructions must be "
       "standard gates"},
      {{Instruction::mc_gate({1, StandardGate::X})},
       "instruction C1-X cannot be stored as a native capability: native instructions must be "
       "standard gates"},
      // The first refusal in list order wins.
      {{gate(StandardGate::X), Instruction::delay(), gate(StandardGate::CCX)},
       "instruction delay cannot be stored as a native capability: native instructions must be "
       "standard gates"},
  };
  // Every refusal is tried on the same device, so the check after the loop shows that none of them
  // changed the list.
  for (const auto& r : refusals) {
    auto result = device.set_native_gates(r.gates);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), r.message);
  }
  // Every refusal kept the accepted list.
  ASSERT_EQ(device.native_gates().size(), 3u);
  EXPECT_EQ(device.native_gates()[0].name(), "RZ");
  EXPECT_EQ(device.native_gates()[2].name(), "GPhase");
}

TEST(Device, InvalidQubitsMustBeRegistered) {
  Device device = two_qubit_device();
  // QubitSet equality ignores the order of listing, so {P3, P1} matches {P1, P3}.
  ASSERT_TRUE(device.set_invalid_qubits({P(3), P(1)}).ok());
  EXPECT_EQ(device.invalid_qubits(), (QubitSet{P(1), P(3)}));

  // P2 is registered and P9 is not; the call fails as a whole, so P2 is not added either.
  auto refused = device.set_invalid_qubits({P(2), P(9)});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), "Qubit P9 is not registered with the device");
  EXPECT_EQ(device.invalid_qubits(), (QubitSet{P(1), P(3)}));
}

TEST(Device, QubitProperties) {
  Device device = two_qubit_device();
  QubitProperties first;
  first.readout_error = 0.25;
  ASSERT_TRUE(device.set_qubit_properties(P(1), first).ok());
  QubitProperties second;
  second.t1 = 35.2;
  ASSERT_TRUE(device.set_qubit_properties(P(1), second).ok());
  // The second value replaced the first as a whole, so the 0.25 readout error became the default
  // 0.0.
  EXPECT_EQ(device.qubit_properties().at(P(1)).readout_error, 0.0);
  EXPECT_EQ(device.qubit_properties().at(P(1)).t1, 35.2);

  // P9 is neither registered nor in the topology, and the unregistered refusal is reported.
  auto unregistered = device.set_qubit_properties(P(9), first);
  ASSERT_FALSE(unregistered.ok());
  EXPECT_EQ(unregistered.error().message(), "Qubit P9 is not registered with the device");
  // P3 is registered but outside the topology, so the second refusal applies.
  auto outside = device.set_qubit_properties(P(3), first);
  ASSERT_FALSE(outside.ok());
  EXPECT_EQ(outside.error().message(), "Qubit P3 is not in the device topology");
  EXPECT_EQ(device.qubit_properties().size(), 1u);
}

TEST(Device, CouplerGatesNeedTheDirectedEdge) {
  Device device = two_qubit_device();
  auto reversed = device.set_coupler_gates(P(2), P(1), {capability(StandardGate::CZ, 0.01)});
  ASSERT_FALSE(reversed.ok());
  EXPECT_EQ(reversed.error().message(), "Edge (P2, P1) is not in the device topology");
  // An empty gate list is still refused when the pair is not a coupling.
  auto missing = device.set_coupler_gates(P(1), P(3), {});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message(), "Edge (P1, P3) is not in the device topology");
  EXPECT_TRUE(device.coupler_properties().empty());

  ASSERT_TRUE(device.set_coupler_gates(P(1), P(2), {capability(StandardGate::CZ, 0.01)}).ok());
  // The second call replaces the list, which leaves one entry with rate 0.02.
  ASSERT_TRUE(device.set_coupler_gates(P(1), P(2), {capability(StandardGate::CZ, 0.02)}).ok());
  const auto& gates = device.coupler_properties().at({P(1), P(2)});
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(gates[0].error_rate, 0.02);
}

// The plain setters do no range checks: a negative error and NaN are stored as given.
TEST(Device, PlainSettersStoreWithoutChecks) {
  Device device = two_qubit_device();
  const LocalDateTime time = *LocalDateTime::from_fields(2024, 3, 5, 14, 7, 9);
  device.set_calibration_time(time);
  device.set_average_t1(35.2);
  device.set_average_readout_error(-3.0);
  device.set_average_cz_error(std::nan(""));
  EXPECT_EQ(device.calibration_time(), time);
  EXPECT_EQ(device.averages().t1, 35.2);
  EXPECT_EQ(device.averages().readout_error, -3.0);
  // NaN never compares equal, so isnan is used instead of EXPECT_EQ.
  EXPECT_TRUE(std::isnan(*device.averages().cz_error));
  EXPECT_FALSE(device.averages().t2.has_value());
}

TEST(NativeCapability, ValidateNumbers) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double rate;
    std::optional<double> duration;
    const char* message;  // empty when valid
  } cases[] = {
      {1.0, {}, ""},
      {0.0, {}, ""},
      {-0.0, {}, ""},
      {0.5, 1e20, ""},
      {0.5, 0.0, ""},
      {0.5, -0.0, ""},
      {0.5, 5e-324, ""},
      {1.5, {}, "instruction X has invalid native error rate 1.5: expected a finite value in [0, 1]"},
      {2.0, {}, "instruction X has invalid native error rate 2.0: expected a finite value in [0, 1]"},
      {-1e-5, {},
       "instruction X has invalid native error rate -1e-5: expected a finite value in [0, 1]"},
      {std::nan(""), {},
       "instruction X has invalid native error rate NaN: expected a finite value in [0, 1]"},
      {inf, {}, "instruction X has invalid native error rate inf: expected a finite value in [0, 1]"},
      // The error rate is checked before the duration.
      {-inf, -1.0,
       "instruction X has invalid native error rate -inf: expected a finite value in [0, 1]"},
      {0.5, -1.0,
       "instruction X has invalid native duration -1.0: expected a finite non-negative value"},
      {0.5, inf, "instruction X has invalid native duration inf: expected a finite non-negative value"},
      {0.5, 1e16 * -1,
       "instruction X has invalid native duration -1e16: expected a finite non-negative value"},
      {0.5, std::nan(""),
       "instruction X has invalid native duration NaN: expected a finite non-negative value"},
  };
  for (const auto& c : cases) {
    auto result = capability(StandardGate::X, c.rate, c.duration).validate();
    // An empty message marks a case that must pass.
    if (*c.message == '\0') {
      EXPECT_TRUE(result.ok()) << c.rate;
    } else {
      ASSERT_FALSE(result.ok()) << c.message;
      EXPECT_EQ(result.error().message(), c.message);
    }
  }
}

TEST(NativeCapability, AddGateChecksKindThenQubitsThenNumbers) {
  const struct {
    bool coupler;
    NativeCapability capability;
    const char* message;
  } refusals[] = {
      {false, capability(StandardGate::CZ, 0.1),
       "instruction CZ cannot be stored as a native capability: expected 1 qubits, got 2"},
      {false, capability(StandardGate::GPhase, 0.1),
       "instruction GPhase cannot be stored as a native capability: expected 1 qubits, got 0"},
      {true, capability(StandardGate::X, 0.1),
       "instruction X cannot be stored as a native capability: expected 2 qubits, got 1"},
      {true, capability(StandardGate::CCX, 0.1),
       "instruction CCX cannot be stored as a native capability: expected 2 qubits, got 3"},
      {false, NativeCapability{Instruction::directive(DirectiveKind::Barrier), 7.0, {}},
       "instruction barrier cannot be stored as a native capability: native instructions must be "
       "standard gates"},
      {true, capability(StandardGate::X, 7.0),
       "instruction X cannot be stored as a native capability: expected 2 qubits, got 1"},
      {false, capability(StandardGate::X2P, 1.005),
       "instruction X2P has invalid native error rate 1.005: expected a finite value in [0, 1]"},
      {true, capability(StandardGate::CZ, -0.01),
       "instruction CZ has invalid native error rate -0.01: expected a finite value in [0, 1]"},
  };
  for (const auto& r : refusals) {
    // The coupler list already holds a valid CZ, so a refusal depends only on the added
    // capability.
    const std::string message =
        r.coupler ? add_coupler_gate({capability(StandardGate::CZ, 0.0)}, r.capability).error().message()
                  : add_qubit_gate(QubitProperties{}, r.capability).error().message();
    EXPECT_EQ(message, r.message);
  }

  auto properties = add_qubit_gate(QubitProperties{}, capability(StandardGate::X2P, 0.001));
  ASSERT_TRUE(properties.ok());
  ASSERT_EQ(properties->gates.size(), 1u);
  EXPECT_EQ(properties->gates[0].instruction.name(), "X2P");

  // A rate of exactly 1.0 passes because the upper bound is inclusive; FSIM is appended after the
  // CZ, at index 1.
  auto gates = add_coupler_gate({capability(StandardGate::CZ, 0.5)},
                                capability(StandardGate::FSIM, 1.0));
  ASSERT_TRUE(gates.ok());
  ASSERT_EQ(gates->size(), 2u);
  EXPECT_EQ((*gates)[1].instruction.name(), "FSIM");
}

TEST(DeviceError, MessagesOfTheRemainingVariants) {
  const TopologyError inner{TopologyError::QubitNotFound{P(5)}};
  // A topology error shows the qubit in its own form, not the "P5" form that device messages use.
  EXPECT_EQ((DeviceError{DeviceError::InvalidTopology{inner}}.message()),
            "Invalid device topology: Qubit PhysicalQubit(Qubit(5)) not found");
  // Equal bounds print a single count, "2", and no range.
  EXPECT_EQ((DeviceError{DeviceError::NativeQubitCount{"RZ", 2, 2, 1}}.message()),
            "instruction RZ cannot be stored as a native capability: expected 2 qubits, got 1");
}

}  // namespace
}  // namespace vemra
