#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "http/headers.h"

namespace vemra::norvale::http {

// A JSON value sent in compact form as "application/json", unless the
// request names its own Content-Type.
struct JsonBody {
  nlohmann::json value;
};

// Fields sent form-encoded as "application/x-www-form-urlencoded".
struct FormBody {
  std::vector<std::pair<std::string, std::string>> fields;
};

using RequestBody = std::variant<std::monostate, JsonBody, FormBody>;

struct Request {
  std::string method{};  // exactly "POST" sends a POST; any other text a GET
  std::string url{};
  Headers headers{};  // a field whose value holds a control byte is left out
  RequestBody body{};
  // Fields of `headers` that carry credentials of the caller's own: like
  // Authorization, they are dropped when a redirect leads to another server.
  std::vector<std::string> credential_headers{};
};

}  // namespace vemra::norvale::http
