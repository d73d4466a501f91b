#include "client/wait_with_calibration.h"

#include <optional>
#include <utility>

#include "calibration/readout_fidelity_map.h"
#include "client/calibration_mode.h"
#include "client/norvale_client.h"
#include "client/result_conversion.h"
#include "client/wait.h"

namespace vemra::norvale {
namespace {

// The device's readout fidelities from a configuration downloaded now, or
// nothing when it carries no readout data. The configuration itself is let
// go at once: the polls need only the fidelities.
Result<std::optional<ReadoutFidelityMap>, ClientError> downloaded_fidelities(
    const TaskRecord& task) {
  VEMRA_TRY(const DeviceConfig config, task.client->download_device_config(task.device_name));
  if (!config.readout_calibration) return std::optional<ReadoutFidelityMap>();
  return std::optional<ReadoutFidelityMap>(fidelity_map(*config.readout_calibration));
}

}  // namespace

Result<std::vector<ExecutionResult>, ClientError> wait_with_calibration(const TaskRecord& task,
                                                                        Duration timeout,
                                                                        Duration poll_interval) {
  const CalibrationMode mode = task.calibration_mode;
  if (mode == CalibrationMode::Disabled) return wait_for_results(task, timeout, poll_interval);
  VEMRA_TRY(const bool mitigates, resolve_calibration_mode(mode, task.device_name));
  if (!mitigates) return wait_for_results(task, timeout, poll_interval);

  VEMRA_TRY(const std::optional<ReadoutFidelityMap> fidelities, downloaded_fidelities(task));
  if (!fidelities) {
    if (mode == CalibrationMode::Enabled)
      return err(
          ClientError::invalid_input("readout calibration data not available for this backend"));
    return wait_for_results(task, timeout, poll_interval);
  }
  // The wait's clock starts in there, after the download.
  const MitigationChoice choice{mode, *fidelities};
  return wait_for_results(task, timeout, poll_interval, &choice);
}

}  // namespace vemra::norvale
