/*
 * Builds the client's runtime configuration from its defaults plus optional overrides, and exposes
 * it to Python as the NorvaleConfig type, which has getters but no setters. config_with_overrides
 * is also used by NorvalePlatform's login paths, so both apply the same rule: an absent override
 * keeps its default. config_new is the type's constructor. It matches up to four arguments,
 * converts each one under its own parameter name and stores the resulting NorvaleConfig in the
 * instance, where the getters and repr read it.
 */
#include "backend/norvale_config.h"

#include "backend/classes.h"
#include "binding/arguments.h"
#include "binding/conversions.h"
#include "binding/values.h"

namespace vemra::norvale::python {

NorvaleConfig config_with_overrides(std::optional<std::string> domain,
                                    std::optional<bool> save_credentials,
                                    std::optional<bool> auto_refresh,
                                    std::optional<std::string> credentials_path) {
  // For example, overriding only domain replaces the domain and keeps the default values of
  // save_credentials, auto_refresh and credentials_path.
  NorvaleConfig config = NorvaleConfig::defaults();
  if (domain) config.domain = std::move(*domain);
  if (save_credentials) config.save_credentials = *save_credentials;
  if (auto_refresh) config.auto_refresh = *auto_refresh;
  if (credentials_path) config.credentials_path = std::move(*credentials_path);
  return config;
}

namespace {

const NorvaleConfig& config_of(PyObject* self) { return py::record_of<NorvaleConfig>(self); }

constexpr const char* kParams[] = {"domain", "save_credentials", "auto_refresh",
                                   "credentials_path"};
// All four parameters are optional because the required count is 0. Matching uses the args tuple
// and kwargs dict, since this is a tp_new rather than a fastcall method.
constexpr py::Signature kNew{"NorvaleConfig.__new__()", kParams, 0};

PyObject* config_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kNew, args, kwargs);
    // The conversions run in parameter order, so when two arguments are malformed the error names
    // the earlier one, for example domain before credentials_path.
    auto domain = py::convert_argument("domain", [&] { return py::extract_optional_text(arg[0]); });
    auto save = py::convert_argument("save_credentials",
                                     [&] { return py::extract_optional_bool(arg[1]); });
    auto refresh =
        py::convert_argument("auto_refresh", [&] { return py::extract_optional_bool(arg[2]); });
    auto path = py::convert_argument("credentials_path",
                                     [&] { return py::extract_optional_text(arg[3]); });
    // The record is wrapped into the type that tp_new received, not looked up from the class
    // cache.
    return py::wrap_record(type, config_with_overrides(std::move(domain), save, refresh,
                                                       std::move(path)));
  });
}

PyObject* config_repr(PyObject* self) {
  return py::guard([&] {
    const NorvaleConfig& c = config_of(self);
    // The booleans are written in lowercase, for example NorvaleConfig(domain='d',
    // save_credentials=true, auto_refresh=false); credentials_path is left out.
    return py::make_str("NorvaleConfig(domain='" + c.domain +
                        "', save_credentials=" + (c.save_credentials ? "true" : "false") +
                        ", auto_refresh=" + (c.auto_refresh ? "true" : "false") + ")");
  });
}

PyObject* get_base_url(PyObject* self, void*) {
  // base_url is computed by base_url() on each read rather than stored in the record.
  return py::guard([&] { return py::make_str(config_of(self).base_url()); });
}
PyObject* get_domain(PyObject* self, void*) {
  return py::guard([&] { return py::make_str(config_of(self).domain); });
}
PyObject* get_save_credentials(PyObject* self, void*) {
  return py::guard([&] { return py::make_bool(config_of(self).save_credentials); });
}
PyObject* get_auto_refresh(PyObject* self, void*) {
  return py::guard([&] { return py::make_bool(config_of(self).auto_refresh); });
}
PyObject* get_credentials_path(PyObject* self, void*) {
  // The path's native representation goes through make_str_lossy, so bytes that are not valid text
  // do not make the getter fail.
  return py::guard([&] { return py::make_str_lossy(config_of(self).credentials_path.native()); });
}

PyGetSetDef getset[] = {
    {"base_url", get_base_url, nullptr, "The base URL constructed from scheme + domain.", nullptr},
    {"domain", get_domain, nullptr, "The configured hostname.", nullptr},
    {"save_credentials", get_save_credentials, nullptr,
     "Whether credentials are saved to disk after login/refresh.", nullptr},
    {"auto_refresh", get_auto_refresh, nullptr,
     "Whether an expired token triggers an automatic re-login.", nullptr},
    {"credentials_path", get_credentials_path, nullptr, "The credentials file path.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr const char* kDoc =
    "NorvaleConfig(domain=None, save_credentials=None, auto_refresh=None, "
    "credentials_path=None)\n--\n\n"
    "Runtime configuration for the Norvale platform client.\n"
    "\n"
    "All parameters are optional and default to the official production values.\n"
    "\n"
    "# Example\n"
    "```python\n"
    "from vemra_norvale import NorvaleConfig\n"
    "\n"
    "# Official production endpoint, credentials saved to disk (defaults)\n"
    "config = NorvaleConfig()\n"
    "\n"
    "# Custom domain\n"
    "config = NorvaleConfig(domain=\"staging.norvale.example\")\n"
    "\n"
    "# Disable credential persistence and auto-refresh\n"
    "config = NorvaleConfig(save_credentials=False, auto_refresh=False)\n"
    "\n"
    "# Full customisation\n"
    "config = NorvaleConfig(\n"
    "    domain=\"staging.norvale.example\",\n"
    "    save_credentials=False,\n"
    "    auto_refresh=False,\n"
    "    credentials_path=\"/tmp/norvale_creds.json\",\n"
    ")\n"
    "```";

}  // namespace

// This is the only class in this file set with a Py_tp_new slot, so Python code can construct it
// directly. dealloc_instance destroys the NorvaleConfig held by each instance.
py::Ref create_norvale_config_class() {
  return create_object_class("vemra_norvale.NorvaleConfig", kDoc,
                             sizeof(py::Instance<NorvaleConfig>),
                             {
                                 {Py_tp_new, reinterpret_cast<void*>(config_new)},
                                 {Py_tp_repr, reinterpret_cast<void*>(config_repr)},
                                 {Py_tp_getset, getset},
                                 {Py_tp_dealloc,
                                  reinterpret_cast<void*>(py::dealloc_instance<NorvaleConfig>)},
                             });
}

}  // namespace vemra::norvale::python
