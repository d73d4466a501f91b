/*
 * Tests for device_from_config on parsed trees. Each case builds a document with the shared
 * helpers, builds the device and compares plain numbers or tuples drawn from it, so that a failure
 * prints readable values. The cases cover a missing overview, the empty device, how disabled
 * qubits split into registered, invalid and topology nodes, which couplers become edges and in
 * what order, the topology's refusals, native gates by device name, and a device name that comes
 * from the caller.
 */
#include "device_config/device_from_config.h"

#include <gtest/gtest.h>

#include "device_config/testing/documents.h"

namespace vemra::norvale {
namespace {

using testing::overview_document;
using testing::parsed;
using testing::text_of;
using testing::build_failure;
using testing::built;
using testing::Couplers;
using testing::P;

// Indices in the container's own order, so an expectation fixes the order as well as the content.
std::vector<std::uint32_t> numbers(const auto& qubits) {
  std::vector<std::uint32_t> out;
  for (PhysicalQubit q : qubits) out.push_back(q.index());
  return out;
}

using Edge = std::tuple<std::uint32_t, std::uint32_t, std::string>;
// Source, target and coupler name of each coupling, in the order the topology holds them.
std::vector<Edge> edges(const Device& device) {
  std::vector<Edge> out;
  for (const Coupling& c : device.topology().couplings())
    out.emplace_back(c.source.index(), c.target.index(), c.name);
  return out;
}

// Takes the document by value, so each case sets its key on its own copy.
json::Value with(json::Value document, const char* key, const char* value) {
  document[key] = value;
  return document;
}

TEST(DeviceFromConfig, NeedsAnOverview) {
  const char* documents[] = {
      "{}", R"({"overview": null})",
      R"({"calibrationTime": "2024-03-05 14:07:09", "qubit": {}, "readout": {}, "twoQubitGate": {},
          "disabledQubits": "Q1", "disabledCouplers": "", "computerId": "x"})",
  };
  for (const char* text : documents)
    EXPECT_EQ(build_failure(parsed(text)), "invalid: config JSON missing 'overview' section") << text;
  // These fail in the decode, before any overview check. An array is read as the record's fields
  // by position, so an empty one fails on its length.
  EXPECT_EQ(build_failure(parsed("[]")), "json: invalid length 0, expected struct RawConfig with 8 elements");
  EXPECT_EQ(build_failure(parsed("null")), "json: invalid type: null, expected struct RawConfig");
  EXPECT_EQ(build_failure(parsed("5")), "json: invalid type: integer `5`, expected struct RawConfig");
}

TEST(DeviceFromConfig, EmptyOverviewGivesAnEmptyDevice) {
  const Device device = built(overview_document({}), "norvale-kd");
  EXPECT_EQ(device.name(), "norvale-kd");
  EXPECT_TRUE(device.qubits().empty());
  EXPECT_TRUE(device.topology().qubits().empty());
  EXPECT_EQ(device.topology().coupling_count(), 0u);
  // Nine gates: the norvale-kd list that the native-gate test below spells out.
  EXPECT_EQ(device.native_gates().size(), 9u);
  EXPECT_TRUE(device.qubit_properties().empty() && device.coupler_properties().empty());
  EXPECT_TRUE(device.invalid_qubits().empty());
}

