#pragma once

#include "binding/ref.h"
#include "client/client_error.h"
#include "util/result.h"

namespace vemra::norvale::python {

// The exception for a client failure: NorvaleError(message), or, should
// constructing that fail, RuntimeError(message).
py::Ref to_python_error(ClientError error);

// Sets the Python error for a client failure and unwinds.
[[noreturn]] void raise_client_error(ClientError error);

// The value of a client result, or its error raised as NorvaleError.
template <class T>
T take(Result<T, ClientError> result) {
  if (!result.ok()) raise_client_error(std::move(result).error());
  return std::move(result).value();
}

}  // namespace vemra::norvale::python
