#pragma once

#include <vector>

#include "client/client_error.h"
#include "client/submission.h"
#include "device/result/execution_result.h"
#include "util/duration.h"
#include "util/result.h"

namespace vemra::norvale {

struct MitigationChoice;

// Polls the result query for all of the task's ids until one reply holds as
// many finished results as there are ids, or the timeout passes. At least one
// query is made; nothing gathered is returned on a timeout. The clock starts
// when the call does. Every poll converts its reply afresh, corrected as
// `mitigation` says (borrowed for the call), or raw without one.
Result<std::vector<ExecutionResult>, ClientError> wait_for_results(
    const TaskRecord& task, Duration timeout, Duration poll_interval,
    const MitigationChoice* mitigation = nullptr);

}  // namespace vemra::norvale
