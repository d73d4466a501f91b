#include "backend/classes.h"

namespace vemra::norvale::python {
namespace {

constexpr const char* kDoc =
    "A quantum computing backend available on the Norvale cloud platform.\n"
    "\n"
    "Obtained via `NorvalePlatform.list_backends()` or `NorvalePlatform.get_backend()`.\n"
    "\n"
    "# Example\n"
    "```python\n"
    "backend = platform.get_backend(\"norvale-kc\")\n"
    "if backend.is_available():\n"
    "    task = backend.run([\"H Q1\\nM Q1\"], shots=1000)\n"
    "    results = task.wait(timeout=120.0)\n"
    "    print(results[0].counts)\n"
    "```";

}  // namespace

py::Ref create_norvale_backend_class() {
  return create_object_class("vemra_norvale.NorvaleBackend", kDoc, sizeof(PyObject), {});
}

}  // namespace vemra::norvale::python
