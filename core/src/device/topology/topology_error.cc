/*
 * Turns each TopologyError variant into an English message that names qubits by their debug text.
 * The coupling variants share the prefix built by coupling_text.
 */
#include "device/topology/topology_error.h"

#include "util/overloaded.h"

namespace vemra {

namespace {

// Qubits 1 and 2 give "Coupling (PhysicalQubit(Qubit(1)) -> PhysicalQubit(Qubit(2)))".
std::string coupling_text(PhysicalQubit source, PhysicalQubit target) {
  return "Coupling (" + debug_text(source) + " -> " + debug_text(target) + ")";
}

}  // namespace

std::string TopologyError::message() const {
  // std::visit needs a lambda for every alternative of kind, so adding an alternative without a
  // message here fails to compile.
  return std::visit(
      Overloaded{
          [](const QubitNotFound& e) { return "Qubit " + debug_text(e.qubit) + " not found"; },
          [](const CouplingNotFound& e) {
            return coupling_text(e.source, e.target) + " not found";
          },
          [](const QubitAlreadyExists& e) {
            return "Qubit " + debug_text(e.qubit) + " already exists";
          },
          [](const CouplingAlreadyExists& e) {
            return coupling_text(e.source, e.target) + " already exists";
          },
          [](const SelfCoupling& e) {
            // The single qubit is shown twice, once as each end.
            return "Self coupling (" + debug_text(e.qubit) + " -> " + debug_text(e.qubit) +
                   ") is not allowed";
          },
          [](const DuplicateQubitRemoval& e) {
            return "Qubit " + debug_text(e.qubit) + " appears more than once in removal request";
          },
          [](const DuplicateCouplingRemoval& e) {
            return coupling_text(e.source, e.target) +
                   " appears more than once in removal request";
          },
          [](const TooManyCouplings& e) {
            return "Topology cannot hold " + std::to_string(e.count) +
                   " couplings: at most 4294967296 are allowed";
          },
      },
      kind);
}

}  // namespace vemra
