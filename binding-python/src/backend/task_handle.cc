/*
 * Defines the TaskHandle Python class over a TaskRecord: read-only getters for the record's ids,
 * device, shots and submission time, a repr, and three methods that fetch results. status queries
 * the client once. wait and wait_raw first read their time limits with the interpreter lock held,
 * then poll without it. Every result path goes through results_without_gil, which runs the client
 * call under the environment snapshot of client_work_without_gil. It then turns a client error
 * into a Python exception, or converts the results through the sibling package.
 */
#include "backend/classes.h"
#include "backend/norvale_error.h"
#include "backend/records.h"
#include "backend/results_to_python.h"
#include "backend/without_gil.h"
#include "binding/arguments.h"
#include "binding/conversions.h"
#include "binding/values.h"
#include "client/wait.h"
#include "client/wait_with_calibration.h"

namespace vemra::norvale::python {
namespace {

// The record lives inside the instance, so the reference stays valid for as long as self does.
const TaskRecord& task_of(PyObject* self) { return py::record_of<TaskRecord>(self); }

PyObject* get_task_ids(PyObject* self, void*) {
  return py::guard([&] {
    std::vector<py::Ref> ids;
    ids.reserve(task_of(self).task_ids.size());
    // One str per task id, kept in the record's order.
    for (const std::string& id : task_of(self).task_ids) ids.push_back(py::make_str(id));
    return py::make_list(std::move(ids));
  });
}
PyObject* get_device_name(PyObject* self, void*) {
  return py::guard([&] { return py::make_str(task_of(self).device_name); });
}
PyObject* get_shots(PyObject* self, void*) {
  return py::guard([&] { return py::make_uint(task_of(self).shots); });
}
PyObject* get_submitted_at(PyObject* self, void*) {
  // The stored time is formatted to text on every read; it is not cached.
  return py::guard([&] { return py::make_str(format_utc_date_time(task_of(self).submitted_at)); });
}

// Runs `work` on the task without the interpreter lock, then raises its
// error or turns its results into the sibling package's objects.
template <class Work>
py::Ref results_without_gil(PyObject* self, Work&& work) {
  Result<std::vector<ExecutionResult>, ClientError> outcome =
      client_work_without_gil(self, [&] { return work(task_of(self)); });
  // take runs after client_work_without_gil returns with the lock held again, which it needs,
  // since raising and converting both build Python objects.
  return results_to_python(take(std::move(outcome)));
}

PyObject* status(PyObject* self, PyObject*) {
  return py::guard([&] {
    return results_without_gil(self, [](const TaskRecord& task) {
      // A single fetch with no polling, using the shot count stored at submission.
      return task.client->fetch_results(task.task_ids, task.shots);
    });
  });
}

// The time limits of a wait, `timeout` and `poll_interval` in seconds: both
// are read as numbers first, and only then turned into durations, so a value
// that is no number is reported before a number for which no duration exists.
struct WaitLimits {
  Duration timeout;
  Duration poll_interval;
};

double seconds_argument(const char* param, PyObject* obj, double fallback) {
  // A null pointer means the argument was absent, because matching clears unfilled slots; an
  // explicit None goes on to extract_float.
  if (obj == nullptr) return fallback;
  return py::convert_argument(param, [&] { return py::extract_float(obj); });
}

Duration duration_argument(const char* param, double seconds) {
  return py::convert_argument(param, [&] {
    // An empty result means no Duration exists for this number; the bounds in the message below
    // are that function's limits as stated there.
    const std::optional<Duration> duration = duration_from_seconds(seconds);
    if (!duration)
      py::raise(PyExc_ValueError,
                "expected a finite, non-negative number of seconds below 2**64, got " +
                    py::utf8_of(py::check(PyObject_Repr(py::make_float(seconds).get())).get()));
    return *duration;
  });
}

WaitLimits wait_limits(PyObject* timeout, PyObject* poll_interval) {
  // Example: wait(timeout=-1, poll_interval="x") raises the poll_interval conversion error, not
  // the timeout range error, because both number reads come before either duration check.
  const double timeout_seconds = seconds_argument("timeout", timeout, 120.0);
  const double poll_seconds = seconds_argument("poll_interval", poll_interval, 5.0);
  return {duration_argument("timeout", timeout_seconds),
          duration_argument("poll_interval", poll_seconds)};
}

constexpr const char* kWaitParams[] = {"timeout", "poll_interval"};
// With 0 required, both parameters are optional and may be given positionally or by keyword.
constexpr py::Signature kWait{"TaskHandle.wait()", kWaitParams, 0};
constexpr py::Signature kWaitRaw{"TaskHandle.wait_raw()", kWaitParams, 0};

// A waiting method: its time limits are read with the lock held, then the
// whole of `wait_for` on the task, pauses and any download included, runs
// without it.
template <class WaitFor>
py::Ref waited_results(PyObject* self, const py::Arguments<2>& arg, WaitFor wait_for) {
  // The limits are read with the lock held; the lambda captures them by reference, and it finishes
  // before waited_results returns.
  const WaitLimits limits = wait_limits(arg[0], arg[1]);
  return results_without_gil(self, [&](const TaskRecord& task) {
    return wait_for(task, limits.timeout, limits.poll_interval);
  });
}

PyObject* wait(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    // wait_with_calibration is handed the task, so it can use the calibration mode the task was
    // submitted with.
    return waited_results(self, py::match_arguments(kWait, args, nargs, kwnames),
                          wait_with_calibration);
  });
}

