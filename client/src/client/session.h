#pragma once

#include <memory>
#include <string_view>

#include "client/client_error.h"
#include "client/config.h"
#include "client/environment.h"
#include "client/norvale_client.h"
#include "util/result.h"

namespace vemra::norvale {

// A client from a fresh login with the API key; the credentials are saved
// first when the configuration keeps them on disk, and a failed write fails
// the whole call.
Result<std::shared_ptr<NorvaleClient>, ClientError> login_and_connect(
    std::string_view api_key, const NorvaleConfig& config,
    const ClientEnvironment& env = ClientEnvironment::system());

// A client from the credentials file: the stored token while it is fresh,
// otherwise (when the configuration allows it) a new login with the stored
// API key, as login_and_connect makes it.
Result<std::shared_ptr<NorvaleClient>, ClientError> load_stored_credentials(
    const NorvaleConfig& config, const ClientEnvironment& env = ClientEnvironment::system());

}  // namespace vemra::norvale
