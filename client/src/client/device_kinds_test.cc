/*
 * Checks the code mappings: device codes by prefix, including near misses and case changes; status
 * and pricing codes with their texts and kept numbers; and equality, where Unknown values compare
 * by their codes.
 */
#include "client/device_kinds.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

TEST(DeviceTypeFromCode, ClassifiesByPrefix) {
  using T = DeviceType;
  // The cases sit on the prefix boundaries: "norvale_" alone is a simulator, "norvale-io" is one
  // letter short of the ion-trap prefix, and any case change or leading text gives no type.
  const std::pair<const char*, std::optional<T>> cases[] = {
      {"norvale", T::Superconducting},     {"norvale-ka", T::Superconducting},
      {"norvale-io", T::Superconducting},  {"norvale-kd", T::Superconducting},
      {"norvale_sim", T::Simulator},       {"norvale_", T::Simulator},
      {"norvale-p", T::Photonic},          {"norvale-photon", T::Photonic},
      {"norvale-ion", T::IonTrap},         {"norvale-ion2", T::IonTrap},
      {"norvale-ionq", T::IonTrap},        {"Norvale-ka", std::nullopt},
      {"norval", std::nullopt},            {"x-norvale", std::nullopt},
      {"", std::nullopt},                  {"NORVALE", std::nullopt},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(device_type_from_code(code), expected) << code;
}

TEST(DeviceStatus, NamesCodesZeroToFourAndKeepsOthers) {
  // Codes past 4, and negative ones, read "unknown" but keep their own number.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "running"}, {1, "calibration"}, {2, "under_maintenance"}, {3, "offline"},
      {4, "upgrading"}, {5, "unknown"},   {-1, "unknown"},
  };
  for (const auto& [code, text] : cases) {
    const DeviceStatus status = DeviceStatus::from_code(code);
    EXPECT_EQ(status.value_string(), text);
    EXPECT_EQ(status.code, code);
  }
}

TEST(DeviceToll, NamesOneAndTwoAndTakesMissingAsZero) {
  EXPECT_EQ(DeviceToll::from_code(1).value_string(), "free");
  EXPECT_EQ(DeviceToll::from_code(2).value_string(), "paid");
  // Comparing with a built value checks the kept code too, because the tag is Unknown.
  EXPECT_EQ(DeviceToll::from_code(3), (DeviceToll{DeviceToll::Tag::Unknown, 3}));
  EXPECT_EQ(DeviceToll::from_code(std::nullopt), (DeviceToll{DeviceToll::Tag::Unknown, 0}));
  // A missing code and an explicit 0 give the same Unknown value.
  EXPECT_EQ(DeviceToll::from_code(0), DeviceToll::from_code(std::nullopt));
}

TEST(ValueEquality, UnknownValuesCompareByTheirCodes) {
  EXPECT_EQ(DeviceStatus::from_code(7), DeviceStatus::from_code(7));
  EXPECT_NE(DeviceStatus::from_code(7), DeviceStatus::from_code(8));
  // Known tags compare by tag alone; the codes differ here only because the tags do.
  EXPECT_NE(DeviceStatus::from_code(0), DeviceStatus::from_code(1));
  EXPECT_EQ(DeviceStatus::from_code(4), DeviceStatus::from_code(4));
  EXPECT_NE(DeviceToll::from_code(3), DeviceToll::from_code(-3));
  EXPECT_NE(DeviceToll::from_code(1), DeviceToll::from_code(2));
}

}  // namespace
}  // namespace vemra::norvale
