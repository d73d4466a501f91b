/*
 * Defines the Python NorvalePlatform type, which holds a PlatformRecord made of a base URL and a
 * connected client. Instances come only from the static methods login and from_credentials. These
 * convert the shared settings into a NorvaleConfig and obtain a client through login_and_connect
 * or load_stored_credentials. The instance methods go through the stored client: list_backends and
 * get_backend fetch the backend list and wrap records as NorvaleBackend, and submit sends circuits
 * to a named device through the same submit_task path that NorvaleBackend.run uses. Client
 * failures surface as NorvaleError through take and raise_client_error.
 */
#include <algorithm>

#include "backend/classes.h"
#include "backend/norvale_config.h"
#include "backend/norvale_error.h"
#include "backend/records.h"
#include "backend/submit_arguments.h"
#include "binding/arguments.h"
#include "binding/conversions.h"
#include "binding/values.h"
#include "client/session.h"

namespace vemra::norvale::python {
namespace {

PlatformRecord& platform_of(PyObject* self) { return py::record_of<PlatformRecord>(self); }

// The four settings shared by login and from_credentials, converted in order.
NorvaleConfig config_from_arguments(PyObject* domain, PyObject* save, PyObject* refresh,
                                    PyObject* path) {
  // Each setting converts under its own name, in a fixed order. An empty optional leaves that
  // setting at its default in config_with_overrides.
  auto d = py::convert_argument("domain", [&] { return py::extract_optional_text(domain); });
  auto s = py::convert_argument("save_credentials", [&] { return py::extract_optional_bool(save); });
  auto r = py::convert_argument("auto_refresh", [&] { return py::extract_optional_bool(refresh); });
  auto p = py::convert_argument("credentials_path", [&] { return py::extract_optional_text(path); });
  return config_with_overrides(std::move(d), s, r, std::move(p));
}

constexpr const char* kLoginPositional[] = {"api_key"};
constexpr const char* kSettings[] = {"domain", "save_credentials", "auto_refresh", "credentials_path"};
// login has api_key as its one required positional and the four settings as keywords, so arg[0] is
// api_key and arg[1..4] follow kSettings order.
constexpr py::Signature kLogin{"NorvalePlatform.login()", kLoginPositional, 1, kSettings};
// from_credentials has no positional parameters, so its four settings occupy arg[0..3].
constexpr py::Signature kFromCredentials{"NorvalePlatform.from_credentials()", {}, 0, kSettings};
constexpr const char* kGetBackendPositional[] = {"name"};
constexpr py::Signature kGetBackend{"NorvalePlatform.get_backend()", kGetBackendPositional, 1};
constexpr const char* kSubmitPositional[] = {"circuits", "shots", "device_name"};
constexpr const char* kSubmitKeywords[] = {"calibration_mode"};
constexpr py::Signature kSubmit{"NorvalePlatform.submit()", kSubmitPositional, 3, kSubmitKeywords};

PyObject* login(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kLogin, args, nargs, kwnames);
    const std::string api_key = py::convert_argument("api_key", [&] { return py::extract_text(arg[0]); });
    NorvaleConfig config = config_from_arguments(arg[1], arg[2], arg[3], arg[4]);
    // The URL is read from the config before the client is made and is stored in the record, where
    // repr reads it.
    std::string url = config.base_url();

    // A failed login or connection raises NorvaleError through take, and no platform object is
    // created.
    auto client = take(login_and_connect(api_key, config));
    return wrap_platform({std::move(url), std::move(client)});
  });
}

PyObject* from_credentials(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kFromCredentials, args, nargs, kwnames);
    const NorvaleConfig config = config_from_arguments(arg[0], arg[1], arg[2], arg[3]);
    // The stored credentials are looked up using the converted config, so credentials_path and
    // auto_refresh apply to this load.
    auto client = take(load_stored_credentials(config));
    return wrap_platform({config.base_url(), std::move(client)});
  });
}

