#pragma once

#include <cstddef>
#include <vector>

#include "binding/classes.h"
#include "binding/ref.h"

namespace vemra::norvale::python {

// The module's classes, in the order they are registered.
enum class ClassId : std::size_t {
  NorvaleError,
  NorvalePlatform,
  NorvaleBackend,
  TaskHandle,
  NorvaleConfig,
  DeviceStatus,
  DeviceType,
  DeviceToll,
  CalibrationMode,
};
inline constexpr std::size_t kClassCount = 9;

const char* class_name(ClassId id);  // "NorvalePlatform"

// The class object, created once per process on first use. A failure to
// create it is reported through the unraisable hook and raised as the
// internal failure "failed to create type object for `{name}`".
PyTypeObject* class_object(ClassId id);

// The same for the module's execution step, which passes the creation error
// on as its own (except for NorvaleError, which fails as above everywhere).
PyTypeObject* class_object_for_registration(ClassId id);

inline bool is_instance_of(PyObject* obj, ClassId id) {
  return PyObject_TypeCheck(obj, class_object(id)) != 0;
}

// A class derived from object, named "vemra_norvale.{name}": instantiable from
// Python only when `slots` holds a Py_tp_new; never subclassable.
py::Ref create_object_class(const char* qualified_name, const char* doc, int basicsize,
                            std::vector<PyType_Slot> slots);

// Creators, one per class, defined beside each class.
py::Ref create_norvale_error_class();
py::Ref create_norvale_platform_class();
py::Ref create_norvale_backend_class();
py::Ref create_task_handle_class();
py::Ref create_norvale_config_class();
py::Ref create_device_status_class();
py::Ref create_device_type_class();
py::Ref create_device_toll_class();
py::Ref create_calibration_mode_class();

}  // namespace vemra::norvale::python
