/*
 * Loads a client from the credentials file. A fresh token is kept as stored; otherwise, when
 * auto_refresh is set, the credentials are replaced with a new login's.
 */
#include "client/stored_credentials.h"

#include "client/login.h"

namespace vemra::norvale {

Result<std::shared_ptr<NorvaleClient>, ClientError> load_stored_credentials(
    const NorvaleConfig& config, const ClientEnvironment& env) {
  VEMRA_TRY(Credentials credentials, read_credentials_file(config.credentials_path));
  if (!token_is_fresh(env.clock->unix_seconds(), credentials.token_obtained_at)) {
    if (!config.auto_refresh)
      return err(ClientError::auth(
          "access token has expired; set auto_refresh=true or call login() again"));
    VEMRA_TRY(credentials, login_request(credentials.api_key, config, env));
    // Only refreshed credentials are written back, and a failed write fails the call.
    if (config.save_credentials)
      VEMRA_TRY_VOID(write_credentials_file(credentials, config.credentials_path));
  }
  return NorvaleClient::create(config, std::move(credentials), env);
}

}  // namespace vemra::norvale
