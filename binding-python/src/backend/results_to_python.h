#pragma once

#include <vector>

#include "binding/ref.h"
#include "device/result/execution_result.h"

namespace vemra::norvale::python {

// One vemra.device.ExecutionResult per result, in order, built through the
// sibling package, which is imported by name for every result. Its
// exceptions pass through unchanged. An empty list imports nothing.
py::Ref results_to_python(std::vector<ExecutionResult> results);

}  // namespace vemra::norvale::python
