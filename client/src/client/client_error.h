#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "http/http_error.h"
#include "json/json_error.h"
#include "util/duration.h"

namespace vemra::norvale {

// A failure of the file layer: the system's description of an error code, or
// a fixed text for failures the file layer finds itself.
struct IoError {
  std::string description;
  std::optional<int> os_code;

  static IoError from_errno(int code);
  static IoError other(std::string text) { return {std::move(text), std::nullopt}; }

  std::string describe() const;  // "{description} (os error {code})"
  friend bool operator==(const IoError&, const IoError&) = default;
};

// The one error type of the platform client library.
class ClientError {
 public:
  // The order is part of the interface: a kind's position is its number.
  enum class Kind : std::uint8_t {
    Http,
    Api,
    Auth,
    Io,
    Json,
    Timeout,
    DeviceNotFound,
    InvalidInput,
    Conversion,
  };

  struct ApiFailure {
    std::int64_t code;
    std::string message;
    friend bool operator==(const ApiFailure&, const ApiFailure&) = default;
  };

  // The wrapped payloads convert implicitly, so their results propagate as-is.
  ClientError(HttpError e) : ClientError(at<Kind::Http>, std::move(e)) {}
  ClientError(IoError e) : ClientError(at<Kind::Io>, std::move(e)) {}
  ClientError(JsonError e) : ClientError(at<Kind::Json>, std::move(e)) {}

  static ClientError http(HttpError e) { return ClientError(std::move(e)); }
  static ClientError api(std::int64_t code, std::string message);
  static ClientError auth(std::string text);
  static ClientError io(IoError e) { return ClientError(std::move(e)); }
  static ClientError json(JsonError e) { return ClientError(std::move(e)); }
  static ClientError timeout(Duration limit);
  static ClientError device_not_found(std::string name);
  static ClientError invalid_input(std::string text);
  static ClientError conversion(std::string text);

  Kind kind() const { return static_cast<Kind>(v_.index()); }

  // The message the user sees: the kind's template with the payload put in.
  std::string fmt() const;

  // The payload of kind K, or nullptr when the error is of another kind.
  template <Kind K>
  const auto* payload() const {
    return std::get_if<static_cast<std::size_t>(K)>(&v_);
  }
  const HttpError* http_error() const { return payload<Kind::Http>(); }
  const ApiFailure* api_failure() const { return payload<Kind::Api>(); }
  const IoError* io_error() const { return payload<Kind::Io>(); }
  const JsonError* json_error() const { return payload<Kind::Json>(); }
  const Duration* timeout_limit() const { return payload<Kind::Timeout>(); }

  friend bool operator==(const ClientError&, const ClientError&) = default;

 private:
  // Each kind's payload sits at the kind's number. Several kinds carry a
  // text, so an alternative is only ever picked through its kind, never by a
  // bare number.
  using Payload = std::variant<HttpError, ApiFailure, std::string, IoError, JsonError, Duration,
                               std::string, std::string, std::string>;
  static_assert(std::variant_size_v<Payload> == static_cast<std::size_t>(Kind::Conversion) + 1,
                "one payload per kind");

  template <Kind K>
  static constexpr std::in_place_index_t<static_cast<std::size_t>(K)> at{};
  template <std::size_t I, class P>
  ClientError(std::in_place_index_t<I> i, P&& payload) : v_(i, std::forward<P>(payload)) {}

  Payload v_;
};

}  // namespace vemra::norvale
