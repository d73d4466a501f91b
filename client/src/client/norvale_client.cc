/*
 * Implements the client's token handling and request policy. access_token serves the stored token
 * while it is fresh and otherwise calls refresh_token, which logs in again, may save the result,
 * and swaps it in under the Poisonable lock. exchange_with_retry takes a token once, then sends
 * through send_request up to three times, pausing between failures and refreshing once on 401;
 * send_with_retry decodes the text it returns. Credentials are the only mutable shared state:
 * configuration, environment and transport are fixed at construction.
 */
#include "client/norvale_client.h"

#include <algorithm>

#include "client/login.h"
#include "client/retry_after.h"
#include "client/status_text.h"

namespace vemra::norvale {
namespace {

ClientError poisoned() { return ClientError::auth("credential mutex poisoned"); }

// Any status from 500 to 599, both ends included.
bool is_server_error(long status) { return status >= 500 && status <= 599; }

// The body of a reply whose status is not acted on, as text to decode.
Result<std::string, ClientError> body_text(http::Response& response) {
  VEMRA_TRY(std::string body, http::take_body(response));
  return body;
}

}  // namespace

NorvaleClient::NorvaleClient(NorvaleConfig config, Credentials credentials, ClientEnvironment env,
                             std::unique_ptr<http::Transport> http)
    : config_(std::move(config)),
      env_(std::move(env)),
      http_(std::move(http)),
      credentials_(std::move(credentials)) {}

// The transport is built once with kRequestTimeLimit (60 s) and reused for every request; if it
// cannot be built, create fails. The constructor is private so that every client is owned by a
// shared_ptr.
Result<std::shared_ptr<NorvaleClient>, ClientError> NorvaleClient::create(NorvaleConfig config,
                                                                         Credentials credentials,
                                                                         ClientEnvironment env) {
  VEMRA_TRY(std::unique_ptr<http::Transport> http, env.transports(kRequestTimeLimit));
  return std::shared_ptr<NorvaleClient>(
      new NorvaleClient(std::move(config), std::move(credentials), std::move(env), std::move(http)));
}

Result<std::string, ClientError> NorvaleClient::access_token() {
  std::optional<std::string> fresh;
  const std::int64_t now = env_.clock->unix_seconds();
  // with_lock reports false when the credentials are poisoned. The token is copied out under the
  // lock, so no network work happens while the lock is held.
  const bool usable = credentials_.with_lock([&](Credentials& c) {
    if (token_is_fresh(now, c.token_obtained_at)) fresh = c.access_token;
  });
  if (!usable) return err(poisoned());
  if (fresh) return std::move(*fresh);
  // The refresh runs without the lock, so two threads that find a stale token may each log in.
  return refresh_token();
}

Result<std::string, ClientError> NorvaleClient::refresh_token() {
  std::string api_key;
  // The key is copied out so that the login runs outside the lock.
  if (!credentials_.with_lock([&](Credentials& c) { api_key = c.api_key; })) return err(poisoned());

  VEMRA_TRY(Credentials renewed, login_request(api_key, config_, env_));
  // A caller who keeps no credentials on disk does not get them written here
  // either.
  if (config_.save_credentials)
    VEMRA_TRY_VOID(write_credentials_file(renewed, config_.credentials_path));

  // Copied before renewed is moved into the lock.
  std::string token = renewed.access_token;
  if (!credentials_.with_lock([&](Credentials& c) { c = std::move(renewed); }))
    return err(poisoned());
  return token;
}

Result<http::Response, HttpError> NorvaleClient::send_request(std::string_view method,
                                                              const std::string& url,
                                                              const std::string& token,
                                                              const std::optional<json::Value>& body,
                                                              const http::ReadBody& read_body) {
  http::Request request;
  request.method = std::string(method);
  request.url = url;
  request.headers = {{"basictoken", token}, {"Authorization", "Bearer " + token}};
  // The token is for the platform alone, wherever a redirect points.
  request.credential_headers = {"basictoken"};
  if (body) request.body = http::JsonBody{*body};
  return http_->send(request, read_body);
}

Result<std::string, ClientError> NorvaleClient::exchange_with_retry(
    std::string_view method, const std::string& url, const std::optional<json::Value>& body) {
  // One token serves every attempt; only the 401 path fetches another.
  VEMRA_TRY(const std::string token, access_token());

  // Bodies of replies that lead to another attempt are never read.
  const http::ReadBody read_unless_retried = [](long status) {
    return status != 401 && status != 429 && !is_server_error(status);
  };
  constexpr int kAttempts = 3;
  std::optional<ClientError> kept;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    // The pause grows with the attempt: 1 s after the first failure, 2 s after the second, and
    // none after the third.
    const Duration backoff = Duration::from_secs(static_cast<std::uint64_t>(attempt));
    auto sent = send_request(method, url, token, body, read_unless_retried);
    if (!sent.ok()) {
      kept = ClientError(std::move(sent).error());
      if (attempt < kAttempts) env_.clock->sleep(backoff);
      continue;
    }
    http::Response& response = sent.value();
    // A 429 uses up an attempt and waits for Retry-After, capped at kMaxRetryAfterSeconds; a pause
    // of 0 skips the sleep.
    if (response.status == 429) {
      kept = ClientError::api(429, "rate limited");
      const std::uint64_t pause =
          std::min(retry_after_seconds(response.header("Retry-After")), kMaxRetryAfterSeconds);
      if (pause > 0) env_.clock->sleep(Duration::from_secs(pause));
      continue;
    }
    // After a single refresh and a single resend that always reads its body, the loop ends
    // whatever the resend's status; a second 401 is handed back as body text.
    if (response.status == 401) {
      VEMRA_TRY(const std::string renewed, refresh_token());
      auto resent = send_request(method, url, renewed, body, http::always_read_body);
      if (!resent.ok()) return err(ClientError(std::move(resent).error()));
      return body_text(resent.value());
    }
    // The kept error names the status and its text, and the pause is the same as after a transport
    // failure.
    if (is_server_error(response.status)) {
      kept = ClientError::api(response.status, "server error " + status_text(response.status));
      if (attempt < kAttempts) env_.clock->sleep(backoff);
      continue;
    }
    // Any other status, 4xx included, hands its body on for decoding.
    return body_text(response);
  }
  // Reached only when all three attempts have failed, each of which set kept.
  return err(std::move(*kept));
}

}  // namespace vemra::norvale
