#pragma once

#include <optional>
#include <string_view>

#include "binding/ref.h"
#include "client/calibration_mode.h"
#include "client/device_kinds.h"

namespace vemra::norvale::python {

// New instances of the value classes, holding a copy of the value.
py::Ref wrap_device_status(DeviceStatus status);
py::Ref wrap_device_type(DeviceType type);
py::Ref wrap_device_toll(DeviceToll toll);
py::Ref wrap_calibration_mode(CalibrationMode mode);

// The mode named by `text`, or a ValueError naming the text.
CalibrationMode parse_calibration_mode(std::string_view text);

// The mode held by `obj` when it is a CalibrationMode instance.
std::optional<CalibrationMode> downcast_calibration_mode(PyObject* obj);

// A calibration-mode argument: a CalibrationMode instance or a str naming a
// mode. Anything else, None included, is a TypeError.
CalibrationMode extract_calibration_mode(PyObject* obj);

}  // namespace vemra::norvale::python
