#pragma once

#include <cstdint>
#include <string>

namespace vemra::norvale {

// Why a circuit could not be written as TOVA text. Each kind carries one
// text, which takes the place of {} in the kind's message.
struct TovaError {
  enum class Kind : std::uint8_t {
    Io,  // appending to the output failed; an in-memory text never does
    UnsupportedGate,
    UnsupportedClassicalData,
    UnsupportedControlFlow,
    SymbolicParameter,
    InvalidDelay,
  };

  Kind kind;
  std::string text;

  static TovaError unsupported_gate(std::string text) {
    return {Kind::UnsupportedGate, std::move(text)};
  }
  static TovaError unsupported_classical_data(std::string text) {
    return {Kind::UnsupportedClassicalData, std::move(text)};
  }
  static TovaError unsupported_control_flow(std::string text) {
    return {Kind::UnsupportedControlFlow, std::move(text)};
  }
  static TovaError symbolic_parameter(std::string text) {
    return {Kind::SymbolicParameter, std::move(text)};
  }
  static TovaError invalid_delay(std::string text) {
    return {Kind::InvalidDelay, std::move(text)};
  }

  // The text form, which submission quotes unchanged.
  std::string message() const;

  friend bool operator==(const TovaError&, const TovaError&) = default;
};

}  // namespace vemra::norvale
