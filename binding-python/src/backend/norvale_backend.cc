/*
 * Defines the Python NorvaleBackend type, a read-only view over a BackendRecord stored in each
 * instance. The getters and repr read the record's fields. num_qubits and device_config fetch the
 * device configuration through with_cached_config and convert the result after that call returns.
 * run, run_raw and run_with_mode match arguments against their Signature, convert circuits and
 * shots, choose a calibration mode and hand everything to submit_task together with the record's
 * client and name. The type has no Py_tp_new, so instances come only from wrap_backend, which
 * NorvalePlatform's list_backends and get_backend use.
 */
#include "backend/classes.h"
#include "backend/device_to_python.h"
#include "backend/norvale_error.h"
#include "backend/records.h"
#include "backend/submit_arguments.h"
#include "backend/value_classes.h"
#include "binding/arguments.h"
#include "binding/values.h"
#include "client/backend_config.h"

namespace vemra::norvale::python {
namespace {

// Returns a reference into the record held by self, so it must not outlive self.
const BackendRecord& backend_of(PyObject* self) { return py::record_of<BackendRecord>(self); }

PyObject* get_name(PyObject* self, void*) {
  return py::guard([&] { return py::make_str(backend_of(self).name); });
}
PyObject* get_display_name(PyObject* self, void*) {
  return py::guard([&] { return py::make_str(backend_of(self).display_name); });
}
PyObject* get_device_type(PyObject* self, void*) {
  // device_type, status and toll are each wrapped as a new value-class object on every read.
  return py::guard([&] { return wrap_device_type(backend_of(self).device_type); });
}
PyObject* get_status(PyObject* self, void*) {
  return py::guard([&] { return wrap_device_status(backend_of(self).status); });
}
PyObject* get_toll(PyObject* self, void*) {
  return py::guard([&] { return wrap_device_toll(backend_of(self).toll); });
}

PyObject* is_available(PyObject* self, PyObject*) {
  // Only the Running tag counts as available; every other status tag yields False.
  return py::guard(
      [&] { return py::make_bool(backend_of(self).status.tag == DeviceStatus::Tag::Running); });
}

// Both keep the interpreter lock throughout, download included, so no other
// Python thread can be waiting on the cache lock meanwhile; the Python objects
// are built only after the lock is released.
PyObject* num_qubits(PyObject* self, PyObject*) {
  return py::guard([&] {
    // take raises NorvaleError when the configuration cannot be obtained. Only the qubit count
    // leaves the lambda, and per the docstring that count includes disabled qubits.
    const std::size_t count = take(with_cached_config(
        backend_of(self), [](const DeviceConfig& config) { return config.device.qubits().size(); }));
    return py::make_uint(count);
  });
}

PyObject* device_config(PyObject* self, PyObject*) {
  return py::guard([&] {
    // The lambda copies everything into a DeviceOutline. Only the C++ configuration is cached, so
    // every call builds new Python objects and two calls return distinct Device objects.
    const DeviceOutline outline = take(with_cached_config(
        backend_of(self), [](const DeviceConfig& config) { return DeviceOutline::of(config.device); }));
    return device_to_python(outline);
  });
}

constexpr const char* kCircuitsAndShots[] = {"circuits", "shots"};
constexpr const char* kModeKeyword[] = {"calibration_mode"};
constexpr const char* kWithMode[] = {"circuits", "shots", "mode"};
// run has two required positional parameters plus calibration_mode as a keyword, so arg has three
// slots. arg[2] is empty when the keyword is omitted.
constexpr py::Signature kRun{"NorvaleBackend.run()", kCircuitsAndShots, 2, kModeKeyword};
constexpr py::Signature kRunRaw{"NorvaleBackend.run_raw()", kCircuitsAndShots, 2};
// mode is listed among the ordinary parameters with only two required, so unlike run's
// calibration_mode it is optional and may be passed by position.
constexpr py::Signature kRunWithMode{"NorvaleBackend.run_with_mode()", kWithMode, 2};

// Submits under the backend's name through the client that the record holds; the record's status
// and device type are not consulted here.
py::Ref submit_here(PyObject* self, SubmitArguments args, CalibrationMode mode) {
  const BackendRecord& backend = backend_of(self);
  return submit_task(*backend.client, std::move(args), backend.name, mode);
}

PyObject* run(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kRun, args, nargs, kwnames);
    SubmitArguments submission = convert_submit_arguments(arg[0], arg[1]);
    // The converter receives the raw slot, so an omitted calibration_mode reaches it as absent.
    // Per the docstring this means "auto"; an explicit None is not mapped to absent here.
    const CalibrationMode mode = convert_calibration_mode("calibration_mode", arg[2]);
    return submit_here(self, std::move(submission), mode);
  });
}

PyObject* run_raw(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kRunRaw, args, nargs, kwnames);
    SubmitArguments submission = convert_submit_arguments(arg[0], arg[1]);
    // The warning comes after the arguments have converted, so a malformed call reports its
    // conversion error without a deprecation warning.
    py::warn_deprecated("run_raw() is deprecated; use run(..., calibration_mode='disabled')");
    return submit_here(self, std::move(submission), CalibrationMode::Disabled);
  });
}

PyObject* run_with_mode(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    const auto arg = py::match_arguments(kRunWithMode, args, nargs, kwnames);
    SubmitArguments submission = convert_submit_arguments(arg[0], arg[1]);
    // None is treated as if mode were omitted, which matches the docstring's mode=None default.
    const CalibrationMode mode = convert_calibration_mode("mode", py::none_as_absent(arg[2]));
    py::warn_deprecated("run_with_mode() is deprecated; use run(..., calibration_mode=mode)");
    return submit_here(self, std::move(submission), mode);
  });
}

