/*
 * Defines NorvaleError as a subclass of RuntimeError and converts a ClientError into an instance
 * of it. to_python_error formats the error's message into a one-element tuple and calls the class.
 * If that call fails, it retries with RuntimeError and the same arguments. raise_client_error sets
 * the resulting instance as the pending exception and unwinds with ErrorAlreadySet.
 */
#include "backend/norvale_error.h"

#include "backend/classes.h"
#include "binding/values.h"

namespace vemra::norvale::python {
namespace {

constexpr const char* kDoc =
    "Python exception class: `NorvaleError(RuntimeError)`.\n"
    "\n"
    "Raised by all Norvale platform operations when an error occurs.\n"
    "\n"
    "# Python Example\n"
    "```python\n"
    "from vemra_norvale import NorvaleError, NorvalePlatform\n"
    "\n"
    "try:\n"
    "    platform = NorvalePlatform.login(\"invalid-key\")\n"
    "except NorvaleError as e:\n"
    "    print(f\"Login failed: {e}\")\n"
    "```";

}  // namespace

py::Ref create_norvale_error_class() {
  py::ClassSpec spec;
  spec.name = "vemra_norvale.NorvaleError";
  spec.doc = kDoc;
  // Instances are ordinary exceptions: the base's size, constructor and dealloc.
  spec.basicsize = 0;
  // The base-type flag lets Python code subclass NorvaleError, unlike the classes built by
  // create_object_class.
  spec.flags = Py_TPFLAGS_BASETYPE;
  spec.base = PyExc_RuntimeError;
  return py::create_class(spec);
}

py::Ref to_python_error(ClientError error) {
  const ClientError owned = std::move(error);
  py::Ref message;
  py::Ref args;
  try {
    message = py::make_str_lossy(owned.fmt());
    args = py::tuple_of(py::Ref::borrow(message.get()));
  } catch (const py::ErrorAlreadySet&) {
    // The pending error is cleared so that the internal failure replaces it.
    PyErr_Clear();
    py::raise_internal_failure("could not build the message of a client error");
  }
  PyObject* cls = reinterpret_cast<PyObject*>(class_object(ClassId::NorvaleError));
  // The instance is returned when the call succeeds. Otherwise the error is dropped and plain
  // RuntimeError is tried, and check raises if that call fails as well.
  if (py::Ref instance = py::Ref::steal(PyObject_Call(cls, args.get(), nullptr))) return instance;
  PyErr_Clear();
  return py::check(PyObject_Call(PyExc_RuntimeError, args.get(), nullptr));
}

void raise_client_error(ClientError error) {
  py::Ref exception = to_python_error(std::move(error));
  PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(exception.get())), exception.get());
  py::throw_error_already_set();
}

}  // namespace vemra::norvale::python
