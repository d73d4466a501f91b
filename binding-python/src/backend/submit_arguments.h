#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "binding/python.h"
#include "binding/ref.h"
#include "client/calibration_mode.h"
#include "client/norvale_client.h"

namespace vemra::norvale::python {

// The circuits and shots of a submission, converted in this order.
struct SubmitArguments {
  std::vector<std::string> circuits;
  std::uint64_t shots = 0;
};
SubmitArguments convert_submit_arguments(PyObject* circuits, PyObject* shots);

// A calibration-mode argument that defaults to auto when not given; an
// explicit None is converted, and so refused.
CalibrationMode convert_calibration_mode(const char* param, PyObject* mode);

// Submits through the client and wraps the task, or raises the client error.
py::Ref submit_task(NorvaleClient& client, SubmitArguments args, std::string device_name,
                    CalibrationMode mode);

}  // namespace vemra::norvale::python
