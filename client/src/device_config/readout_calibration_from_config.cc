#include "device_config/readout_calibration_from_config.h"

#include <utility>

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

  const NameValues one = std::move(*readout.readout_fidelity_1).into_map();
  ReadoutCalibration calibration;
  for (std::size_t j = 0; j < zero.qubit_used.size(); ++j) {
    const auto match = one.find(zero.qubit_used[j]);
    if (match == one.end()) continue;
    calibration.qubits.push_back(zero.qubit_used[j]);  // a name may come again
    calibration.fidelity_0.push_back(zero.param_list[j]);
    calibration.fidelity_1.push_back(match->second);
  }
  return calibration;
}

}  // namespace vemra::norvale
