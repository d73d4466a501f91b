#pragma once

// The one way into the interpreter's C interface. The build defines
// Py_LIMITED_API, so only the stable ABI is visible from here on.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