PyObject* list_backends(PyObject* self, PyObject*) {
  return py::guard([&] {
    // The list is fetched from the client on every call; nothing is cached on the platform object.
    std::vector<BackendRecord> records = take(platform_of(self).client->list_backends());
    std::vector<py::Ref> backends;
    backends.reserve(records.size());
    for (BackendRecord& record : records) backends.push_back(wrap_backend(std::move(record)));
    return py::make_list(std::move(backends));
  });
}

PyObject* get_backend(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kGetBackend, args, nargs, kwnames);
    std::string name = py::convert_argument("name", [&] { return py::extract_text(arg[0]); });
    // get_backend fetches the full list and compares names exactly, so "Norvale-KC" does not match
    // "norvale-kc".
    std::vector<BackendRecord> records = take(platform_of(self).client->list_backends());
    auto found = std::find_if(records.begin(), records.end(),
                              [&](const BackendRecord& r) { return r.name == name; });
    // A name that is not found raises NorvaleError built from device_not_found with the requested
    // name.
    if (found == records.end()) raise_client_error(ClientError::device_not_found(std::move(name)));
    return wrap_backend(std::move(*found));
  });
}

PyObject* submit(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kSubmit, args, nargs, kwnames);
    SubmitArguments submission = convert_submit_arguments(arg[0], arg[1]);
    // Conversion runs in the order circuits, shots, device_name, calibration_mode, so the first
    // malformed argument is the one reported.
    std::string device = py::convert_argument("device_name", [&] { return py::extract_text(arg[2]); });
    const CalibrationMode mode = convert_calibration_mode("calibration_mode", arg[3]);
    // The device name is passed on as given, without a list_backends lookup, which is the round
    // trip that the docstring says submit saves.
    return submit_task(*platform_of(self).client, std::move(submission), std::move(device), mode);
  });
}

PyObject* platform_repr(PyObject* self) {
  // Produces the form NorvalePlatform(url='<base url>'); the client is not shown.
  return py::guard([&] { return py::make_str("NorvalePlatform(url='" + platform_of(self).url + "')"); });
}

// Relies on VEMRA_NORVALE_PRODUCTION_DOMAIN being a string literal, which is pasted into the
// docstrings inside backticks and quotes at compile time.
#define VEMRA_PRODUCTION_DOMAIN_DOC "`\"" VEMRA_NORVALE_PRODUCTION_DOMAIN "\"`"

constexpr const char* kLoginDoc =
    "login(api_key, *, domain=None, save_credentials=None, auto_refresh=None, "
    "credentials_path=None)\n--\n\n"
    "Authenticate with an API key and return a platform client.\n"
    "\n"
    "Credentials are saved to `~/.vemra/norvale/credentials.json` by default\n"
    "so subsequent calls can use `from_credentials()`.\n"
    "\n"
    "# Arguments\n"
    "* `api_key` - Your Norvale platform API key (openId).\n"
    "* `domain` - Platform hostname (default: " VEMRA_PRODUCTION_DOMAIN_DOC ").\n"
    "* `save_credentials` - Persist credentials to disk (default: `True`).\n"
    "* `auto_refresh` - Re-login automatically on token expiry (default: `True`).\n"
    "* `credentials_path` - Custom path for the credentials JSON file.\n"
    "\n"
    "# Raises\n"
    "`NorvaleError` on authentication failure or network error.";

constexpr const char* kFromCredentialsDoc =
    "from_credentials(*, domain=None, save_credentials=None, auto_refresh=None, "
    "credentials_path=None)\n--\n\n"
    "Load previously saved credentials from disk and return a platform client.\n"
    "\n"
    "If the stored access token has expired, re-logs in automatically\n"
    "using the saved API key (requires `auto_refresh=True`, the default).\n"
    "\n"
    "# Arguments\n"
    "* `domain` - Platform hostname (default: " VEMRA_PRODUCTION_DOMAIN_DOC ").\n"
    "* `save_credentials` - Persist refreshed credentials to disk (default: `True`).\n"
    "* `auto_refresh` - Re-login automatically on token expiry (default: `True`).\n"
    "* `credentials_path` - Custom path for the credentials JSON file.\n"
    "\n"
    "# Raises\n"
    "`NorvaleError` if the credentials file is missing or the token has\n"
    "expired and `auto_refresh=False`.";

