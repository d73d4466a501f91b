#pragma once

// A scripted HTTP/1.1 server on 127.0.0.1 for unit tests: each connection is
// served on a thread of its own, each request handed to the test's handler,
// which writes whatever bytes the test needs. Kept to headers so that it
// stays out of the library.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "http/headers.h"

namespace vemra::norvale::http::loopback {

struct ReceivedRequest {
  std::string head;  // request line and fields, through the blank line, as received
  std::string method;
  std::string target;
  Headers headers;
  std::string body;
  int connection = 0;  // the connection it came on, counted from 0 in accept order

  std::optional<std::string> header(std::string_view name) const {
    return first_header(headers, name);
  }
};

// "HTTP/1.1 {status} {reason}", the fields and the blank line.
inline std::string http_head(int status, std::string_view reason, const Headers& fields = {}) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
  for (const auto& [name, value] : fields) out += name + ": " + value + "\r\n";
  return out + "\r\n";
}

// A whole reply with its Content-Length.
inline std::string http_reply(int status, std::string_view reason, std::string_view body,
                              Headers fields = {}) {
  fields.emplace_back("Content-Length", std::to_string(body.size()));
  return http_head(status, reason, fields) + std::string(body);
}

class LoopbackServer;

// The server's end of one connection, as a handler sees it.
class Peer {
 public:
  // Writes the bytes; false once the client has gone.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }
  // Waits for `span`, or less when the server stops.
  inline void pause(std::chrono::milliseconds span);
  // Ends the connection once the handler returns.
  void close() { closed_ = true; }
  // Ends it with a reset rather than an orderly close.
  void reset() {
    const linger abort_on_close{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    closed_ = true;
  }

 private:
  friend class LoopbackServer;
  Peer(LoopbackServer& server, int fd) : server_(server), fd_(fd) {}
  LoopbackServer& server_;
  int fd_;
  bool closed_ = false;
};

class LoopbackServer {
 public:
  using Handler = std::function<void(const ReceivedRequest&, Peer&)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_fd_ < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 64) != 0 ||
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ::close(listen_fd_);
      throw std::runtime_error("bind");
    }
    port_ = ntohs(address.sin_port);
    accept_thread_ = std::thread([this] { accept_loop(); });
  }

  ~LoopbackServer() { stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(std::string_view path) const { return origin() + std::string(path); }

  std::vector<ReceivedRequest> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  int connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
  }

  // Ends every connection and waits for the handlers to return.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    stopped_.notify_all();
    accept_thread_.join();
    {
      std::lock_guard lock(mutex_);
      for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& thread : connection_threads_) thread.join();
    ::close(listen_fd_);
  }

 private:
  friend class Peer;
  static constexpr int kPollMs = 20;

  bool stopping() const {
    std::lock_guard lock(mutex_);
    return stopping_;
  }

  void accept_loop() {
    while (!stopping()) {
      pollfd waiting{listen_fd_, POLLIN, 0};
      if (::poll(&waiting, 1, kPollMs) <= 0) continue;
      const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      const int number = connections_++;
      open_fds_.insert(fd);
      connection_threads_.emplace_back([this, fd, number] { serve(fd, number); });
    }
  }

  void serve(int fd, int number) {
    Peer peer(*this, fd);
    std::string pending;
    while (!peer.closed_) {
      auto request = read_request(fd, pending);
      if (!request) break;
      request->connection = number;
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(*request);
      }
      handler_(*request, peer);
    }
    std::lock_guard lock(mutex_);
    open_fds_.erase(fd);
    ::close(fd);
  }

  // Reads more bytes into `pending`; false at the end of the stream or stop.
  bool receive(int fd, std::string& pending) {
    while (!stopping()) {
      pollfd waiting{fd, POLLIN, 0};
      if (::poll(&waiting, 1, kPollMs) <= 0) continue;
      char chunk[16384];
      const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
      if (got <= 0) return false;
      pending.append(chunk, static_cast<size_t>(got));
      return true;
    }
    return false;
  }

  std::optional<ReceivedRequest> read_request(int fd, std::string& pending) {
    size_t head_end;
    while ((head_end = pending.find("\r\n\r\n")) == std::string::npos)
      if (!receive(fd, pending)) return std::nullopt;
    ReceivedRequest request;
    request.head = pending.substr(0, head_end + 4);
    pending.erase(0, head_end + 4);

    std::string_view rest(request.head);
    const auto line_end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, line_end);
    const auto first_space = line.find(' ');
    const auto second_space = line.find(' ', first_space + 1);
    request.method = std::string(line.substr(0, first_space));
    request.target = std::string(line.substr(first_space + 1, second_space - first_space - 1));
    rest.remove_prefix(line_end + 2);
    while (!rest.empty() && !rest.starts_with("\r\n")) {
      const auto end = rest.find("\r\n");
      const std::string_view field = rest.substr(0, end);
      const auto colon = field.find(':');
      std::string_view value = field.substr(colon + 1);
      while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
      request.headers.emplace_back(std::string(field.substr(0, colon)), std::string(value));
      rest.remove_prefix(end + 2);
    }
    const size_t length = std::stoul(request.header("Content-Length").value_or("0"));
    while (pending.size() < length)
      if (!receive(fd, pending)) return std::nullopt;
    request.body = pending.substr(0, length);
    pending.erase(0, length);
    return request;
  }

  Handler handler_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::thread accept_thread_;
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  int connections_ = 0;
  std::set<int> open_fds_;
  std::vector<std::thread> connection_threads_;
  std::vector<ReceivedRequest> requests_;
};

inline void Peer::pause(std::chrono::milliseconds span) {
  std::unique_lock lock(server_.mutex_);
  server_.stopped_.wait_for(lock, span, [this] { return server_.stopping_; });
}

// Answers with 200 and the request's target as the body; as a proxy, with
// the absolute URL it was asked for.
inline void echo_target(const ReceivedRequest& request, Peer& peer) {
  peer.send(http_reply(200, "OK", request.target));
}

// A 200 reply whose chunked body goes on until the client leaves (bounded at
// 64 MiB, far past any limit under test).
inline void send_endless_body(Peer& peer) {
  peer.send(http_head(200, "OK", {{"Transfer-Encoding", "chunked"}}));
  const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
  for (int i = 0; i < 4096 && peer.send(chunk); ++i) {
  }
}

}  // namespace vemra::norvale::http::loopback
