/*
 * Matches Python call arguments against a ParameterNames signature, filling one borrowed slot per
 * parameter. The arguments arrive either in the vectorcall layout or as a tuple and a dict. Both
 * entry points collect keywords as name/value pairs and share match. match places positionals,
 * then keywords, and finally reports missing required positionals, raising TypeErrors worded like
 * the interpreter's own.
 */
#include "binding/arguments.h"

#include <string>
#include <utility>
#include <vector>

#include "binding/errors.h"
#include "binding/values.h"

namespace vemra::py::detail {
namespace {

using Keyword = std::pair<PyObject*, PyObject*>;  // name, value (borrowed)

[[noreturn]] void raise_type_error_with_name(const ParameterNames& sig, const char* what,
                                             PyObject* name) {
  // The name is formatted by the interpreter so that any str shows as given.
  PyErr_Format(PyExc_TypeError, "%s %s '%U'", sig.function, what, name);
  throw_error_already_set();
}

// Example: ["a"] gives 'a'; ["a","b"] gives 'a' and 'b'; ["a","b","c"] gives 'a', 'b', and 'c',
// because a comma is added only for more than two names.
std::string quoted_list(const std::vector<const char*>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      if (names.size() > 2) text += ",";
      text += i + 1 == names.size() ? " and " : " ";
    }
    text += "'";
    text += names[i];
    text += "'";
  }
  return text;
}

void raise_missing(const ParameterNames& sig, const char* kind, const std::vector<const char*>& names) {
  std::string message = std::string(sig.function) + " missing " + std::to_string(names.size()) +
                        " required " + kind + (names.size() == 1 ? " argument: " : " arguments: ") +
                        quoted_list(names);
  raise(PyExc_TypeError, message);
}

void raise_too_many_positional(const ParameterNames& sig, std::size_t given) {
  std::string message = std::string(sig.function) + " takes ";
  // Example: 0 required of 2 positional with 3 given reads "TaskHandle.wait() takes from 0 to 2
  // positional arguments but 3 were given".
  if (sig.required == sig.positional.size()) {
    message += std::to_string(sig.positional.size());
  } else {
    message += "from " + std::to_string(sig.required) + " to " +
               std::to_string(sig.positional.size());
  }
  message += " positional arguments but " + std::to_string(given) +
             (given == 1 ? " was given" : " were given");
  raise(PyExc_TypeError, message);
}

bool name_is(PyObject* name, const char* param) {
  // A keyword name that is not a str never matches, so it ends as an unexpected keyword.
  return PyUnicode_Check(name) && PyUnicode_CompareWithASCIIString(name, param) == 0;
}

void match(const ParameterNames& sig, PyObject* const* positional, std::size_t npositional,
           const std::vector<Keyword>& keywords, std::span<PyObject*> out) {
  // Every slot is cleared first, so a parameter that was not given stays null, which callers read
  // as absent.
  for (PyObject*& slot : out) slot = nullptr;
  // Checked before copying, so out[i] stays within the positional slots.
  if (npositional > sig.positional.size()) raise_too_many_positional(sig, npositional);
  for (std::size_t i = 0; i < npositional; ++i) out[i] = positional[i];

  const std::size_t first_keyword_only = sig.positional.size();
  for (const auto& [name, value] : keywords) {
    // sig.size() lies past every slot and marks "not found"; keyword-only slots follow the
    // positional ones.
    std::size_t index = sig.size();
    for (std::size_t k = 0; k < sig.keyword_only.size() && index == sig.size(); ++k)
      if (name_is(name, sig.keyword_only[k])) index = first_keyword_only + k;
    for (std::size_t p = 0; p < sig.positional.size() && index == sig.size(); ++p)
      if (name_is(name, sig.positional[p])) index = p;
    if (index == sig.size())
      raise_type_error_with_name(sig, "got an unexpected keyword argument", name);
    // Example: wait(1.0, timeout=2.0) fills timeout positionally, so the keyword raises "got
    // multiple values for argument 'timeout'".
    if (out[index] != nullptr)
      raise_type_error_with_name(sig, "got multiple values for argument", name);
    out[index] = value;
  }

  std::vector<const char*> missing;
  // Only the first `required` positionals are mandatory; keyword-only parameters are never
  // reported as missing.
  for (std::size_t p = 0; p < sig.required; ++p)
    if (out[p] == nullptr) missing.push_back(sig.positional[p]);
  if (!missing.empty()) raise_missing(sig, "positional", missing);
}

}  // namespace

void match_fastcall(const ParameterNames& sig, PyObject* const* args, Py_ssize_t nargs,
                    PyObject* kwnames, std::span<PyObject*> out) {
  std::vector<Keyword> keywords;
  if (kwnames != nullptr) {
    const Py_ssize_t count = PyTuple_Size(kwnames);
    keywords.reserve(static_cast<std::size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i)
      keywords.emplace_back(PyTuple_GetItem(kwnames, i), args[nargs + i]);
  }
  match(sig, args, static_cast<std::size_t>(nargs), keywords, out);
}

void match_tuple_and_dict(const ParameterNames& sig, PyObject* args, PyObject* kwargs,
                          std::span<PyObject*> out) {
  const Py_ssize_t nargs = PyTuple_Size(args);
  std::vector<PyObject*> positional;
  positional.reserve(static_cast<std::size_t>(nargs));
  for (Py_ssize_t i = 0; i < nargs; ++i) positional.push_back(PyTuple_GetItem(args, i));

  std::vector<Keyword> keywords;
  if (kwargs != nullptr) {
    PyObject* name = nullptr;
    PyObject* value = nullptr;
    Py_ssize_t pos = 0;
    while (PyDict_Next(kwargs, &pos, &name, &value)) keywords.emplace_back(name, value);
  }
  match(sig, positional.data(), positional.size(), keywords, out);
}

}  // namespace vemra::py::detail
