/*
 * Builds a client either from a fresh login or from the stored credentials file. An expired token
 * is refreshed by logging in again with the stored API key when auto_refresh allows it.
 */
#include "client/session.h"

#include "client/login.h"

namespace vemra::norvale {

Result<std::shared_ptr<NorvaleClient>, ClientError> login_and_connect(std::string_view api_key,
                                                                     const NorvaleConfig& config,
                                                                     const ClientEnvironment& env) {
  VEMRA_TRY(Credentials credentials, login_request(api_key, config, env));
  // Saving happens before the client is made, so a failed write returns the error and no client.
  if (config.save_credentials)
    VEMRA_TRY_VOID(write_credentials_file(credentials, config.credentials_path));
  return NorvaleClient::create(config, std::move(credentials), env);
}

Result<std::shared_ptr<NorvaleClient>, ClientError> load_stored_credentials(
    const NorvaleConfig& config, const ClientEnvironment& env) {
  VEMRA_TRY(Credentials credentials, read_credentials_file(config.credentials_path));
  if (token_is_fresh(env.clock->unix_seconds(), credentials.token_obtained_at))
    return NorvaleClient::create(config, std::move(credentials), env);
  if (!config.auto_refresh)
    return err(ClientError::auth(
        "access token has expired; set auto_refresh=true or call login() again"));
  // The refreshed credentials go through the same save step as a direct login.
  return login_and_connect(credentials.api_key, config, env);
}

}  // namespace vemra::norvale
