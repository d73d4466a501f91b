#include "backend/classes.h"

namespace vemra::norvale::python {
namespace {

constexpr const char* kDoc =
    "Synchronous client for the Norvale quantum cloud platform.\n"
    "\n"
    "All methods use blocking I/O. The GIL is released during `wait()` and\n"
    "`wait_raw()` polling so other Python threads remain active.";

}  // namespace

py::Ref create_norvale_platform_class() {
  return create_object_class("vemra_norvale.NorvalePlatform", kDoc, sizeof(PyObject), {});
}

}  // namespace vemra::norvale::python
