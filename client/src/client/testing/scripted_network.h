/*
 * Stands in for the client's HTTP layer. Tests queue outcomes (an HttpError or a Reply) with
 * script, reply or fail, and environment() gives the client a factory whose transports all send
 * through next(). next() logs the request, pops the front outcome and turns it into a response.
 * One mutex guards the queue and the log, so requests from any thread are answered and logged in
 * send order. Transports hold a plain reference back to the network, so the network must outlive
 * them and the environment.
 */
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/environment.h"
#include "client/testing/fake_clock.h"
#include "http/transport.h"

namespace vemra::norvale::testing {

// Replies for every transport the client builds, handed out in the order the
// requests are sent, and a log of what was sent.
class ScriptedNetwork {
 public:
  struct Reply {
    long status = 200;
    http::Headers headers;
    std::string body;
    bool body_fails = false;  // the read of the body breaks off
  };
  using Outcome = std::variant<HttpError, Reply>;

  struct Sent {
    http::Request request;
    Duration time_limit;
    bool body_read = false;  // whether the transport was asked to read the body
  };

  void script(Outcome outcome) {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.push_back(std::move(outcome));
  }
  void reply(long status, std::string body, http::Headers headers = {}) {
    script(Reply{status, std::move(headers), std::move(body)});
  }
  void fail(HttpError error) { script(std::move(error)); }

  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    script_.clear();
    sent_.clear();
  }

  std::vector<Sent> sent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }
  std::size_t unused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return script_.size();
  }

  // An environment whose transports draw on this script.
  ClientEnvironment environment(std::shared_ptr<FakeClock> clock) {
    // Each transport keeps the time limit the client built it with, and next() records that limit
    // in Sent.
    return {clock, [this](Duration limit) -> Result<std::unique_ptr<http::Transport>, HttpError> {
              return std::unique_ptr<http::Transport>(new Transport(*this, limit));
            }};
  }

 private:
  class Transport final : public http::Transport {
   public:
    Transport(ScriptedNetwork& network, Duration limit) : network_(network), limit_(limit) {}
    Result<http::Response, HttpError> send(const http::Request& request,
                                           const http::ReadBody& read_body) override {
      return network_.next(request, limit_, read_body);
    }

   private:
    ScriptedNetwork& network_;
    Duration limit_;
  };

  Result<http::Response, HttpError> next(const http::Request& request, Duration limit,
                                         const http::ReadBody& read_body) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The request is logged before the queue is checked, so a send with nothing scripted still
    // appears in sent().
    sent_.push_back({request, limit, false});
    // Running past the script yields a request error for that URL, so a test that scripts too few
    // replies sees a failure, not a hang.
    if (script_.empty()) return err(HttpError::request(request.url));
    Outcome outcome = std::move(script_.front());
    script_.pop_front();
    if (auto* error = std::get_if<HttpError>(&outcome)) return err(std::move(*error));
    Reply& reply = std::get<Reply>(outcome);
    http::Response response;
    response.status = reply.status;
    response.headers = reply.headers;
    // The caller's read_body decides from the status alone whether a body is wanted. Only then is
    // body_read set and the body attached, or a decode error when body_fails. Otherwise the
    // response carries no body at all.
    if (read_body(reply.status)) {
      sent_.back().body_read = true;
      if (reply.body_fails) {
        response.body = Result<std::string, HttpError>(err(HttpError::decode()));
      } else {
        response.body = Result<std::string, HttpError>(std::move(reply.body));
      }
    }
    return response;
  }

  mutable std::mutex mutex_;
  std::deque<Outcome> script_;
  std::vector<Sent> sent_;
};

}  // namespace vemra::norvale::testing
