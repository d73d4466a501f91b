/*
 * Tests that parse_qubit_name reads "Q", an optional plus sign and decimal digits, leading zeros
 * allowed, up to 4294967295, and gives no value for anything else, such as spaces, lower case, a
 * minus sign, trailing letters or overflow.
 */
#include "device_config/qubit_name.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

TEST(ParseQubitName, ReadsTheNumberAfterQ) {
  const std::pair<const char*, std::uint32_t> names[] = {
      {"Q0", 0}, {"Q+12", 12}, {"Q007", 7}, {"Q+0", 0}, {"Q4294967295", 4294967295u},
  };
  for (const auto& [text, number] : names) {
    EXPECT_EQ(parse_qubit_name(text), number) << text;
  }
}

TEST(ParseQubitName, RefusesEverythingElse) {
  const char* not_names[] = {"",    "Q",   "Q+", "Q-",  "Q-3", "Q++3", "Q 3", "Q3 ",
                             " Q3", "q3",  "X3", "Q3a", "Q4294967296", "Q99999999999999999999999"};
  for (const char* text : not_names) EXPECT_EQ(parse_qubit_name(text), std::nullopt) << text;
}

}  // namespace
}  // namespace vemra::norvale
