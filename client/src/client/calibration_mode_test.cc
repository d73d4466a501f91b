/*
 * Checks resolve_calibration_mode over the whole table of modes by device kind, its refusal of
 * names that are no platform code, and that value strings read back only on an exact match.
 */
#include "client/calibration_mode.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

using M = CalibrationMode;

// Every cell of the rule: mode by kind of the named device.
TEST(ResolveCalibrationMode, FollowsTheRuleForEveryModeAndKind) {
  // One name per kind, in the column order of the table below; the last is no platform code.
  const char* const devices[] = {"norvale-kd", "norvale_sim", "norvale-p", "norvale-ionq", "nor"};
  const char* const table[3][5] = {
      // superconducting, simulator, photonic, ion trap, not a platform code
      {"true", "false", "false", "false", "Device not found: 'nor'"},
      {"true", "Invalid input: readout calibration is only supported for superconducting devices: norvale_sim",
       "Invalid input: readout calibration is only supported for superconducting devices: norvale-p",
       "Invalid input: readout calibration is only supported for superconducting devices: norvale-ionq",
       "Device not found: 'nor'"},
      {"false", "false", "false", "false", "Device not found: 'nor'"},
  };
  const M modes[] = {M::Auto, M::Enabled, M::Disabled};
  for (int m = 0; m < 3; ++m) {
    for (int d = 0; d < 5; ++d) {
      const auto r = resolve_calibration_mode(modes[m], devices[d]);
      // Successes and failures fold into one text, so each cell holds either the bool or the full
      // error message.
      const std::string got = r.ok() ? (r.value() ? "true" : "false") : r.error().fmt();
      EXPECT_EQ(got, table[m][d]) << "mode " << m << " device " << devices[d];
    }
  }
}

TEST(ResolveCalibrationMode, RefusesNamesThatAreNoPlatformCodeWhateverTheMode) {
  for (M mode : {M::Auto, M::Enabled, M::Disabled}) {
    // Matching is exact and case-sensitive: a capitalized code and the empty name are both
    // unknown.
    for (const char* name : {"Norvale-kd", "nor", ""}) {
      const auto r = resolve_calibration_mode(mode, name);
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().kind(), ClientError::Kind::DeviceNotFound);
      EXPECT_EQ(r.error().fmt(), std::string("Device not found: '") + name + "'");
    }
  }
  // These two names resolve as superconducting, since Enabled accepts them.
  EXPECT_TRUE(resolve_calibration_mode(M::Enabled, "norvale").value());
  EXPECT_TRUE(resolve_calibration_mode(M::Enabled, "norvale-io").value());
}

TEST(CalibrationModeValueStrings, ReadBackExactly) {
  for (M mode : {M::Auto, M::Enabled, M::Disabled})
    EXPECT_EQ(calibration_mode_from_value_string(value_string(mode)), mode);
  // Case, surrounding spaces and prefixes all fail to match.
  for (const char* text : {"Auto", "", " auto", "auto ", "AUTO", "disable"})
    EXPECT_EQ(calibration_mode_from_value_string(text), std::nullopt) << text;
}

}  // namespace
}  // namespace vemra::norvale
