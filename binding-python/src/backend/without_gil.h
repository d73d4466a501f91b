#pragma once

#include <utility>

#include "binding/gil.h"
#include "http/network_environment.h"

namespace vemra::norvale::python {

// The one way a method runs client work with the interpreter lock released.
// Another Python thread may assign os.environ meanwhile, and the C library's
// getenv is not safe beside its setenv; so what the HTTP layer needs of the
// environment is read first, while the lock still keeps those threads out,
// and every HTTP client the work builds (a token refresh's login client
// included) takes that snapshot instead of reading the environment itself.
template <class Work>
auto client_work_without_gil(PyObject* owner, Work&& work) -> decltype(work()) {
  const http::NetworkEnvironment snapshot = http::read_network_environment();
  const http::NetworkEnvironmentScope scope(snapshot);
  return py::without_gil(owner, std::forward<Work>(work));
}

}  // namespace vemra::norvale::python
