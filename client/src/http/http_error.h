#pragma once

#include <cstdint>
#include <optional>
#include <string>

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
  static HttpError body() { return {Kind::Body, std::nullopt}; }
  static HttpError decode() { return {Kind::Decode, std::nullopt}; }

  std::string describe() const;  // the kind's text, then " for url ({url})"
  friend bool operator==(const HttpError&, const HttpError&) = default;
};

}  // namespace vemra::norvale
