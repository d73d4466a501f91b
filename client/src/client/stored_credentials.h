#pragma once

#include <memory>

#include "client/client_error.h"
#include "client/config.h"
#include "client/environment.h"
#include "client/norvale_client.h"
#include "util/result.h"

namespace vemra::norvale {

// A client from the credentials file: the stored token while it is fresh,
// otherwise (when the configuration allows it) a new login with the stored
// API key, saved again when the configuration keeps credentials on disk.
Result<std::shared_ptr<NorvaleClient>, ClientError> load_stored_credentials(
    const NorvaleConfig& config, const ClientEnvironment& env = ClientEnvironment::system());

}  // namespace vemra::norvale
