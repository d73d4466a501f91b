#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "circuit/qubit.h"
#include "device/topology/topology_error.h"

namespace vemra {

// Why a device operation refused its input. Messages show qubits in their
// plain form ("P5") and instructions by their short names.
struct DeviceError {
  struct OnlineQubitNotInTopology {
    PhysicalQubit qubit;
  };
  struct QubitNotRegistered {
    PhysicalQubit qubit;
  };
  struct QubitNotInTopology {
    PhysicalQubit qubit;
  };
  struct EdgeNotInTopology {
    PhysicalQubit source;
    PhysicalQubit target;
  };
  struct InvalidTopology {
    TopologyError error;
  };
  struct NonStandardNative {
    std::string instruction;
  };
  struct NativeQubitCount {
    std::string instruction;
    std::uint32_t lowest;
    std::uint32_t highest;
    std::uint32_t actual;
  };
  // The number's text is fixed when the error is made.
  struct InvalidErrorRate {
    std::string instruction;
    std::string value;
  };
  struct InvalidDuration {
    std::string instruction;
    std::string value;
  };
  std::variant<OnlineQubitNotInTopology, QubitNotRegistered, QubitNotInTopology,
               EdgeNotInTopology, InvalidTopology, NonStandardNative, NativeQubitCount,
               InvalidErrorRate, InvalidDuration>
      kind;

  std::string message() const;
};

inline std::string display_text(const DeviceError& error) { return error.message(); }

}  // namespace vemra
