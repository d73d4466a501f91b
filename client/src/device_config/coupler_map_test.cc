#include "device_config/coupler_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/read.h"

namespace vemra::norvale {
namespace {

// name: qubit qubit ..., one line per coupler in the map's order.
std::string listing(const CouplerMap& map) {
  std::string out;
  for (std::size_t i = 0; i < map.size(); ++i) {
    out += std::string(map[i].name) + ":";
    for (std::size_t q = 0; q < map[i].qubits.size(); ++q) out += " " + std::string(map[i].qubits[q]);
    out += "\n";
  }
  return out;
}

std::string read_listing(std::string_view text) {
  auto map = json::from_text<CouplerMap>(text);
  return map.ok() ? listing(*map) : map.error().describe();
}

// Whatever order the document writes, the map walks the names in ascending
// byte order, and a name given twice keeps its last list; the tree, which
// holds its keys sorted and once, reads to the same map.
TEST(CouplerMap, WalksNamesInByteOrderAndKeepsTheLastListOfARepeatedName) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"C10": ["Q1", "Q2"], "C2": ["Q2"], "C1": []})", "C1:\nC10: Q1 Q2\nC2: Q2\n"},
      // Names alike in their first eight bytes, and one that is a prefix of another.
      {R"({"coupler-9": ["a"], "coupler-10": ["b"], "coupler-1": ["c"], "coupler-": ["d"]})",
       "coupler-: d\ncoupler-1: c\ncoupler-10: b\ncoupler-9: a\n"},
      {R"({"A": ["Q0", "Q1"], "B": ["Q1"], "A": ["Q1", "Q0", "Q2"], "": ["Q9"]})",
       ": Q9\nA: Q1 Q0 Q2\nB: Q1\n"},
      {R"({"\u00e9": ["x"], "z": ["y"], "A": ["\u0051\u0030"]})", "A: Q0\nz: y\n\xC3\xA9: x\n"},
      {"{}", ""},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(read_listing(text), expected) << text;
    auto tree = json::from_value<CouplerMap>(json::parse(text).value());
    ASSERT_TRUE(tree.ok()) << text;
    EXPECT_EQ(listing(*tree), expected) << text;
  }
  EXPECT_EQ(listing(CouplerMap{{"b", {"Q1"}}, {"a", {"Q2", "Q3"}}}), "a: Q2 Q3\nb: Q1\n");
}

}  // namespace
}  // namespace vemra::norvale
