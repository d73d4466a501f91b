/*
 * Raises Python exceptions from C++ by setting the interpreter's error and throwing
 * ErrorAlreadySet, and turns C++ failures caught at entry points back into Python errors. Messages
 * pass through a lossy UTF-8 decode, so a message with bad bytes still reaches Python. The
 * InternalFailure class is made on first need and kept. It stands for failures that carry no
 * Python error of their own.
 */
#include "binding/errors.h"

#include <exception>
#include <new>

namespace vemra::py {

void throw_error_already_set() { throw ErrorAlreadySet{}; }

void ignore_ordinary_error() {
  // Only Exception subclasses other than MemoryError are dropped; KeyboardInterrupt, SystemExit
  // and MemoryError keep unwinding with the error still set.
  if (!PyErr_ExceptionMatches(PyExc_Exception) || PyErr_ExceptionMatches(PyExc_MemoryError))
    throw_error_already_set();
  PyErr_Clear();
}

namespace {

Ref utf8_text(std::string_view text) {
  // Messages may quote bytes that are not UTF-8; never fail over that.
  return Ref::steal(PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()),
                                         "replace"));
}

}  // namespace

void raise(PyObject* type, std::string_view message) {
  Ref text = utf8_text(message);
  // If decoding fails, its own error stays set and is what unwinds.
  if (text) PyErr_SetObject(type, text.get());
  throw_error_already_set();
}

std::string type_name(PyObject* obj) {
  Ref name = Ref::steal(
      PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(obj)), "__name__"));
  if (name && PyUnicode_Check(name.get())) {
    Py_ssize_t size = 0;
    if (const char* utf8 = PyUnicode_AsUTF8AndSize(name.get(), &size))
      return std::string(utf8, static_cast<std::size_t>(size));
  }
  // Clears any error from the lookup or the encoding, so the "?" fallback leaves no error set.
  PyErr_Clear();
  return "?";
}

void raise_not_instance(PyObject* obj, std::string_view expected) {
  std::string message = obj == Py_None ? std::string("'None' is not an instance of '")
                                       : "'" + type_name(obj) + "' object is not an instance of '";
  message += expected;
  message += "'";
  raise(PyExc_TypeError, message);
}

PyObject* internal_failure_class() {
  // Created once per process and kept for its whole life.
  static PyObject* cls = nullptr;
  if (cls == nullptr) {
    PyObject* made = PyErr_NewExceptionWithDoc(
        "vemra_norvale.InternalFailure",
        "Raised when the module meets a failure inside its own code that has no error of its own.",
        PyExc_BaseException, nullptr);
    if (made == nullptr) return nullptr;
    // Checked again in case another thread stored a class while this one was being made; the first
    // stored one is kept.
    if (cls == nullptr) {
      cls = made;
    } else {
      Py_DECREF(made);
    }
  }
  return cls;
}

void set_internal_failure(std::string_view message) noexcept {
  PyObject* cls = internal_failure_class();
  if (cls == nullptr) return;  // its creation left an error of its own
  Ref text = utf8_text(message);
  if (text) PyErr_SetObject(cls, text.get());
}

void raise_internal_failure(std::string_view message) {
  set_internal_failure(message);
  throw_error_already_set();
}

std::string take_error_text() noexcept {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  // Normalizing turns a deferred value into an exception instance, so str() gives its message.
  PyErr_NormalizeException(&type, &value, &traceback);
  Ref owned_type = Ref::steal(type);
  Ref owned_value = Ref::steal(value);
  Ref owned_traceback = Ref::steal(traceback);
  std::string text;
  if (owned_value) {
    Ref str = Ref::steal(PyObject_Str(owned_value.get()));
    Py_ssize_t size = 0;
    const char* utf8 = str ? PyUnicode_AsUTF8AndSize(str.get(), &size) : nullptr;
    if (utf8 != nullptr) text.assign(utf8, static_cast<std::size_t>(size));
  }
  // Drops any error from str() or the encoding, so the caller gets empty text and no pending
  // error.
  PyErr_Clear();
  return text;
}

void add_note_to_current_error(std::string_view note) noexcept {
  PyObject* type = nullptr;
  PyObject* value = nullptr;
  PyObject* traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  if (type == nullptr) return;
  PyErr_NormalizeException(&type, &value, &traceback);
  if (value != nullptr) {
    if (traceback != nullptr) PyException_SetTraceback(value, traceback);
    Ref text = utf8_text(note);
    Ref result = text ? Ref::steal(PyObject_CallMethod(value, "add_note", "O", text.get())) : Ref();
    if (!result) PyErr_Clear();
  }
  // The normalized exception goes back as the current error, with the note if add_note succeeded.
  PyErr_Restore(type, value, traceback);
}

void set_error_from_current_exception() noexcept {
  try {
    // Rethrowing the active exception lets the catch clauses sort it by type.
    throw;
  } catch (const ErrorAlreadySet&) {
    if (PyErr_Occurred() == nullptr)
      set_internal_failure("a failure was reported without a Python error");
  } catch (const std::exception& e) {
    set_internal_failure(e.what());
  } catch (...) {
    set_internal_failure("unknown failure");
  }
}

}  // namespace vemra::py
