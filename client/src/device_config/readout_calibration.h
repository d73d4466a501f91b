#pragma once

#include <string>
#include <vector>

namespace vemra::norvale {

// One device's readout data, three parallel lists of equal length: the qubit
// names as the configuration writes them (not parsed), the probability of
// reading 0 after preparing |0>, and of reading 1 after preparing |1>.
struct ReadoutCalibration {
  std::vector<std::string> qubits;
  std::vector<double> fidelity_0;
  std::vector<double> fidelity_1;

  friend bool operator==(const ReadoutCalibration&, const ReadoutCalibration&) = default;
};

}  // namespace vemra::norvale