// In the first case the pieces are trimmed, the empty piece and foo are skipped, and Q+7 reads as
// 7. In the second, Q9 is not listed, so it is not invalid. With Q1 and Q01 the number 1 is
// registered once, and both active entries are disabled. Registered numbers come out ascending
// while nodes keep list order. In the last case only Q4294967295, the largest 32-bit value, and
// Q+0 parse, and the lowercase disabled name matches nothing.
TEST(DeviceFromConfig, DisabledQubitsAreRegisteredInvalidAndOutsideTheTopology) {
  const struct {
    std::vector<std::string> qubits;
    const char* disabled;
    std::vector<std::uint32_t> registered, invalid, nodes;
  } cases[] = {
      {{"Q0", "Q1", "Q2", "Q3", "Q4", "Q5", "Q6", "Q7"}, " Q3 ,Q5,,foo, Q+7",
       {0, 1, 2, 3, 4, 5, 6, 7}, {3, 5, 7}, {0, 1, 2, 4, 6}},
      {{"Q0", "Q1", "Q2"}, "Q1,Q9", {0, 1, 2}, {1}, {0, 2}},
      {{"Q0", "Q1", "Q2"}, "\xe3\x80\x80Q1\xc2\xa0,\xe2\x80\x89Q2", {0, 1, 2}, {1, 2}, {0}},
      {{"Q0", "Q1"}, "Q1\xe2\x80\x8b", {0, 1}, {}, {0, 1}},  // zero-width space is part of the name
      {{"Q1", "Q01"}, "Q1", {1}, {1}, {}},
      {{"Q2", "Q0", "Q1"}, "", {0, 1, 2}, {}, {2, 0, 1}},
      {{"q1", "Q", "Q-1", " Q2", "Q4294967296", "Q4294967295", "Q+0"}, "q4294967295",
       {0, 4294967295u}, {}, {4294967295u, 0}},
  };
  for (const auto& c : cases) {
    const Device device = built(with(overview_document(c.qubits), "disabledQubits", c.disabled));
    EXPECT_EQ(numbers(device.qubits()), c.registered) << c.disabled;
    EXPECT_EQ(numbers(device.invalid_qubits()), c.invalid) << c.disabled;
    EXPECT_EQ(numbers(device.topology().qubits()), c.nodes) << c.disabled;
  }
}

// In the malformed case only ok survives, because Q+3 and Q04 parse. Disabled names are trimmed
// pieces, so " C2" with its space stays enabled. Edge order is byte order, where B sorts before a.
TEST(DeviceFromConfig, CouplersBecomeEdgesBetweenEnabledQubits) {
  const std::vector<std::string> qubits = {"Q1", "Q2", "Q3", "Q4"};
  const struct {
    const char* what;
    Couplers couplers;
    const char* disabled_qubits;
    const char* disabled_couplers;
    std::vector<Edge> edges;
  } cases[] = {
      {"both directions", {{"A", {"Q1", "Q2"}}, {"B", {"Q2", "Q1"}}}, "", "",
       {{1, 2, "A"}, {2, 1, "B"}}},
      {"malformed entries skipped",
       {{"one", {"Q1"}}, {"three", {"Q1", "Q2", "Q3"}}, {"bad", {"X3", "Q1"}}, {"lower", {"Q1", "q2"}},
        {"spaced", {"Q1", " Q2"}}, {"ok", {"Q+3", "Q04"}}},
       "", "", {{3, 4, "ok"}}},
      {"a disabled qubit's couplers", {{"A", {"Q1", "Q2"}}, {"B", {"Q3", "Q4"}}}, "Q2", "",
       {{3, 4, "B"}}},
      {"disabled couplers by exact name",
       {{"C1", {"Q1", "Q2"}}, {"C2", {"Q2", "Q3"}}, {" C2", {"Q3", "Q4"}}, {"C3", {"Q4", "Q1"}}},
       "", "C1, C2", {{3, 4, " C2"}, {4, 1, "C3"}}},
      {"an empty piece disables the empty name", {{"", {"Q1", "Q2"}}, {"C", {"Q2", "Q3"}}}, "",
       "C9,", {{2, 3, "C"}}},
      // A disabled coupler may repeat an enabled one's pair or even be faulty.
      {"disabled duplicates are harmless", {{"A", {"Q1", "Q2"}}, {"B", {"Q1", "Q2"}}, {"S", {"Q4", "Q4"}}},
       "", "B,S", {{1, 2, "A"}}},
      {"edges in coupler-name order",
       {{"c", {"Q1", "Q2"}}, {"a", {"Q2", "Q3"}}, {"B", {"Q3", "Q4"}}, {"b", {"Q4", "Q1"}}}, "", "",
       {{3, 4, "B"}, {2, 3, "a"}, {4, 1, "b"}, {1, 2, "c"}}},
  };
  for (const auto& c : cases) {
    json::Value document = overview_document(qubits, c.couplers);
    document["disabledQubits"] = c.disabled_qubits;
    document["disabledCouplers"] = c.disabled_couplers;
    EXPECT_EQ(edges(built(document)), c.edges) << c.what;
  }
}

