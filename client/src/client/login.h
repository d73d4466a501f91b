#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/client_error.h"
#include "client/config.h"
#include "client/credentials.h"
#include "client/environment.h"
#include "json/read.h"
#include "util/result.h"

namespace vemra::norvale {

struct LoginData {
  std::string access_token;
};

struct LoginResponse {
  std::int64_t code = 0;
  std::optional<std::string> message;
  std::optional<LoginData> data;
};

constexpr auto json_record(json::Of<LoginData>) {
  return json::record<LoginData>("LoginData", json::field<&LoginData::access_token>("access_token"));
}

constexpr auto json_record(json::Of<LoginResponse>) {
  return json::record<LoginResponse>("LoginResponse", json::field<&LoginResponse::code>("code"),
                                     json::field<&LoginResponse::message>("message"),
                                     json::field<&LoginResponse::data>("data"));
}

inline constexpr Duration kLoginTimeLimit = Duration::from_secs(30);

// Exchanges an API key for an access token: one request over an HTTP client
// of its own, sent once. Neither reads nor writes the credentials file.
Result<Credentials, ClientError> login_request(std::string_view api_key, const NorvaleConfig& config,
                                               const ClientEnvironment& env);

}  // namespace vemra::norvale
