#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "http/http_error.h"
#include "http/headers.h"
#include "util/result.h"

namespace vemra::norvale::http {

// The final reply to a request, after redirects and interim replies.
struct Response {
  long status = 0;
  Headers headers;  // in the order received, names as the server wrote them
  // Nothing when the body was not read; otherwise its bytes, or the
  // "error decoding response body" that stopped the read.
  std::optional<Result<std::string, HttpError>> body;

  std::optional<std::string> header(std::string_view name) const {
    return first_header(headers, name);
  }
};

}  // namespace vemra::norvale::http
