#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "http/http_error.h"
#include "http/headers.h"
#include "util/result.h"

namespace vemra::norvale::http {

// The final reply to a request, after redirects and interim replies.
struct Response {
  long status = 0;
  Headers headers;  // in the order received, names as the server wrote them
  // Nothing when the body was not read; otherwise its bytes, or the failure
  // that stopped the read.
  std::optional<Result<std::string, HttpError>> body;

  std::optional<std::string> header(std::string_view name) const {
    return first_header(headers, name);
  }
};

// The body that was read, or the failure that stopped its read; a body that
// was not read at all cannot be decoded either.
inline Result<std::string, HttpError> take_body(Response& response) {
  if (!response.body) return err(HttpError::decode());
  return std::move(*response.body);
}

}  // namespace vemra::norvale::http
