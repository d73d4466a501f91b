/*
 * Maps each ClassId to its Python name and creator, and hands out each class object from a per-id
 * cache so that it is built on first use. get_or_create indexes both kClasses and caches by the
 * enum's numeric value. class_object turns a creation failure into an internal failure.
 * class_object_for_registration passes the original error on for every class but NorvaleError.
 * create_object_class is the shared builder for plain object-derived classes.
 */
#include "backend/classes.h"

#include <array>
#include <string>

#include "binding/errors.h"

namespace vemra::norvale::python {
namespace {

struct ClassEntry {
  const char* name;
  py::Ref (*create)();
};

// Indexed by ClassId cast to size_t, so entry i must be the creator of the i-th enumerator; for
// example, DeviceToll is entry 7.
constexpr std::array<ClassEntry, kClassCount> kClasses = {{
    {"NorvaleError", create_norvale_error_class},
    {"NorvalePlatform", create_norvale_platform_class},
    {"NorvaleBackend", create_norvale_backend_class},
    {"TaskHandle", create_task_handle_class},
    {"NorvaleConfig", create_norvale_config_class},
    {"DeviceStatus", create_device_status_class},
    {"DeviceType", create_device_type_class},
    {"DeviceToll", create_device_toll_class},
    {"CalibrationMode", create_calibration_mode_class},
}};

// One cache slot per class, indexed the same way as kClasses.
std::array<py::ClassCache, kClassCount> caches;

PyTypeObject* get_or_create(ClassId id, bool pass_error_on) {
  const ClassEntry& entry = kClasses[static_cast<std::size_t>(id)];
  try {
    return caches[static_cast<std::size_t>(id)].get(entry.create);
  } catch (const py::ErrorAlreadySet&) {
    if (pass_error_on) throw;
    // The pending error goes to the unraisable hook, which clears it, so that a fresh internal
    // failure naming the class can be raised in its place.
    PyErr_WriteUnraisable(nullptr);
    py::raise_internal_failure(std::string("failed to create type object for `") + entry.name +
                               "`");
  }
}

}  // namespace

const char* class_name(ClassId id) { return kClasses[static_cast<std::size_t>(id)].name; }

PyTypeObject* class_object(ClassId id) { return get_or_create(id, false); }

PyTypeObject* class_object_for_registration(ClassId id) {
  // Every id except NorvaleError rethrows the original creation error. NorvaleError takes the same
  // reporting path as class_object.
  return get_or_create(id, id != ClassId::NorvaleError);
}

py::Ref create_object_class(const char* qualified_name, const char* doc, int basicsize,
                            std::vector<PyType_Slot> slots) {
  bool has_new = false;
  for (const PyType_Slot& slot : slots) has_new = has_new || slot.slot == Py_tp_new;
  py::ClassSpec spec;
  spec.name = qualified_name;
  spec.doc = doc;
  spec.basicsize = basicsize;
  // Without a Py_tp_new slot the type is marked uninstantiable, so Python code cannot call it. No
  // base-type flag is set, so it cannot be subclassed.
  spec.flags = has_new ? 0u : static_cast<unsigned int>(Py_TPFLAGS_DISALLOW_INSTANTIATION);
  spec.base = reinterpret_cast<PyObject*>(&PyBaseObject_Type);
  spec.slots = std::move(slots);
  return py::create_class(spec);
}

}  // namespace vemra::norvale::python
