/*
 * Turns an HTTP failure into its message: the fixed text for its kind, followed by the request's
 * URL in parentheses when the error carries one.
 */
#include "http/http_error.h"

namespace vemra::norvale {
namespace {

const char* kind_text(HttpError::Kind kind) {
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
  std::string text = kind_text(kind);
  if (url) text += " for url (" + *url + ")";
  return text;
}

}  // namespace vemra::norvale
