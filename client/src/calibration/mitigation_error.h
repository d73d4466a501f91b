#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vemra::norvale {

// The most measured qubits one correction takes on. The correction holds one
// probability per outcome, 2^n doubles, so this bounds its memory at
// kMaxMitigationBytes (128 MiB).
inline constexpr std::size_t kMaxMitigatedQubits = 24;
inline constexpr std::uint64_t kMaxMitigationBytes = std::uint64_t{sizeof(double)}
                                                     << kMaxMitigatedQubits;

// Why a result's counts could not be corrected. Either way the counts are
// not to be handed on as if they were corrected.
struct MitigationError {
  enum class Kind : std::uint8_t {
    TooManyQubits,  // more measured qubits than kMaxMitigatedQubits
    OutOfMemory,    // the probability vector, or the corrected counts, could not be allocated
  };
  Kind kind;
  std::size_t measured_qubits;

  std::string message() const;

  friend bool operator==(const MitigationError&, const MitigationError&) = default;
};

}  // namespace vemra::norvale
