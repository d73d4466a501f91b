/*
 * Builds ClientError values of each kind through the private index constructor and renders each
 * kind as the message the user sees, with IoError supplying the system's text for an OS error
 * code. fmt reaches each payload through its kind, since several kinds carry a plain string.
 */
#include "client/client_error.h"

#include <cstring>

namespace vemra::norvale {

IoError IoError::from_errno(int code) {
  char buffer[256];
  // The GNU strerror_r returns the text, which may not live in the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  std::string description = text;
  // Trailing newlines and carriage returns are stripped so the text fits inside the longer message
  // fmt builds.
  while (!description.empty() && (description.back() == '\n' || description.back() == '\r'))
    description.pop_back();
  return {std::move(description), code};
}

std::string IoError::describe() const {
  // Without an OS code, as from IoError::other, only the bare description is shown.
  if (!os_code) return description;
  return description + " (os error " + std::to_string(*os_code) + ")";
}

ClientError ClientError::api(std::int64_t code, std::string message) {
  // at<Kind> picks the variant slot by the kind's number, so each factory stores its payload in
  // that kind's slot even where payload types repeat.
  return ClientError(at<Kind::Api>, ApiFailure{code, std::move(message)});
}
ClientError ClientError::auth(std::string text) {
  return ClientError(at<Kind::Auth>, std::move(text));
}
ClientError ClientError::timeout(Duration limit) {
  return ClientError(at<Kind::Timeout>, limit);
}
ClientError ClientError::device_not_found(std::string name) {
  return ClientError(at<Kind::DeviceNotFound>, std::move(name));
}
ClientError ClientError::invalid_input(std::string text) {
  return ClientError(at<Kind::InvalidInput>, std::move(text));
}
ClientError ClientError::conversion(std::string text) {
  return ClientError(at<Kind::Conversion>, std::move(text));
}

std::string ClientError::fmt() const {
  switch (kind()) {
    case Kind::Http:
      return "HTTP request failed: " + payload<Kind::Http>()->describe();
    case Kind::Api: {
      const ApiFailure& a = *payload<Kind::Api>();
      return "API error (code=" + std::to_string(a.code) + "): " + a.message;
    }
    case Kind::Auth:
      return "Authentication failed: " + *payload<Kind::Auth>();
    case Kind::Io:
      return "IO error: " + payload<Kind::Io>()->describe();
    case Kind::Json:
      return "JSON error: " + payload<Kind::Json>()->describe();
    case Kind::Timeout:
      return "Operation timed out after " + format_duration(*payload<Kind::Timeout>());
    case Kind::DeviceNotFound:
      return "Device not found: '" + *payload<Kind::DeviceNotFound>() + "'";
    case Kind::InvalidInput:
      return "Invalid input: " + *payload<Kind::InvalidInput>();
    case Kind::Conversion:
      return "Circuit-to-TOVA conversion error: " + *payload<Kind::Conversion>();
  }
  // Reached only for a kind outside the enumerators.
  return {};
}

}  // namespace vemra::norvale
