#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "client/duration.h"

namespace vemra::norvale {

// A failure reported by the HTTP layer. Only the kind and, for failures tied
// to one exchange, the request's URL are ever shown.
struct HttpError {
  enum class Kind : std::uint8_t {
    Builder,   // "builder error": the request could not be built
    Request,   // "error sending request": no final reply head arrived
    Redirect,  // "error following redirect"
    Body,      // "request or response body error"
    Decode,    // "error decoding response body": unreadable or unexpected body
    Upgrade,   // "error upgrading connection"
  };
  Kind kind;
  std::optional<std::string> url;

  static HttpError builder() { return {Kind::Builder, std::nullopt}; }
  static HttpError request(std::string url) { return {Kind::Request, std::move(url)}; }
  static HttpError redirect(std::string url) { return {Kind::Redirect, std::move(url)}; }
  static HttpError decode() { return {Kind::Decode, std::nullopt}; }

  std::string describe() const;
  friend bool operator==(const HttpError&, const HttpError&) = default;
};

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

// A failure of the JSON reader, with its place in the text when it has one.
struct JsonError {
  struct Position {
    std::size_t line;
    std::size_t column;
    friend bool operator==(const Position&, const Position&) = default;
  };
  std::string description;
  std::optional<Position> position;

  std::string describe() const;  // "{description} at line {} column {}"
  friend bool operator==(const JsonError&, const JsonError&) = default;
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
  ClientError(HttpError e) : v_(std::in_place_index<0>, std::move(e)) {}
  ClientError(IoError e) : v_(std::in_place_index<3>, std::move(e)) {}
  ClientError(JsonError e) : v_(std::in_place_index<4>, std::move(e)) {}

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

  // Payload access, for callers and tests that act on the kind.
  const HttpError* http_error() const { return std::get_if<0>(&v_); }
  const ApiFailure* api_failure() const { return std::get_if<1>(&v_); }
  const IoError* io_error() const { return std::get_if<3>(&v_); }
  const JsonError* json_error() const { return std::get_if<4>(&v_); }
  const Duration* timeout_limit() const { return std::get_if<5>(&v_); }

  friend bool operator==(const ClientError&, const ClientError&) = default;

 private:
  using Payload = std::variant<HttpError, ApiFailure, std::string, IoError, JsonError, Duration,
                               std::string, std::string, std::string>;
  template <std::size_t I, class P>
  ClientError(std::in_place_index_t<I> i, P&& payload) : v_(i, std::forward<P>(payload)) {}

  Payload v_;
};

}  // namespace vemra::norvale
