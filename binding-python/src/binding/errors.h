#pragma once

#include <string>
#include <string_view>

#include "binding/ref.h"

namespace vemra::py {

// Thrown once a Python exception has been set, to unwind to the entry point,
// which then returns the interpreter's failure value.
struct ErrorAlreadySet {};

[[noreturn]] void throw_error_already_set();

// A new reference from the C interface, or unwind with its error.
inline Ref check(PyObject* result) {
  if (result == nullptr) throw_error_already_set();
  return Ref::steal(result);
}
inline void check_status(int status) {
  if (status < 0) throw_error_already_set();
}

// Sets `type` with a UTF-8 message and unwinds.
[[noreturn]] void raise(PyObject* type, std::string_view message);

// Drops the error being raised when the caller can do without what failed.
// An interrupt, an exit or running out of memory is no answer to the
// question asked, and goes on unwinding.
void ignore_ordinary_error();

// TypeError "'{type}' object is not an instance of '{expected}'", or
// "'None' is not an instance of '{expected}'" for None.
[[noreturn]] void raise_not_instance(PyObject* obj, std::string_view expected);

// The name of an object's type, as `type(obj).__name__` gives it.
std::string type_name(PyObject* obj);

// The module's exception for failures that have no error value of their own.
// It derives from BaseException so that `except Exception` does not hide it.
PyObject* internal_failure_class();
void set_internal_failure(std::string_view message) noexcept;
[[noreturn]] void raise_internal_failure(std::string_view message);

// Takes the exception being raised out of the interpreter and gives its
// str(), for messages that wrap it.
std::string take_error_text() noexcept;

// Adds a note to the exception being raised; a failure to add it is ignored
// (interpreters before 3.11 have no notes).
void add_note_to_current_error(std::string_view note) noexcept;

// Turns the exception being handled into a Python error. Call from a catch
// block only.
void set_error_from_current_exception() noexcept;

// Runs an entry point's body; any failure becomes a Python error and the
// entry point returns `failure`.
template <class R, class F>
R guarded(R failure, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    set_error_from_current_exception();
    return failure;
  }
}

// For entry points returning a new reference.
template <class F>
PyObject* guard(F&& body) noexcept {
  return guarded<PyObject*>(nullptr, [&] { return body().release(); });
}

}  // namespace vemra::py
