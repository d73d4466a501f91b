#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "http/http_error.h"
#include "util/duration.h"
#include "http/network_environment.h"
#include "http/request.h"
#include "http/response.h"
#include "http/transport.h"
#include "util/result.h"

namespace vemra::norvale::http {

class Transfer;

// The longest reply body a client takes in, 1 GiB: ten times the largest
// result reply of a million-shot job. A longer body is a body error, and
// reading stops at the limit.
inline constexpr std::size_t kMaxReplyBodyBytes = std::size_t{1} << 30;

// An HTTP/1.1 client over libcurl. Requests block the calling thread; several
// threads may send through one client at once, which must outlive them. Sequential requests reuse the
// client's idle connections; separate clients never share one.
//
// Every request and every reply carries only what the caller gives plus
// Host, Accept "*/*" and the body's Content-Type and Content-Length.
// Redirects are followed up to 10 in a row, to http and https URLs only,
// never from https to http, and never with a body to another server.
class HttpClient final : public Transport {
 public:
  // `time_limit` bounds the wait for each reply's head (redirects included)
  // and, again, the read of its body from the moment the head is complete.
  // Proxies and trusted authorities come from current_network_environment(),
  // taken once, here.
  static Result<std::unique_ptr<HttpClient>, HttpError> create(Duration time_limit);
  static Result<std::unique_ptr<HttpClient>, HttpError> create(
      Duration time_limit, NetworkEnvironment network,
      std::size_t max_body_bytes = kMaxReplyBodyBytes);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends the request and waits for the final reply head; then reads the body
  // when `read_body` asks for it. Fails with "builder error" for a request
  // that cannot be built (a URL that does not parse or is not http or https,
  // a body that cannot be encoded, an invalid header name), with "error
  // sending request for url (...)" when no final head arrives in time, and
  // with "error following redirect for url (...)" for a redirect it refuses.
  // A failure while reading the body is kept in Response::body: "request or
  // response body error" past the size limit, "error decoding response body"
  // for any other.
  Result<Response, HttpError> send(const Request& request,
                                   const ReadBody& read_body = always_read_body) override;

  Duration time_limit() const { return time_limit_; }

 private:
  class Lease;
  HttpClient(Duration time_limit, NetworkEnvironment network, std::size_t max_body_bytes);

  Duration time_limit_;
  NetworkEnvironment network_;
  std::size_t max_body_bytes_;
  std::mutex idle_mutex_;
  // Transfers not in use, most recently returned last: taking from the back
  // reuses the connection a previous request left open.
  std::vector<std::unique_ptr<Transfer>> idle_;
};

}  // namespace vemra::norvale::http
