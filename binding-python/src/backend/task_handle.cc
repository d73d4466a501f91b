#include "backend/classes.h"

namespace vemra::norvale::python {
namespace {

constexpr const char* kDoc =
    "A batch of circuits submitted to the Norvale quantum cloud platform.\n"
    "\n"
    "Obtained from `NorvaleBackend.run()` or `NorvalePlatform.submit()`.\n"
    "Use `wait()` to block until all results are available, or `status()` for\n"
    "a non-blocking snapshot of available results.\n"
    "\n"
    "Results are returned as `vemra.device.ExecutionResult` objects.";

}  // namespace

py::Ref create_task_handle_class() {
  return create_object_class("vemra_norvale.TaskHandle", kDoc, sizeof(PyObject), {});
}

}  // namespace vemra::norvale::python
