#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "binding/errors.h"
#include "binding/ref.h"

namespace vemra::py {

// Builders: each returns a new reference or unwinds with the Python error.
Ref make_str(std::string_view utf8);
// For texts that may hold bytes that are not UTF-8, such as file paths: each
// bad byte sequence becomes U+FFFD.
Ref make_str_lossy(std::string_view bytes);
Ref make_int(std::int64_t value);
Ref make_uint(std::uint64_t value);
Ref make_bool(bool value);
Ref make_float(double value);
Ref make_list(std::vector<Ref> items);
Ref make_tuple(std::vector<Ref> items);
Ref make_dict();
void dict_set(PyObject* dict, PyObject* key, PyObject* value);

template <class... Items>
Ref tuple_of(Items&&... items) {
  std::vector<Ref> list;
  list.reserve(sizeof...(items));
  (list.push_back(std::forward<Items>(items)), ...);
  return make_tuple(std::move(list));
}

// The UTF-8 text of a str; unwinds with the interpreter's UnicodeEncodeError
// for a str holding a lone surrogate.
std::string utf8_of(PyObject* str);

Ref get_attr(PyObject* obj, const char* name);
void set_attr(PyObject* obj, const char* name, PyObject* value);

// callable(*args, **kwargs)
Ref call(PyObject* callable, const Ref& args, PyObject* kwargs = nullptr);
template <class... Args>
Ref call_with(PyObject* callable, Args&&... args) {
  return call(callable, tuple_of(std::forward<Args>(args)...));
}

// The module of that name, imported (or found in sys.modules) afresh.
Ref import_module(const char* name);

// A DeprecationWarning attributed to the caller of the method; when the
// warning filters turn it into an error, unwinds with that error.
void warn_deprecated(const char* message);

}  // namespace vemra::py