PyObject* wait_raw(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  return py::guard([&] {
    return waited_results(self, py::match_arguments(kWaitRaw, args, nargs, kwnames),
                          [](const TaskRecord& task, Duration timeout, Duration poll_interval) {
                            // wait_for_results never consults the task's calibration mode, which
                            // is what separates wait_raw from wait.
                            return wait_for_results(task, timeout, poll_interval);
                          });
  });
}

PyObject* task_repr(PyObject* self) {
  return py::guard([&] {
    const TaskRecord& t = task_of(self);
    // The device name is inserted unescaped; for example, device "sim", 100 shots and 3 ids give
    // TaskHandle(device='sim', shots=100, n_circuits=3).
    return py::make_str("TaskHandle(device='" + t.device_name + "', shots=" + std::to_string(t.shots) +
                        ", n_circuits=" + std::to_string(t.task_ids.size()) + ")");
  });
}

// Each setter is null, so every attribute is read-only.
PyGetSetDef getset[] = {
    {"task_ids", get_task_ids, nullptr, "Platform-assigned query IDs for all submitted circuits.",
     nullptr},
    {"device_name", get_device_name, nullptr, "Name of the backend device used for the submission.",
     nullptr},
    {"shots", get_shots, nullptr, "Number of shots requested per circuit.", nullptr},
    {"submitted_at", get_submitted_at, nullptr, "Submission timestamp in ISO 8601 format.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The "$self\n--\n\n" prefix is CPython's text-signature convention, which lets inspect report the
// signature.
constexpr const char* kStatusDoc =
    "status($self)\n--\n\n"
    "Query the platform once and return whichever results are ready.\n"
    "\n"
    "Circuits that have not completed yet are absent from the returned list.\n"
    "For polling until all circuits complete, use `wait()` instead.\n"
    "\n"
    "# Returns\n"
    "List of `vemra.device.ExecutionResult` for completed circuits.";

constexpr const char* kWaitDoc =
    "wait($self, timeout=120.0, poll_interval=5.0)\n--\n\n"
    "Block until **all** submitted circuits have results, then return them.\n"
    "\n"
    "The GIL is released while waiting so other Python threads remain active.\n"
    "\n"
    "Readout error mitigation is applied according to the calibration mode set\n"
    "when the task was submitted (default: `\"auto\"`).\n"
    "\n"
    "# Arguments\n"
    "* `timeout` - Maximum wall-clock time to wait, in seconds (default: `120.0`).\n"
    "* `poll_interval` - Time between consecutive poll requests, in seconds (default: `5.0`).\n"
    "\n"
    "# Raises\n"
    "`NorvaleError` if the timeout is exceeded before all results are available.";

constexpr const char* kWaitRawDoc =
    "wait_raw($self, timeout=120.0, poll_interval=5.0)\n--\n\n"
    "Like `wait()`, but always returns **raw** (uncalibrated) counts regardless\n"
    "of the calibration mode set at submission time.\n"
    "\n"
    "# Arguments\n"
    "* `timeout` - Maximum wall-clock time to wait, in seconds (default: `120.0`).\n"
    "* `poll_interval` - Time between consecutive poll requests, in seconds (default: `5.0`).";

PyMethodDef methods[] = {
    {"status", status, METH_NOARGS, kStatusDoc},
    {"wait", py::as_method(wait), METH_FASTCALL | METH_KEYWORDS, kWaitDoc},
    {"wait_raw", py::as_method(wait_raw), METH_FASTCALL | METH_KEYWORDS, kWaitRawDoc},
    {nullptr, nullptr, 0, nullptr},
};

constexpr const char* kDoc =
    "A batch of circuits submitted to the Norvale quantum cloud platform.\n"
    "\n"
    "Obtained from `NorvaleBackend.run()` or `NorvalePlatform.submit()`.\n"
    "Use `wait()` to block until all results are available, or `status()` for\n"
    "a non-blocking snapshot of available results.\n"
    "\n"
    "Results are returned as `vemra.device.ExecutionResult` objects.";

}  // namespace

// The instance size includes the record, and dealloc_instance tears it down when the object is
// freed.
py::Ref create_task_handle_class() {
  return create_object_class(
      "vemra_norvale.TaskHandle", kDoc, sizeof(py::Instance<TaskRecord>),
      {
          {Py_tp_repr, reinterpret_cast<void*>(task_repr)},
          {Py_tp_methods, methods},
          {Py_tp_getset, getset},
          {Py_tp_dealloc, reinterpret_cast<void*>(py::dealloc_instance<TaskRecord>)},
      });
}

py::Ref wrap_task_handle(TaskRecord record) {
  // The record is moved into a new instance of the class registered under ClassId::TaskHandle.
  return py::wrap_record(class_object(ClassId::TaskHandle), std::move(record));
}

}  // namespace vemra::norvale::python