// Couplers are added in name order, so with B and A on one pair the duplicate is reported for B.
// In the last case A comes first, so Q8 is reported, not Q9.
TEST(DeviceFromConfig, TopologyFaultsFailTheBuild) {
  const struct {
    std::vector<std::string> qubits;
    Couplers couplers;
    const char* message;
  } cases[] = {
      {{"Q1", "Q01"}, {}, "Qubit PhysicalQubit(Qubit(1)) already exists"},
      {{"Q1", "Q2", "Q1"}, {{"A", {"Q1", "Q9"}}}, "Qubit PhysicalQubit(Qubit(1)) already exists"},
      {{"Q1", "Q2"}, {{"A", {"Q1", "Q8"}}}, "Qubit PhysicalQubit(Qubit(8)) not found"},
      {{"Q1", "Q2"}, {{"A", {"Q8", "Q1"}}}, "Qubit PhysicalQubit(Qubit(8)) not found"},
      {{}, {{"A", {"Q0", "Q1"}}}, "Qubit PhysicalQubit(Qubit(0)) not found"},
      {{"Q4"}, {{"A", {"Q4", "Q+4"}}},
       "Self coupling (PhysicalQubit(Qubit(4)) -> PhysicalQubit(Qubit(4))) is not allowed"},
      // Reported for the later name, the same on every run.
      {{"Q1", "Q2"}, {{"B", {"Q1", "Q2"}}, {"A", {"Q1", "Q2"}}},
       "Coupling (PhysicalQubit(Qubit(1)) -> PhysicalQubit(Qubit(2))) already exists"},
      {{"Q1", "Q2", "Q3"}, {{"B", {"Q3", "Q9"}}, {"A", {"Q1", "Q8"}}},
       "Qubit PhysicalQubit(Qubit(8)) not found"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(build_failure(overview_document(c.qubits, c.couplers)),
              std::string("invalid: failed to build topology: ") + c.message);
  }
}

// Only an exact match of four names picks a larger set. A changed case, a suffix, a trailing space
// or a prefix falls back to the base list.
TEST(DeviceFromConfig, NativeGatesFollowTheDeviceModel) {
  const std::vector<std::string> base = {"RZ", "X2P", "X2M", "Y2P", "Y2M", "CZ"};
  const std::vector<std::string> xy = {"RZ", "X2P", "X2M", "Y2P", "Y2M", "XY2P", "XY2M", "CZ"};
  std::vector<std::string> kd = xy;
  kd.push_back("FSIM");
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"norvale-ka", xy},      {"norvale-kb", xy},    {"norvale-kc", xy}, {"norvale-kd", kd},
      {"norvale-kd2", base},   {"NORVALE-KD", base},  {"norvale-k", base}, {"norvale", base},
      {"norvale-ka ", base},   {"xnorvale-ka", base}, {"norvale-x1", base},
  };
  for (const auto& [name, gates] : cases) {
    const Device device = built(overview_document({"Q0"}), name);
    std::vector<std::string> names;
    for (const Instruction& gate : device.native_gates()) names.push_back(gate.name());
    EXPECT_EQ(names, gates) << name;
    EXPECT_EQ(device.name(), name);
  }
}

// computerId does not name the device, and the caller's bytes, a non-ASCII one and a space
// included, come through unchanged.
TEST(DeviceFromConfig, TheNameIsTheCallersNotTheDocuments) {
  json::Value document = overview_document({"Q0"});
  document["computerId"] = "norvale-kd";
  EXPECT_EQ(built(document, "norvale-\xc3\xa9 x").name(), "norvale-\xc3\xa9 x");
}

}  // namespace
}  // namespace vemra::norvale
