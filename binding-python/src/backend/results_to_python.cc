#include "backend/results_to_python.h"

#include <string>

#include "binding/values.h"

namespace vemra::norvale::python {
namespace {

py::Ref qubit_to_python(PyObject* qubit_class, Qubit qubit) {
  return py::call_with(qubit_class, py::make_uint(qubit.index));
}

// Outcomes that write as the same text keep one entry, the one met later:
// the dict keeps the last value set for a key.
py::Ref counts_to_python(const ExecutionResult& result) {
  py::Ref dict = py::make_dict();
  for (const auto& [bits, count] : result.counts)
    py::dict_set(dict.get(), py::make_str(bits.to_text(result.num_bits)).get(),
                 py::make_uint(count).get());
  return dict;
}

// The core result is released as soon as its counts are in the dict, before
// the sibling package makes its own tables from them.
py::Ref result_to_python(ExecutionResult result) {
  py::Ref result_class = py::get_attr(py::import_module("vemra.device").get(), "ExecutionResult");
  py::Ref qubit_class = py::get_attr(py::import_module("vemra").get(), "Qubit");

  std::vector<py::Ref> qubits;
  qubits.reserve(result.qubits.size());
  for (Qubit q : result.qubits) qubits.push_back(qubit_to_python(qubit_class.get(), q));

  py::Ref annotation = result.annotation ? py::make_str(*result.annotation) : py::Ref::borrow(Py_None);
  py::Ref object = py::call_with(result_class.get(), py::make_str(result.task_id),
                                 py::make_list(std::move(qubits)), py::make_uint(result.shots),
                                 py::make_uint(result.num_bits), std::move(annotation));
  py::check(PyObject_CallMethod(object.get(), "start", nullptr));
  py::Ref counts = counts_to_python(result);
  result = ExecutionResult();
  py::check(PyObject_CallMethod(object.get(), "finish", "O", counts.get()));
  py::check(PyObject_CallMethod(object.get(), "calc_probabilities", nullptr));
  return object;
}

}  // namespace

py::Ref results_to_python(std::vector<ExecutionResult> results) {
  std::vector<py::Ref> objects;
  objects.reserve(results.size());
  for (ExecutionResult& result : results) objects.push_back(result_to_python(std::move(result)));
  return py::make_list(std::move(objects));
}

}  // namespace vemra::norvale::python
