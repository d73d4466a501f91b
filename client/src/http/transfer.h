#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "util/duration.h"
#include "http/headers.h"
#include "http/network_environment.h"

namespace vemra::norvale::http {

using Clock = std::chrono::steady_clock;

// The moment `limit` after `start`, or the end of time when that lies beyond
// what the clock can hold.
Clock::time_point deadline_after(Clock::time_point start, Duration limit);

// One request as it goes on the wire.
struct Exchange {
  std::string url;  // absolute, http or https
  bool post = false;
  Headers headers;  // names and values already checked by the caller
  std::optional<std::string> body;
  std::string proxy;  // empty: connect directly
  std::string no_proxy;
  TrustLocations trust;
  // A longer body is refused, and nothing past this many bytes is held.
  std::size_t max_body_bytes = std::numeric_limits<std::size_t>::max();
};

// What to do once the final head of a reply has arrived.
enum class AfterHead { ReadBody, Stop };
using HeadDecision = std::function<AfterHead(long status, const Headers& headers)>;

struct Reply {
  enum class End {
    Unusable,    // the handle refused the request's settings
    NoHead,      // no final head arrived: failure or head deadline
    Stopped,     // the head arrived and the body was declined
    BodyRead,    // the head and the whole body arrived
    BodyFailed,  // the head arrived, the body failed or ran out of time
    BodyTooLarge,  // the head arrived, the body went past max_body_bytes
  };
  End end = End::NoHead;
  long status = 0;
  Headers headers;
  std::string body;
};

// One easy handle with its own connection cache. A transfer serves one
// exchange at a time; successive exchanges reuse its idle connections.
class Transfer {
 public:
  static std::unique_ptr<Transfer> create();
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Sends the exchange. The final head must arrive by `head_deadline`; a body
  // the decision asks for then gets `body_limit` from the end of the head.
  // Interim (1xx) heads are skipped, and trailers are not headers.
  Reply run(const Exchange& exchange, Clock::time_point head_deadline, Duration body_limit,
            const HeadDecision& after_head);

 private:
  struct Handles;
  explicit Transfer(std::unique_ptr<Handles> handles);
  std::unique_ptr<Handles> handles_;
};

}  // namespace vemra::norvale::http
