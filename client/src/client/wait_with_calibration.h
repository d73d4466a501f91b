#pragma once

#include <vector>

#include "client/client_error.h"
#include "client/submission.h"
#include "device/result/execution_result.h"
#include "util/duration.h"
#include "util/result.h"

namespace vemra::norvale {

// Waits for all of the task's results as wait_for_results does, corrected
// for readout errors when the task's calibration mode and device call for
// it. Then the device's configuration is downloaded afresh for this wait
// alone (nothing cached is used), before the first query and outside the
// timeout; a failed download fails the wait, in mode auto too. Without
// readout data in the configuration, mode enabled fails before any query and
// mode auto returns raw results.
Result<std::vector<ExecutionResult>, ClientError> wait_with_calibration(const TaskRecord& task,
                                                                        Duration timeout,
                                                                        Duration poll_interval);

}  // namespace vemra::norvale
