#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "binding/python.h"

namespace vemra::py {

// How a method takes its arguments: positional-or-keyword parameters (the
// first `required` of them without default), then keyword-only parameters
// (all with defaults). No positional-only parameters, no *args or **kwargs.
// The counts are part of the type, so the matched arguments always have one
// slot per parameter.
template <std::size_t P, std::size_t K = 0>
struct Signature {
  constexpr Signature(const char* function, std::span<const char* const, P> positional,
                      std::size_t required, std::span<const char* const, K> keyword_only = {})
      : function(function), positional(positional), required(required), keyword_only(keyword_only) {
    // A constant signature that asks for more than it has does not compile.
    if (required > P) throw "a signature cannot require more parameters than it has";
  }

  static constexpr std::size_t size() { return P + K; }

  const char* function;  // as messages name it: "NorvalePlatform.get_backend()"
  std::span<const char* const, P> positional;
  std::size_t required;
  std::span<const char* const, K> keyword_only;
};

template <std::size_t P, std::size_t K>
Signature(const char*, const char* const (&)[P], std::size_t, const char* const (&)[K])
    -> Signature<P, K>;
template <std::size_t P>
Signature(const char*, const char* const (&)[P], std::size_t) -> Signature<P, 0>;
template <std::size_t K>
Signature(const char*, std::span<const char* const, 0>, std::size_t, const char* const (&)[K])
    -> Signature<0, K>;

// Matched arguments, one per parameter in declaration order (positional, then
// keyword-only): borrowed references, nullptr where nothing was given.
template <std::size_t N>
using Arguments = std::array<PyObject*, N>;

namespace detail {

// A signature with its counts left behind, for the one matcher behind the
// templates below; `out` has one slot per parameter.
struct ParameterNames {
  const char* function;
  std::span<const char* const> positional;
  std::size_t required;
  std::span<const char* const> keyword_only;

  std::size_t size() const { return positional.size() + keyword_only.size(); }
};

void match_fastcall(const ParameterNames& sig, PyObject* const* args, Py_ssize_t nargs,
                    PyObject* kwnames, std::span<PyObject*> out);
void match_tuple_and_dict(const ParameterNames& sig, PyObject* args, PyObject* kwargs,
                          std::span<PyObject*> out);

template <std::size_t P, std::size_t K>
ParameterNames names_of(const Signature<P, K>& sig) {
  return {sig.function, sig.positional, sig.required, sig.keyword_only};
}

}  // namespace detail

// For METH_FASTCALL | METH_KEYWORDS methods. Unwinds with a TypeError when
// the arguments do not fit the signature.
template <std::size_t P, std::size_t K>
Arguments<P + K> match_arguments(const Signature<P, K>& sig, PyObject* const* args,
                                 Py_ssize_t nargs, PyObject* kwnames) {
  Arguments<P + K> out;
  detail::match_fastcall(detail::names_of(sig), args, nargs, kwnames, out);
  return out;
}

// For tp_new: a tuple of positional arguments and an optional dict.
template <std::size_t P, std::size_t K>
Arguments<P + K> match_arguments(const Signature<P, K>& sig, PyObject* args, PyObject* kwargs) {
  Arguments<P + K> out;
  detail::match_tuple_and_dict(detail::names_of(sig), args, kwargs, out);
  return out;
}

// A METH_FASTCALL | METH_KEYWORDS function, as the method table stores it.
using FastcallFunction = PyObject* (*)(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                                       PyObject* kwnames);
inline PyCFunction as_method(FastcallFunction f) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

// A parameter that treats an explicit None like no argument at all.
inline PyObject* none_as_absent(PyObject* arg) { return arg == Py_None ? nullptr : arg; }

}  // namespace vemra::py
