#include "device_config/readout_calibration_from_config.h"

#include <string_view>
#include <utility>

#include "util/flat_hash_map.h"

namespace vemra::norvale {
namespace {

bool lists_match(const ParamArray& array) {
  return array.param_list.size() == array.qubit_used.size();
}

}  // namespace

std::optional<ReadoutCalibration> readout_calibration_from_config(const json::Value& config) {
  auto raw = RawConfig::from_json(config);
  if (!raw.ok()) return std::nullopt;
  return readout_calibration_from_raw_config(std::move(*raw));
}

std::optional<ReadoutCalibration> readout_calibration_from_raw_config(RawConfig config) {
  if (!config.readout || !config.readout->readout_array) return std::nullopt;
  ReadoutArray& readout = *config.readout->readout_array;
  if (!readout.readout_fidelity_0 || !readout.readout_fidelity_1) return std::nullopt;
  ParamArray& zero = *readout.readout_fidelity_0;
  if (!lists_match(zero) || !lists_match(*readout.readout_fidelity_1)) return std::nullopt;

  // The |1> values by name, a later repeat of a name winning, as ParamArray
  // pairs them; views into the document, which lives to the end of the call.
  const ParamArray& ones = *readout.readout_fidelity_1;
  FlatHashMap<std::string_view, double> one(ones.pair_count());
  for (std::size_t i = 0; i < ones.pair_count(); ++i)
    *one.try_emplace(ones.qubit_used[i], 0.0).first = ones.param_list[i];
  ReadoutCalibration calibration;
  calibration.qubits.reserve(zero.qubit_used.size());
  calibration.fidelity_0.reserve(zero.qubit_used.size());
  calibration.fidelity_1.reserve(zero.qubit_used.size());
  for (std::size_t j = 0; j < zero.qubit_used.size(); ++j) {
    const double* match = one.find(zero.qubit_used[j]);
    if (!match) continue;
    // Each position once, so its name may be taken; a name may come again.
    calibration.qubits.push_back(std::move(zero.qubit_used[j]));
    calibration.fidelity_0.push_back(zero.param_list[j]);
    calibration.fidelity_1.push_back(*match);
  }
  return calibration;
}

}  // namespace vemra::norvale
