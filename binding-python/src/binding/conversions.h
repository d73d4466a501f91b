#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "binding/errors.h"
#include "binding/python.h"

namespace vemra::py {

// Argument conversions. Each takes a matched argument (nullptr when not given,
// for the optional ones) and returns the plain value or unwinds with the
// conversion's Python error; `convert_argument` adds the parameter's note.

// A str (or subclass) as UTF-8.
std::string extract_text(PyObject* obj);
// None or no argument gives nothing.
std::optional<std::string> extract_optional_text(PyObject* obj);
// Exactly True or False, or a numpy bool scalar through its __bool__.
bool extract_bool(PyObject* obj);
std::optional<bool> extract_optional_bool(PyObject* obj);
// An int from 0 to 2**64-1, or any object the interpreter's index conversion takes.
std::uint64_t extract_u64(PyObject* obj);
// Anything the interpreter's float conversion takes.
double extract_float(PyObject* obj);
// A sequence (not a str) of str items, in order.
std::vector<std::string> extract_circuits(PyObject* obj);

// Runs `convert`; when it fails, adds "while processing '{param}'" to the
// exception before it goes on.
template <class Convert>
auto convert_argument(const char* param, Convert&& convert) -> decltype(convert()) {
  try {
    return convert();
  } catch (const ErrorAlreadySet&) {
    add_note_to_current_error(std::string("while processing '") + param + "'");
    throw;
  }
}

}  // namespace vemra::py
