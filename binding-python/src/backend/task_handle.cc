#include "backend/classes.h"
#include "backend/records.h"
#include "binding/values.h"

namespace vemra::norvale::python {
namespace {

const TaskRecord& task_of(PyObject* self) { return py::record_of<TaskRecord>(self); }

PyObject* get_task_ids(PyObject* self, void*) {
  return py::guard([&] {
    std::vector<py::Ref> ids;
    ids.reserve(task_of(self).task_ids.size());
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
  return py::guard([&] { return py::make_str(format_utc_date_time(task_of(self).submitted_at)); });
}

PyObject* task_repr(PyObject* self) {
  return py::guard([&] {
    const TaskRecord& t = task_of(self);
    return py::make_str("TaskHandle(device='" + t.device_name + "', shots=" + std::to_string(t.shots) +
                        ", n_circuits=" + std::to_string(t.task_ids.size()) + ")");
  });
}

PyGetSetDef getset[] = {
    {"task_ids", get_task_ids, nullptr, "Platform-assigned query IDs for all submitted circuits.",
     nullptr},
    {"device_name", get_device_name, nullptr, "Name of the backend device used for the submission.",
     nullptr},
    {"shots", get_shots, nullptr, "Number of shots requested per circuit.", nullptr},
    {"submitted_at", get_submitted_at, nullptr, "Submission timestamp in ISO 8601 format.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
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

py::Ref create_task_handle_class() {
  return create_object_class(
      "vemra_norvale.TaskHandle", kDoc, sizeof(py::Instance<TaskRecord>),
      {
          {Py_tp_repr, reinterpret_cast<void*>(task_repr)},
          {Py_tp_getset, getset},
          {Py_tp_dealloc, reinterpret_cast<void*>(py::dealloc_instance<TaskRecord>)},
      });
}

py::Ref wrap_task_handle(TaskRecord record) {
  return py::wrap_record(class_object(ClassId::TaskHandle), std::move(record));
}

}  // namespace vemra::norvale::python
