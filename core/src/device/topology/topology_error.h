#pragma once

#include <cstddef>
#include <string>
#include <variant>

#include "circuit/qubit.h"

namespace vemra {

// Why a topology could not be built. Messages show qubits in their debug
// form ("Qubit PhysicalQubit(Qubit(5)) not found").
struct TopologyError {
  struct QubitNotFound {
    PhysicalQubit qubit;
  };
  struct CouplingNotFound {
    PhysicalQubit source;
    PhysicalQubit target;
  };
  struct QubitAlreadyExists {
    PhysicalQubit qubit;
  };
  struct CouplingAlreadyExists {
    PhysicalQubit source;
    PhysicalQubit target;
  };
  struct SelfCoupling {
    PhysicalQubit qubit;
  };
  struct DuplicateQubitRemoval {
    PhysicalQubit qubit;
  };
  struct DuplicateCouplingRemoval {
    PhysicalQubit source;
    PhysicalQubit target;
  };
  // More couplings than 32-bit edge indices can number.
  struct TooManyCouplings {
    std::size_t count;
  };
  std::variant<QubitNotFound, CouplingNotFound, QubitAlreadyExists, CouplingAlreadyExists,
               SelfCoupling, DuplicateQubitRemoval, DuplicateCouplingRemoval, TooManyCouplings>
      kind;

  std::string message() const;
};

inline std::string display_text(const TopologyError& error) { return error.message(); }

}  // namespace vemra
