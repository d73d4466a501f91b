// The module's entry point and its one execution step, which registers the
// classes. Importing does nothing else: no file access, no network, no thread.

#include <atomic>
#include <cstdint>
#include <string>

#include "backend/classes.h"
#include "binding/errors.h"
#include "binding/values.h"

namespace vemra::norvale::python {
namespace {

// Appends `name` to the module's __all__ (making the list when it is missing)
// and binds the module attribute of that name.
void add_class(PyObject* module, const char* name, PyObject* cls) {
  py::Ref all = py::Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) py::throw_error_already_set();
    PyErr_Clear();
    all = py::check(PyList_New(0));
    py::set_attr(module, "__all__", all.get());
  }
  if (!PyList_Check(all.get())) py::raise_not_instance(all.get(), "list");

  py::Ref text = py::make_str(name);
  if (PyList_Append(all.get(), text.get()) < 0) {
    py::raise_internal_failure("could not append __name__ to __all__: " +
                               py::take_error_text());
  }
  py::set_attr(module, name, cls);
}

// The classes and the statics behind them exist once per process, made in
// the interpreter that first imports the module. Another interpreter would
// be handed that interpreter's objects, so it is refused.
void refuse_a_second_interpreter() {
  static std::atomic<std::int64_t> owner{-1};
  const std::int64_t current = PyInterpreterState_GetID(PyInterpreterState_Get());
  if (current < 0) py::throw_error_already_set();
  std::int64_t first = -1;
  if (owner.compare_exchange_strong(first, current) || first == current) return;
  py::raise(PyExc_ImportError,
            "module _vemra_norvale cannot be imported into a second interpreter of the same process");
}

int module_exec(PyObject* module) {
  return py::guarded(-1, [&] {
    refuse_a_second_interpreter();
    for (std::size_t i = 0; i < kClassCount; ++i) {
      const auto id = static_cast<ClassId>(i);
      PyTypeObject* cls = class_object_for_registration(id);
      add_class(module, class_name(id), reinterpret_cast<PyObject*>(cls));
    }
    return 0;
  });
}

PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
    {0, nullptr},
};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "_vemra_norvale",
    "",  // __doc__ is an empty text, not None
    0,   // no per-module state
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace
}  // namespace vemra::norvale::python

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__vemra_norvale() {
  return PyModuleDef_Init(&vemra::norvale::python::module_def);
}
