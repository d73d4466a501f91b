#include "binding/conversions.h"

#include <algorithm>

#include "binding/values.h"

namespace vemra::py {

std::string extract_text(PyObject* obj) {
  if (!PyUnicode_Check(obj)) raise_not_instance(obj, "str");
  return utf8_of(obj);
}

std::optional<std::string> extract_optional_text(PyObject* obj) {
  if (obj == nullptr || obj == Py_None) return std::nullopt;
  return extract_text(obj);
}

namespace {

// numpy's bool scalar types ("bool_", and "bool" from numpy 2 on) say what
// they are through __bool__; nothing else but True and False counts as a bool.
bool is_numpy_bool(PyObject* obj) {
  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(obj));
  Ref module = Ref::steal(PyObject_GetAttrString(type, "__module__"));
  if (!module) {
    ignore_ordinary_error();
    return false;
  }
  if (!PyUnicode_Check(module.get()) ||
      PyUnicode_CompareWithASCIIString(module.get(), "numpy") != 0)
    return false;
  const std::string name = type_name(obj);
  return name == "bool_" || name == "bool";
}

}  // namespace

bool extract_bool(PyObject* obj) {
  if (obj == Py_True) return true;
  if (obj == Py_False) return false;
  if (!is_numpy_bool(obj)) raise_not_instance(obj, "bool");

  PyObject* type = reinterpret_cast<PyObject*>(Py_TYPE(obj));
  Ref method = Ref::steal(PyObject_GetAttrString(type, "__bool__"));
  if (!method) {
    ignore_ordinary_error();
    raise(PyExc_TypeError,
          "object of type '" + type_name(obj) + "' does not define a '__bool__' conversion");
  }
  Ref result = call_with(method.get(), Ref::borrow(obj));
  const int truth = PyObject_IsTrue(result.get());
  check_status(truth);
  return truth == 1;
}

std::optional<bool> extract_optional_bool(PyObject* obj) {
  if (obj == nullptr || obj == Py_None) return std::nullopt;
  return extract_bool(obj);
}

std::uint64_t extract_u64(PyObject* obj) {
  Ref number = PyLong_Check(obj) ? Ref::borrow(obj) : check(PyNumber_Index(obj));
  const unsigned long long value = PyLong_AsUnsignedLongLong(number.get());
  if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred() != nullptr)
    throw_error_already_set();
  return value;
}

double extract_float(PyObject* obj) {
  const double value = PyFloat_AsDouble(obj);
  if (value == -1.0 && PyErr_Occurred() != nullptr) throw_error_already_set();
  return value;
}

namespace {

// The class that names the expected kind in the refusal of a non-sequence;
// imported once, on first need, and kept.
void ensure_sequence_class_imported() {
  static PyObject* sequence = nullptr;
  if (sequence != nullptr) return;
  Ref abc = Ref::steal(PyImport_ImportModule("collections.abc"));
  Ref cls = abc ? Ref::steal(PyObject_GetAttrString(abc.get(), "Sequence")) : Ref();
  if (!cls) {
    PyErr_Clear();
    raise_internal_failure("failed to import collections.abc.Sequence");
  }
  if (sequence == nullptr) sequence = cls.release();
}

}  // namespace

std::vector<std::string> extract_circuits(PyObject* obj) {
  if (PyUnicode_Check(obj))
    raise(PyExc_TypeError, "a str cannot be taken as a sequence of circuit texts");
  if (!PySequence_Check(obj)) {
    ensure_sequence_class_imported();
    raise_not_instance(obj, "Sequence");
  }

  // The length only decides how much room to reserve. A sequence may report
  // any length at all, so the reservation is bounded; the items themselves
  // come from iterating.
  constexpr Py_ssize_t kMostReserved = 4096;
  std::vector<std::string> texts;
  const Py_ssize_t length = PyObject_Size(obj);
  if (length < 0) {
    ignore_ordinary_error();
  } else {
    texts.reserve(static_cast<std::size_t>(std::min(length, kMostReserved)));
  }
  Ref iterator = check(PyObject_GetIter(obj));
  while (Ref item = Ref::steal(PyIter_Next(iterator.get()))) texts.push_back(extract_text(item.get()));
  if (PyErr_Occurred() != nullptr) throw_error_already_set();
  return texts;
}

}  // namespace vemra::py
