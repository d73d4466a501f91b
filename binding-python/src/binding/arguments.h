#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "binding/python.h"

namespace vemra::py {

// How a method takes its arguments: positional-or-keyword parameters (the
// first `required` of them without default), then keyword-only parameters
// (all with defaults). No positional-only parameters, no *args or **kwargs.
struct Signature {
  const char* function;  // as messages name it: "NorvalePlatform.get_backend()"
  std::span<const char* const> positional;
  std::size_t required = 0;
  std::span<const char* const> keyword_only = {};

  std::size_t size() const { return positional.size() + keyword_only.size(); }
};

// Matched arguments, one per parameter in declaration order (positional, then
// keyword-only): borrowed references, nullptr where nothing was given.
template <std::size_t N>
using Arguments = std::array<PyObject*, N>;

// For METH_FASTCALL | METH_KEYWORDS methods. Unwinds with a TypeError when
// the arguments do not fit the signature.
void match_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargs,
                     PyObject* kwnames, std::span<PyObject*> out);

// For tp_new: a tuple of positional arguments and an optional dict.
void match_arguments(const Signature& sig, PyObject* args, PyObject* kwargs,
                     std::span<PyObject*> out);

// A METH_FASTCALL | METH_KEYWORDS function, as the method table stores it.
using FastcallFunction = PyObject* (*)(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                       PyObject* kwnames);
inline PyCFunction as_method(FastcallFunction f) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

// A parameter that treats an explicit None like no argument at all.
inline PyObject* none_as_absent(PyObject* arg) { return arg == Py_None ? nullptr : arg; }

}  // namespace vemra::py
