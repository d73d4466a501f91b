#pragma once

#include <cstdint>

#include "device_config/readout_calibration.h"
#include "util/flat_hash_map.h"

namespace vemra::norvale {

// One qubit's readout fidelities: the probability of reading 0 after
// preparing |0>, and of reading 1 after preparing |1>. The defaults describe
// a qubit that is read perfectly.
struct ReadoutFidelities {
  double fidelity_0 = 1.0;
  double fidelity_1 = 1.0;

  friend bool operator==(const ReadoutFidelities&, const ReadoutFidelities&) = default;
};

// Fidelities by qubit number, which a device's calibration names. A qubit
// missing from the map is read perfectly.
using ReadoutFidelityMap = FlatHashMap<std::uint32_t, ReadoutFidelities>;

// A qubit's fidelities; perfect when the map does not hold it.
ReadoutFidelities fidelities_of(const ReadoutFidelityMap& map, std::uint32_t qubit);

// The calibration's entries under their qubit numbers. Entries past the
// shortest of the three lists are ignored, names that are not qubit names are
// skipped, and a qubit named twice keeps its last fidelities.
ReadoutFidelityMap fidelity_map(const ReadoutCalibration& calibration);

}  // namespace vemra::norvale
