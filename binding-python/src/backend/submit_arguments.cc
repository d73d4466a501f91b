/*
 * Converts a submission's Python arguments into client values, then submits the batch through the
 * client and wraps the returned task as a TaskHandle.
 */
#include "backend/submit_arguments.h"

#include "backend/norvale_error.h"
#include "backend/records.h"
#include "backend/value_classes.h"
#include "binding/conversions.h"

namespace vemra::norvale::python {

SubmitArguments convert_submit_arguments(PyObject* circuits, PyObject* shots) {
  SubmitArguments args;
  // Circuits are converted before shots, so when both are bad the circuits error is the one
  // raised.
  args.circuits = py::convert_argument("circuits", [&] { return py::extract_circuits(circuits); });
  args.shots = py::convert_argument("shots", [&] { return py::extract_u64(shots); });
  return args;
}

CalibrationMode convert_calibration_mode(const char* param, PyObject* mode) {
  // A null pointer means the argument was not passed; None is a real object, so it goes on to
  // conversion.
  if (mode == nullptr) return CalibrationMode::Auto;
  return py::convert_argument(param, [&] { return extract_calibration_mode(mode); });
}

py::Ref submit_task(NorvaleClient& client, SubmitArguments args, std::string device_name,
                    CalibrationMode mode) {
  std::vector<CircuitInput> circuits;
  circuits.reserve(args.circuits.size());
  for (std::string& text : args.circuits) circuits.push_back(TovaText{std::move(text)});
  // take yields the task record or raises the client error.
  return wrap_task_handle(
      take(client.submit(std::move(circuits), args.shots, std::move(device_name), mode)));
}

}  // namespace vemra::norvale::python
