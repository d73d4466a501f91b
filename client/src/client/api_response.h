#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "client/client_error.h"
#include "json/read.h"
#include "util/result.h"

namespace vemra::norvale {

// The envelope of every platform reply but the login's.
template <class T>
struct ApiResponse {
  std::int64_t code = 0;
  std::optional<std::string> message;
  std::optional<T> data;  // null counts as absent

  // The data of a successful reply, or the platform's failure as an Api error.
  Result<T, ClientError> into_data() && {
    if (code != 0)
      return err(ClientError::api(code, message ? std::move(*message)
                                                : "API error code " + std::to_string(code)));
    if (!data) return err(ClientError::api(0, "response 'data' field is null"));
    return std::move(*data);
  }
};

template <class T>
constexpr auto json_record(json::Of<ApiResponse<T>>) {
  return json::record<ApiResponse<T>>("ApiResponse", json::field<&ApiResponse<T>::code>("code"),
                                      json::field<&ApiResponse<T>::message>("message"),
                                      json::field<&ApiResponse<T>::data>("data"));
}

}  // namespace vemra::norvale
