#include "calibration/readout_fidelity_map.h"

#include <gtest/gtest.h>

namespace vemra::norvale {
namespace {

TEST(FidelityMap, StopsAtTheShortestList) {
  const ReadoutCalibration calibration{{"Q0", "Q1", "Q2", "Q3", "Q4"},
                                       {0.90, 0.91, 0.92, 0.93},
                                       {0.80, 0.81, 0.82, 0.83, 0.84, 0.85}};
  EXPECT_EQ(fidelity_map(calibration),
            (ReadoutFidelityMap{
                {0, {0.90, 0.80}}, {1, {0.91, 0.81}}, {2, {0.92, 0.82}}, {3, {0.93, 0.83}}}));
  EXPECT_EQ(fidelity_map({{"Q0"}, {}, {0.5}}), ReadoutFidelityMap{});
}

TEST(FidelityMap, SkipsNamesThatAreNotQubitNames) {
  const ReadoutCalibration calibration{
      {"Q+12", "Q-1", "q3", "Q", "Q4294967296", "Qa", " Q5", "Q4294967295", "Q007"},
      {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
      {1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8, 1.9}};
  EXPECT_EQ(fidelity_map(calibration),
            (ReadoutFidelityMap{{12, {0.1, 1.1}}, {4294967295u, {0.8, 1.8}}, {7, {0.9, 1.9}}}));
}

TEST(FidelityMap, ARepeatedQubitKeepsItsLastFidelities) {
  // "Q3" and "Q+3" name the same qubit.
  const ReadoutCalibration calibration{{"Q3", "Q1", "Q+3"}, {0.97, 0.5, 0.95}, {0.9, 0.5, 0.8}};
  EXPECT_EQ(fidelity_map(calibration), (ReadoutFidelityMap{{3, {0.95, 0.8}}, {1, {0.5, 0.5}}}));
}

}  // namespace
}  // namespace vemra::norvale
