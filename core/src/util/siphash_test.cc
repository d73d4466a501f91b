#include "util/siphash.h"

#include <gtest/gtest.h>

#include <string>

namespace vemra {
namespace {

// Each mode's value string followed by 0xFF, hashed with a zero key, gives
// the fixed hashes Python programs see for the calibration modes.
TEST(SipHash13, GivesTheFixedCalibrationModeHashes) {
  const std::pair<const char*, std::int64_t> cases[] = {
      {"auto", -5908151207435448895},
      {"enabled", -583484156030982573},
      {"disabled", -2924148476334536250},
  };
  for (const auto& [value, hash] : cases) {
    const std::string bytes = std::string(value) + '\xff';
    EXPECT_EQ(static_cast<std::int64_t>(siphash13(0, 0, bytes)), hash) << value;
  }
}

TEST(SipHash13, CoversInputsAcrossWordBoundaries) {
  // Inputs of 0 to 16 bytes exercise the tail handling; they must all differ.
  std::string text;
  std::uint64_t previous = siphash13(0, 0, text);
  for (char c = 'a'; c < 'a' + 16; ++c) {
    text += c;
    const std::uint64_t h = siphash13(0, 0, text);
    EXPECT_NE(h, previous) << text.size();
    previous = h;
  }
  EXPECT_NE(siphash13(1, 0, "x"), siphash13(0, 0, "x"));
}

}  // namespace
}  // namespace vemra
