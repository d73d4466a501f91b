#include "backend/classes.h"
#include "backend/records.h"
#include "backend/value_classes.h"
#include "binding/values.h"

namespace vemra::norvale::python {
namespace {

const BackendRecord& backend_of(PyObject* self) { return py::record_of<BackendRecord>(self); }

PyObject* get_name(PyObject* self, void*) {
  return py::guard([&] { return py::make_str(backend_of(self).name); });
}
PyObject* get_display_name(PyObject* self, void*) {
  return py::guard([&] { return py::make_str(backend_of(self).display_name); });
}
PyObject* get_device_type(PyObject* self, void*) {
  return py::guard([&] { return wrap_device_type(backend_of(self).device_type); });
}
PyObject* get_status(PyObject* self, void*) {
  return py::guard([&] { return wrap_device_status(backend_of(self).status); });
}
PyObject* get_toll(PyObject* self, void*) {
  return py::guard([&] { return wrap_device_toll(backend_of(self).toll); });
}

PyObject* is_available(PyObject* self, PyObject*) {
  return py::guard(
      [&] { return py::make_bool(backend_of(self).status.tag == DeviceStatus::Tag::Running); });
}

PyObject* backend_repr(PyObject* self) {
  return py::guard([&] {
    const BackendRecord& b = backend_of(self);
    return py::make_str("NorvaleBackend(name='" + b.name + "', device_type='" +
                        std::string(value_string(b.device_type)) + "', status='" +
                        std::string(b.status.value_string()) + "')");
  });
}

PyGetSetDef getset[] = {
    {"name", get_name, nullptr, "Machine code used as the backend identifier in submissions.", nullptr},
    {"display_name", get_display_name, nullptr, "User-friendly display name.", nullptr},
    {"device_type", get_device_type, nullptr,
     "Backend technology classified locally from the machine code.", nullptr},
    {"status", get_status, nullptr, "Current operational status.", nullptr},
    {"toll", get_toll, nullptr, "Pricing model.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef methods[] = {
    {"is_available", is_available, METH_NOARGS,
     "is_available($self)\n--\n\nReturns `True` when the backend is in `\"running\"` status."},
    {nullptr, nullptr, 0, nullptr},
};

constexpr const char* kDoc =
    "A quantum computing backend available on the Norvale cloud platform.\n"
    "\n"
    "Obtained via `NorvalePlatform.list_backends()` or `NorvalePlatform.get_backend()`.\n"
    "\n"
    "# Example\n"
    "```python\n"
    "backend = platform.get_backend(\"norvale-kc\")\n"
    "if backend.is_available():\n"
    "    task = backend.run([\"H Q1\\nM Q1\"], shots=1000)\n"
    "    results = task.wait(timeout=120.0)\n"
    "    print(results[0].counts)\n"
    "```";

}  // namespace

py::Ref create_norvale_backend_class() {
  return create_object_class(
      "vemra_norvale.NorvaleBackend", kDoc, sizeof(py::Instance<BackendRecord>),
      {
          {Py_tp_repr, reinterpret_cast<void*>(backend_repr)},
          {Py_tp_methods, methods},
          {Py_tp_getset, getset},
          {Py_tp_dealloc, reinterpret_cast<void*>(py::dealloc_instance<BackendRecord>)},
      });
}

py::Ref wrap_backend(BackendRecord record) {
  return py::wrap_record(class_object(ClassId::NorvaleBackend), std::move(record));
}

}  // namespace vemra::norvale::python