PyObject* backend_repr(PyObject* self) {
  return py::guard([&] {
    const BackendRecord& b = backend_of(self);
    // Produces the form NorvaleBackend(name='<name>', device_type='<value>', status='<value>'),
    // using each enum's value string; display_name and toll are left out.
    return py::make_str("NorvaleBackend(name='" + b.name + "', device_type='" +
                        std::string(value_string(b.device_type)) + "', status='" +
                        std::string(b.status.value_string()) + "')");
  });
}

// Every attribute is read-only: each entry has a getter and a null setter.
PyGetSetDef getset[] = {
    {"name", get_name, nullptr, "Machine code used as the backend identifier in submissions.", nullptr},
    {"display_name", get_display_name, nullptr, "User-friendly display name.", nullptr},
    {"device_type", get_device_type, nullptr,
     "Backend technology classified locally from the machine code.", nullptr},
    {"status", get_status, nullptr, "Current operational status.", nullptr},
    {"toll", get_toll, nullptr, "Pricing model.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

constexpr const char* kRunDoc =
    "run($self, circuits, shots, *, calibration_mode='auto')\n--\n\n"
    "Submit circuits and return a task handle.\n"
    "\n"
    "Only superconducting devices and simulators can submit tasks. Readout error\n"
    "mitigation is applied automatically on superconducting devices when data is\n"
    "available and at most 14 qubits are measured (`\"auto\"` is the default).\n"
    "\n"
    "# Arguments\n"
    "* `circuits` - List of TOVA circuit strings.\n"
    "* `shots` - Number of measurement shots per circuit.\n"
    "* `calibration_mode` - Keyword-only calibration policy: `\"auto\"` (default),\n"
    "  `\"enabled\"`, or `\"disabled\"`. Accepts a string or `CalibrationMode` object.\n"
    "  `\"enabled\"` rejects non-superconducting devices before submission;\n"
    "  missing calibration data raises an error when retrieving results.\n"
    "\n"
    "# Returns\n"
    "A `TaskHandle` that can be used to poll for results.";

constexpr const char* kRunRawDoc =
    "run_raw($self, circuits, shots)\n--\n\n"
    "Deprecated alias for `run(..., calibration_mode=\"disabled\")`.";

constexpr const char* kRunWithModeDoc =
    "run_with_mode($self, circuits, shots, mode=None)\n--\n\n"
    "Deprecated alias for `run(..., calibration_mode=mode)`.\n"
    "`\"enabled\"` requires a superconducting backend; other types fail before submission.\n"
    "\n"
    "# Arguments\n"
    "* `circuits` - List of TOVA circuit strings.\n"
    "* `shots` - Number of measurement shots per circuit.\n"
    "* `mode` - Calibration mode: `\"auto\"` (default), `\"enabled\"`, or `\"disabled\"`.\n"
    "  Accepts either a plain string or a `CalibrationMode` object.";

constexpr const char* kNumQubitsDoc =
    "num_qubits($self)\n--\n\n"
    "Return the total number of physical qubits in the backend configuration.\n"
    "\n"
    "Downloads the backend configuration on first use and reuses the cached\n"
    "configuration afterwards. Disabled qubits are included in this count.\n"
    "Only superconducting backends support this operation.";

constexpr const char* kDeviceConfigDoc =
    "device_config($self)\n--\n\n"
    "Download the device calibration configuration (superconducting backends only).\n"
    "\n"
    "Returns a `vemra.device.Device` object populated with topology,\n"
    "qubit properties, gate errors, and readout fidelities.\n"
    "\n"
    "The result is cached after the first call.";

// The three submission methods use the fastcall-with-keywords convention; is_available, num_qubits
// and device_config take no arguments.
PyMethodDef methods[] = {
    {"is_available", is_available, METH_NOARGS,
     "is_available($self)\n--\n\nReturns `True` when the backend is in `\"running\"` status."},
    {"num_qubits", num_qubits, METH_NOARGS, kNumQubitsDoc},
    {"run", py::as_method(run),
     METH_FASTCALL | METH_KEYWORDS, kRunDoc},
    {"run_raw", py::as_method(run_raw),
     METH_FASTCALL | METH_KEYWORDS, kRunRawDoc},
    {"run_with_mode", py::as_method(run_with_mode),
     METH_FASTCALL | METH_KEYWORDS, kRunWithModeDoc},
    {"device_config", device_config, METH_NOARGS, kDeviceConfigDoc},
    {nullptr, nullptr, 0, nullptr},
};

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

// Instance storage is sized for py::Instance<BackendRecord>, and dealloc_instance destroys that
// record when the object is freed.
py::Ref create_norvale_backend_class() {
  return create_object_class(
      "vemra_norvale.NorvaleBackend", kDoc, sizeof(py::Instance<BackendRecord>),
      {
          {Py_tp_repr, reinterpret_cast<void*>(backend_repr)},
          {Py_tp_methods, methods},
          {Py_tp_getset, getset},
          {Py_tp_dealloc, reinterpret_cast<void*>(py::dealloc_instance<BackendRecord>)},
      });
}

// Moves the record into a new instance of the cached NorvaleBackend class.
py::Ref wrap_backend(BackendRecord record) {
  return py::wrap_record(class_object(ClassId::NorvaleBackend), std::move(record));
}

}  // namespace vemra::norvale::python
