/*
 * Performs the login exchange. It builds a form POST carrying the API key and sends it once over a
 * transport made for this call. The body is decoded as a LoginResponse, and a nonzero code or a
 * missing data field becomes an authentication error.
 */
#include "client/login.h"

namespace vemra::norvale {

Result<Credentials, ClientError> login_request(std::string_view api_key, const NorvaleConfig& config,
                                               const ClientEnvironment& env) {
  // The transport is separate from the client's long-lived one and limited to kLoginTimeLimit (30
  // s).
  VEMRA_TRY(std::unique_ptr<http::Transport> transport, env.transports(kLoginTimeLimit));

  http::Request request;
  request.method = "POST";
  request.url = config.base_url() + "/ruvo-auth/oauth2/sdk/opnId";
  request.body = http::FormBody{{{"grant_type", "openId"},
                                 {"openId", std::string(api_key)},
                                 {"account_type", "member"}}};
  // The reply is judged by its body alone, whatever the status.
  VEMRA_TRY(http::Response response, transport->send(request));
  VEMRA_TRY(const std::string body, http::take_body(response));
  auto decoded = json::from_text<LoginResponse>(body);
  // Any body that does not decode, an empty one or an HTML page included, is reported as a decode
  // error; the status is never mentioned.
  if (!decoded.ok()) return err(ClientError(HttpError::decode()));
  LoginResponse& reply = decoded.value();

  // The platform's message is used when present, even an empty one; otherwise the code is named,
  // so code 7 gives "login failed with code 7".
  if (reply.code != 0)
    return err(ClientError::auth(reply.message ? std::move(*reply.message)
                                               : "login failed with code " +
                                                     std::to_string(reply.code)));
  if (!reply.data) return err(ClientError::auth("login response missing 'data' field"));
  // The obtained-at stamp comes from the environment's clock, so a fake clock fixes it in tests.
  return Credentials{std::string(api_key), std::move(reply.data->access_token),
                     env.clock->unix_seconds()};
}

}  // namespace vemra::norvale
