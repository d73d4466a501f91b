/*
 * Turns a DeviceOutline into objects of the sibling vemra package. A list of qubit indices and a
 * list of (source, target, name) edges are passed to vemra.device.Topology. That topology, the
 * name and a second qubit list then build a vemra.device.Device, whose native_gates attribute is
 * set last. Native gates are mapped through StandardGate by name and
 * Instruction.from_standard_gate, so only standard gates convert. DeviceOutline::of copies plain
 * data out of a Device so that the conversion can run on the copy.
 */
#include "backend/device_to_python.h"

#include "binding/values.h"

namespace vemra::norvale::python {
namespace {

py::Ref qubit_list(const std::vector<std::uint32_t>& qubits) {
  std::vector<py::Ref> items;
  items.reserve(qubits.size());
  for (std::uint32_t q : qubits) items.push_back(py::make_uint(q));
  return py::make_list(std::move(items));
}

// (source qubit, target qubit, coupler name) per coupling.
py::Ref coupler_edges(const std::vector<Coupling>& couplings) {
  std::vector<py::Ref> edges;
  edges.reserve(couplings.size());
  for (const Coupling& coupling : couplings) {
    py::Ref source = py::make_uint(coupling.source.index());
    py::Ref target = py::make_uint(coupling.target.index());
    // Topology receives the endpoints as plain qubit indices, not as qubit objects.
    edges.push_back(py::tuple_of(std::move(source), std::move(target), py::make_str(coupling.name)));
  }
  return py::make_list(std::move(edges));
}

py::Ref native_gate_to_python(PyObject* instruction_class, PyObject* standard_gate_class,
                              const Instruction& gate) {
  const auto standard = gate.standard_gate();
  // A gate with no standard form raises ValueError naming the gate, which aborts the whole device
  // conversion.
  if (!standard)
    py::raise(PyExc_ValueError, "cannot convert non-standard native gate to Python: " + gate.to_string());
  const std::string name(gate_name(*standard));
  // The enum member is looked up by the gate's name; a name that the Python StandardGate lacks
  // fails inside get_attr.
  py::Ref value = py::get_attr(standard_gate_class, name.c_str());
  py::Ref from_standard_gate = py::get_attr(instruction_class, "from_standard_gate");
  return py::call_with(from_standard_gate.get(), std::move(value));
}

py::Ref collect_native_gates(PyObject* instruction_class, PyObject* standard_gate_class,
                             const std::vector<Instruction>& gates) {
  std::vector<py::Ref> items;
  items.reserve(gates.size());
  for (const Instruction& gate : gates)
    items.push_back(native_gate_to_python(instruction_class, standard_gate_class, gate));
  return py::make_list(std::move(items));
}

}  // namespace

DeviceOutline DeviceOutline::of(const Device& device) {
  std::vector<std::uint32_t> qubits;
  qubits.reserve(device.qubits().size());
  // Only each qubit's index is kept, in the order device.qubits() yields them.
  for (PhysicalQubit q : device.qubits()) qubits.push_back(q.index());
  return {device.name(), std::move(qubits), device.topology().couplings(), device.native_gates()};
}

py::Ref device_to_python(const DeviceOutline& outline) {
  py::Ref device_module = py::import_module("vemra.device");
  py::Ref circuit_module = py::import_module("vemra.circuit");
  py::Ref device_class = py::get_attr(device_module.get(), "Device");
  py::Ref topology_class = py::get_attr(device_module.get(), "Topology");
  py::Ref instruction_class = py::get_attr(circuit_module.get(), "Instruction");
  py::Ref standard_gate_class = py::get_attr(circuit_module.get(), "StandardGate");

  py::Ref qubits = qubit_list(outline.qubits);
  py::Ref couplings = coupler_edges(outline.couplings);
  py::Ref topology = py::call_with(topology_class.get(), std::move(qubits), std::move(couplings));
  // qubit_list is built a second time because the first list was moved into the Topology call.
  py::Ref device = py::call_with(device_class.get(), py::make_str(outline.name),
                                 qubit_list(outline.qubits), std::move(topology));
  py::Ref gates =
      collect_native_gates(instruction_class.get(), standard_gate_class.get(), outline.native_gates);
  // native_gates is assigned after construction rather than passed to the Device constructor; any
  // error from setting it propagates.
  py::set_attr(device.get(), "native_gates", gates.get());
  return device;
}

}  // namespace vemra::norvale::python