constexpr const char* kListBackendsDoc =
    "list_backends($self)\n--\n\n"
    "Fetch the full list of available quantum backends from the platform.\n"
    "\n"
    "# Returns\n"
    "List of `NorvaleBackend` objects.";

constexpr const char* kGetBackendDoc =
    "get_backend($self, name)\n--\n\n"
    "Return the backend with the given name.\n"
    "\n"
    "# Arguments\n"
    "* `name` - Case-sensitive backend identifier (e.g. `\"norvale-kc\"`).\n"
    "\n"
    "# Raises\n"
    "`NorvaleError` if no backend with that name exists.";

constexpr const char* kSubmitDoc =
    "submit($self, circuits, shots, device_name, *, calibration_mode='auto')\n--\n\n"
    "Submit circuits without fetching a backend handle first.\n"
    "\n"
    "Equivalent to `platform.get_backend(device_name).run(circuits, shots,\n"
    "calibration_mode=calibration_mode)`,\n"
    "but skips the extra device-list network round-trip.\n"
    "\n"
    "# Arguments\n"
    "* `circuits` - List of TOVA circuit strings.\n"
    "* `shots` - Number of measurement shots per circuit.\n"
    "* `device_name` - Target backend identifier.\n"
    "* `calibration_mode` - Keyword-only policy: `\"auto\"` (default), `\"enabled\"`,\n"
    "  or `\"disabled\"`, as a string or `CalibrationMode` object.\n"
    "  Only superconducting devices and simulators can submit tasks;\n"
    "  `\"enabled\"` rejects non-superconducting devices before submission.";

// login and from_credentials are static, so they are called on the class and receive no instance.
// The other methods need an instance that one of them created.
PyMethodDef methods[] = {
    {"login", py::as_method(login),
     METH_FASTCALL | METH_KEYWORDS | METH_STATIC, kLoginDoc},
    {"from_credentials", py::as_method(from_credentials),
     METH_FASTCALL | METH_KEYWORDS | METH_STATIC, kFromCredentialsDoc},
    {"list_backends", list_backends, METH_NOARGS, kListBackendsDoc},
    {"get_backend", py::as_method(get_backend),
     METH_FASTCALL | METH_KEYWORDS, kGetBackendDoc},
    {"submit", py::as_method(submit),
     METH_FASTCALL | METH_KEYWORDS, kSubmitDoc},
    {nullptr, nullptr, 0, nullptr},
};

constexpr const char* kDoc =
    "Synchronous client for the Norvale quantum cloud platform.\n"
    "\n"
    "All methods use blocking I/O. The GIL is released during `wait()` and\n"
    "`wait_raw()` polling so other Python threads remain active.";

}  // namespace

// There is no Py_tp_new and no getset table, so Python reaches instances only through the static
// constructors, and the URL is visible only through repr.
py::Ref create_norvale_platform_class() {
  return create_object_class(
      "vemra_norvale.NorvalePlatform", kDoc, sizeof(py::Instance<PlatformRecord>),
      {
          {Py_tp_repr, reinterpret_cast<void*>(platform_repr)},
          {Py_tp_methods, methods},
          {Py_tp_dealloc, reinterpret_cast<void*>(py::dealloc_instance<PlatformRecord>)},
      });
}

// Called by login and from_credentials; the record, including its client, moves into the new
// instance.
py::Ref wrap_platform(PlatformRecord record) {
  return py::wrap_record(class_object(ClassId::NorvalePlatform), std::move(record));
}

}  // namespace vemra::norvale::python
