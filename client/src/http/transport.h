#pragma once

#include <functional>
#include <memory>

#include "http/http_error.h"
#include "util/duration.h"
#include "http/request.h"
#include "http/response.h"
#include "util/result.h"

namespace vemra::norvale::http {

// Decides, from the status of the final reply head, whether its body is read.
// A body that is not read costs nothing: the exchange ends with the head.
using ReadBody = std::function<bool(long status)>;
inline bool always_read_body(long) { return true; }

// What the platform client needs of HTTP: one blocking exchange at a time,
// from any thread. The real one is HttpClient; tests script their own.
class Transport {
 public:
  virtual ~Transport() = default;
  virtual Result<Response, HttpError> send(const Request& request,
                                           const ReadBody& read_body = always_read_body) = 0;
};

// Builds a transport whose time limit bounds each reply's head and, again,
// its body.
using TransportFactory =
    std::function<Result<std::unique_ptr<Transport>, HttpError>(Duration time_limit)>;

// Real HTTP clients, each on current_network_environment() as it is when
// the client is built.
TransportFactory http_transports();

}  // namespace vemra::norvale::http
