#include "client/client_error.h"

#include <cstring>

namespace vemra::norvale {
namespace {

const char* http_kind_text(HttpError::Kind kind) {
  switch (kind) {
    case HttpError::Kind::Builder: return "builder error";
    case HttpError::Kind::Request: return "error sending request";
    case HttpError::Kind::Redirect: return "error following redirect";
    case HttpError::Kind::Body: return "request or response body error";
    case HttpError::Kind::Decode: return "error decoding response body";
    case HttpError::Kind::Upgrade: return "error upgrading connection";
  }
  return "error";
}

}  // namespace

std::string HttpError::describe() const {
  std::string text = http_kind_text(kind);
  if (url) text += " for url (" + *url + ")";
  return text;
}

IoError IoError::from_errno(int code) {
  char buffer[256];
  // The GNU strerror_r returns the text, which may not live in the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  std::string description = text;
  while (!description.empty() && (description.back() == '\n' || description.back() == '\r'))
    description.pop_back();
  return {std::move(description), code};
}

std::string IoError::describe() const {
  if (!os_code) return description;
  return description + " (os error " + std::to_string(*os_code) + ")";
}

std::string JsonError::describe() const {
  if (!position) return description;
  return description + " at line " + std::to_string(position->line) + " column " +
         std::to_string(position->column);
}

ClientError ClientError::api(std::int64_t code, std::string message) {
  return ClientError(std::in_place_index<1>, ApiFailure{code, std::move(message)});
}
ClientError ClientError::auth(std::string text) {
  return ClientError(std::in_place_index<2>, std::move(text));
}
ClientError ClientError::timeout(Duration limit) {
  return ClientError(std::in_place_index<5>, limit);
}
ClientError ClientError::device_not_found(std::string name) {
  return ClientError(std::in_place_index<6>, std::move(name));
}
ClientError ClientError::invalid_input(std::string text) {
  return ClientError(std::in_place_index<7>, std::move(text));
}
ClientError ClientError::conversion(std::string text) {
  return ClientError(std::in_place_index<8>, std::move(text));
}

std::string ClientError::fmt() const {
  switch (kind()) {
    case Kind::Http:
      return "HTTP request failed: " + std::get<0>(v_).describe();
    case Kind::Api: {
      const ApiFailure& a = std::get<1>(v_);
      return "API error (code=" + std::to_string(a.code) + "): " + a.message;
    }
    case Kind::Auth:
      return "Authentication failed: " + std::get<2>(v_);
    case Kind::Io:
      return "IO error: " + std::get<3>(v_).describe();
    case Kind::Json:
      return "JSON error: " + std::get<4>(v_).describe();
    case Kind::Timeout:
      return "Operation timed out after " + format_duration(std::get<5>(v_));
    case Kind::DeviceNotFound:
      return "Device not found: '" + std::get<6>(v_) + "'";
    case Kind::InvalidInput:
      return "Invalid input: " + std::get<7>(v_);
    case Kind::Conversion:
      return "Circuit-to-TOVA conversion error: " + std::get<8>(v_);
  }
  return {};
}

}  // namespace vemra::norvale
