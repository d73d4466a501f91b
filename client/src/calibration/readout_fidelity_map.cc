/*
 * Looks up a qubit's fidelities with a perfect default, and builds the map from a calibration's
 * three parallel lists by turning each name into a qubit number.
 */
#include "calibration/readout_fidelity_map.h"

#include <algorithm>

#include "device_config/qubit_name.h"

namespace vemra::norvale {

ReadoutFidelities fidelities_of(const ReadoutFidelityMap& map, std::uint32_t qubit) {
  const ReadoutFidelities* found = map.find(qubit);
  return found ? *found : ReadoutFidelities{};
}

ReadoutFidelityMap fidelity_map(const ReadoutCalibration& calibration) {
  // Only indexes that all three lists hold are read, so lists of unequal length never index past
  // an end.
  const std::size_t entries = std::min(
      {calibration.qubits.size(), calibration.fidelity_0.size(), calibration.fidelity_1.size()});
  ReadoutFidelityMap map(entries);
  for (std::size_t k = 0; k < entries; ++k) {
    // Names that do not parse are skipped; insert_or_assign lets a later name for the same qubit
    // replace an earlier one.
    if (auto qubit = parse_qubit_name(calibration.qubits[k]))
      map.insert_or_assign(*qubit, {calibration.fidelity_0[k], calibration.fidelity_1[k]});
  }
  return map;
}

}  // namespace vemra::norvale
