/*
 * Thin wrappers over the C interface that build and read Python values. Each turns a null or
 * negative result into ErrorAlreadySet through check or check_status.
 */
#include "binding/values.h"

namespace vemra::py {

Ref make_str(std::string_view utf8) {
  return check(PyUnicode_FromStringAndSize(utf8.data(), static_cast<Py_ssize_t>(utf8.size())));
}

Ref make_str_lossy(std::string_view bytes) {
  return check(
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace"));
}

Ref make_int(std::int64_t value) { return check(PyLong_FromLongLong(value)); }
Ref make_uint(std::uint64_t value) { return check(PyLong_FromUnsignedLongLong(value)); }
// True and False are shared singletons, so taking one more reference is all it takes and cannot
// fail.
Ref make_bool(bool value) { return Ref::borrow(value ? Py_True : Py_False); }
Ref make_float(double value) { return check(PyFloat_FromDouble(value)); }

Ref make_list(std::vector<Ref> items) {
  Ref list = check(PyList_New(static_cast<Py_ssize_t>(items.size())));
  // Each Ref is released into its slot, leaving nulls in items. On a failure, the partly filled
  // list is dropped through its Ref.
  for (std::size_t i = 0; i < items.size(); ++i) {
    // PyList_SetItem steals the reference, even on failure.
    check_status(PyList_SetItem(list.get(), static_cast<Py_ssize_t>(i), items[i].release()));
  }
  return list;
}

Ref make_tuple(std::vector<Ref> items) {
  Ref tuple = check(PyTuple_New(static_cast<Py_ssize_t>(items.size())));
  for (std::size_t i = 0; i < items.size(); ++i)
    check_status(PyTuple_SetItem(tuple.get(), static_cast<Py_ssize_t>(i), items[i].release()));
  return tuple;
}

Ref make_dict() { return check(PyDict_New()); }

void dict_set(PyObject* dict, PyObject* key, PyObject* value) {
  check_status(PyDict_SetItem(dict, key, value));
}

std::string utf8_of(PyObject* str) {
  Py_ssize_t size = 0;
  // The buffer belongs to the str, so it is copied out before the caller can drop the str.
  const char* data = PyUnicode_AsUTF8AndSize(str, &size);
  if (data == nullptr) throw_error_already_set();
  return std::string(data, static_cast<std::size_t>(size));
}

Ref get_attr(PyObject* obj, const char* name) { return check(PyObject_GetAttrString(obj, name)); }

void set_attr(PyObject* obj, const char* name, PyObject* value) {
  check_status(PyObject_SetAttrString(obj, name, value));
}

// A null kwargs means no keyword arguments.
Ref call(PyObject* callable, const Ref& args, PyObject* kwargs) {
  return check(PyObject_Call(callable, args.get(), kwargs));
}

Ref import_module(const char* name) { return check(PyImport_ImportModule(name)); }

void warn_deprecated(const char* message) {
  check_status(PyErr_WarnEx(PyExc_DeprecationWarning, message, 1));
}

}  // namespace vemra::py
