#pragma once

#include <string>
#include <utility>
#include <variant>

#include "json/json_error.h"

namespace vemra::norvale {

// Why a configuration document gave no device: it did not decode as a
// configuration (the JSON reader's error), or it did but describes no valid
// device (a text saying why). The platform client reports them as its JSON
// and invalid-input errors.
struct DeviceConfigError {
  struct Invalid {
    std::string text;
    friend bool operator==(const Invalid&, const Invalid&) = default;
  };
  std::variant<JsonError, Invalid> kind;

  static DeviceConfigError invalid(std::string text) { return {Invalid{std::move(text)}}; }
  friend bool operator==(const DeviceConfigError&, const DeviceConfigError&) = default;
};

}  // namespace vemra::norvale
