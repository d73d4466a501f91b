#pragma once

#include "binding/ref.h"
#include "client/client_error.h"

namespace vemra::norvale::python {

// The exception for a client failure: NorvaleError(message), or, should
// constructing that fail, RuntimeError(message).
py::Ref to_python_error(ClientError error);

// Sets the Python error for a client failure and unwinds.
[[noreturn]] void raise_client_error(ClientError error);

}  // namespace vemra::norvale::python
