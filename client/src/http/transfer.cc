#include "http/transfer.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "http/body_buffer.h"

namespace vemra::norvale::http {
namespace {

// Idle pooled connections older than this are not reused.
constexpr long kMaxIdleConnectionSecs = 90;
constexpr long kKeepAliveIdleSecs = 15;
// The longest wait on the sockets before the deadlines are looked at again.
constexpr int kMaxPollMs = 1000;

struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

// Besides libcurl's own trust store, trust the authorities that OpenSSL's
// SSL_CERT_FILE and SSL_CERT_DIR named when the client was built (or its
// built-in defaults). OpenSSL's own way to do this reads the environment on
// every connection, from whatever thread makes it.
CURLcode add_trusted_authorities(CURL*, void* ssl_ctx, void* data) {
  const auto& trust = *static_cast<const TrustLocations*>(data);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  const char* file = trust.cert_file.empty() ? X509_get_default_cert_file() : trust.cert_file.c_str();
  const char* dir = trust.cert_dir.empty() ? X509_get_default_cert_dir() : trust.cert_dir.c_str();
  // Locations that do not exist add nothing; that is not an error.
  X509_STORE_load_file(store, file);
  X509_STORE_load_path(store, dir);
  ERR_clear_error();
  return CURLE_OK;
}

enum class Phase { Head, Body };

// What the callbacks see of one run.
struct RunState {
  const HeadDecision* after_head = nullptr;
  Duration body_limit;
  BodyBuffer body;
  Phase phase = Phase::Head;
  Clock::time_point body_deadline = Clock::time_point::max();
  bool stopped = false;  // the decision declined the body
  bool failed = false;   // a callback could not go on (out of memory)
  bool too_large = false;  // the body went past its limit
  long status = 0;
  Headers headers{};
};

std::string_view trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// "HTTP/1.1 200 OK": the three digits after the first space.
long parse_status(std::string_view line) {
  const auto space = line.find(' ');
  if (space == std::string_view::npos || line.size() < space + 4) return 0;
  long status = 0;
  for (char c : line.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    status = status * 10 + (c - '0');
  }
  return status;
}

// Returns false to end the transfer.
bool take_header_line(RunState& s, std::string_view line) {
  // Trailers after a chunked body are not part of the head.
  if (s.phase != Phase::Head) return true;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);

  if (line.starts_with("HTTP/")) {  // a new head begins
    s.status = parse_status(line);
    s.headers.clear();
    return true;
  }
  if (line.empty()) {  // the head is complete
    if (s.status >= 100 && s.status < 200) return true;  // interim: the real head follows
    if ((*s.after_head)(s.status, s.headers) == AfterHead::Stop) {
      s.stopped = true;
      return false;
    }
    s.phase = Phase::Body;
    s.body_deadline = deadline_after(Clock::now(), s.body_limit);
    // Room for the whole body at once when the head says how long it is.
    if (const auto length = announced_body_length(s.headers)) s.body.reserve(*length);
    return true;
  }
  if (line.front() == ' ' || line.front() == '\t') {  // a folded continuation line
    if (!s.headers.empty()) {
      auto& value = s.headers.back().second;
      if (!value.empty()) value += ' ';
      value += trim(line);
    }
    return true;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return true;
  s.headers.emplace_back(std::string(line.substr(0, colon)),
                         std::string(trim(line.substr(colon + 1))));
  return true;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& s = *static_cast<RunState*>(user);
  const size_t length = size * count;
  try {
    return take_header_line(s, std::string_view(data, length)) ? length : 0;
  } catch (...) {  // no exception may cross libcurl
    s.failed = true;
    return 0;
  }
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& s = *static_cast<RunState*>(user);
  const size_t length = size * count;
  switch (s.body.append(std::string_view(data, length))) {
    case BodyBuffer::Append::Done:
      return length;
    case BodyBuffer::Append::PastLimit:
      s.too_large = true;
      return 0;
    case BodyBuffer::Append::NoMemory:
      s.failed = true;
      return 0;
  }
  return 0;
}

template <class T>
bool set(CURL* easy, CURLoption option, T value) {
  return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

// Puts every option of the exchange on a freshly reset handle.
bool configure(CURL* easy, const Exchange& x, curl_slist* headers, RunState& state) {
  bool ok = set(easy, CURLOPT_URL, x.url.c_str()) &&
            set(easy, CURLOPT_PROTOCOLS_STR, "http,https") &&
            set(easy, CURLOPT_FOLLOWLOCATION, 0L) &&  // redirects are followed by the caller
            set(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)) &&
            // Without this the handshake would still offer http/1.1.
            set(easy, CURLOPT_SSL_ENABLE_ALPN, 0L) &&
            set(easy, CURLOPT_SSL_CTX_FUNCTION, &add_trusted_authorities) &&
            set(easy, CURLOPT_SSL_CTX_DATA, const_cast<void*>(static_cast<const void*>(&x.trust))) &&
            set(easy, CURLOPT_NOSIGNAL, 1L) &&
            // A lookup still running at a deadline is left to finish on its own.
            set(easy, CURLOPT_QUICK_EXIT, 1L) &&
            set(easy, CURLOPT_TCP_KEEPALIVE, 1L) &&
            set(easy, CURLOPT_TCP_KEEPIDLE, kKeepAliveIdleSecs) &&
            set(easy, CURLOPT_MAXAGE_CONN, kMaxIdleConnectionSecs) &&
            // Set even when empty: libcurl would otherwise read the environment itself.
            set(easy, CURLOPT_PROXY, x.proxy.c_str()) &&
            set(easy, CURLOPT_NOPROXY, x.no_proxy.c_str()) &&
            set(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) &&
            set(easy, CURLOPT_HTTPHEADER, headers) &&
            set(easy, CURLOPT_HEADERFUNCTION, &on_header) &&
            set(easy, CURLOPT_HEADERDATA, static_cast<void*>(&state)) &&
            set(easy, CURLOPT_WRITEFUNCTION, &on_body) &&
            set(easy, CURLOPT_WRITEDATA, static_cast<void*>(&state));
  if (!ok) return false;
  if (x.body) {
    ok = set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(x.body->size())) &&
         set(easy, CURLOPT_POSTFIELDS, x.body->data());
    // A GET keeps its method when it carries a body.
    if (ok && !x.post) ok = set(easy, CURLOPT_CUSTOMREQUEST, "GET");
    return ok;
  }
  if (x.post) {
    return set(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0)) &&
           set(easy, CURLOPT_POSTFIELDS, "");
  }
  return set(easy, CURLOPT_HTTPGET, 1L);
}

// The header list for libcurl, with the fields libcurl would add on its own
// removed: Expect for large bodies, and its default Content-Type for a POST
// without a body. libcurl takes "Name:" with nothing but blanks after it as
// an order to remove the field; "Name;" sends it with an empty value.
Slist header_list(const Headers& fields, bool& ok) {
  Slist list;
  ok = true;
  const auto append = [&](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr) {
      ok = false;
      return;
    }
    (void)list.release();  // `grown` heads the same list, now one longer
    list.reset(grown);
  };
  bool has_content_type = false;
  for (const auto& [name, value] : fields) {
    append(trim(value).empty() ? name + ";" : name + ": " + value);
    has_content_type |= header_name_equals(name, "Content-Type");
  }
  append("Expect:");
  if (!has_content_type) append("Content-Type:");
  return list;
}

int poll_wait_ms(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, kMaxPollMs));
}

}  // namespace

Clock::time_point deadline_after(Clock::time_point start, Duration limit) {
  using std::chrono::duration_cast;
  using std::chrono::seconds;
  const auto room = duration_cast<seconds>(Clock::time_point::max() - start).count();
  if (room <= 0 || limit.secs >= static_cast<std::uint64_t>(room)) return Clock::time_point::max();
  return start + duration_cast<Clock::duration>(seconds(limit.secs) +
                                                std::chrono::nanoseconds(limit.nanos));
}

struct Transfer::Handles {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  ~Handles() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (multi != nullptr) curl_multi_cleanup(multi);
  }
};

Transfer::Transfer(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
Transfer::~Transfer() = default;

std::unique_ptr<Transfer> Transfer::create() {
  auto handles = std::make_unique<Handles>();
  handles->multi = curl_multi_init();
  handles->easy = curl_easy_init();
  if (handles->multi == nullptr || handles->easy == nullptr) return nullptr;
  return std::unique_ptr<Transfer>(new Transfer(std::move(handles)));
}

Reply Transfer::run(const Exchange& exchange, Clock::time_point head_deadline, Duration body_limit,
                    const HeadDecision& after_head) {
  CURL* easy = handles_->easy;
  CURLM* multi = handles_->multi;
  RunState state{.after_head = &after_head,
                 .body_limit = body_limit,
                 .body = BodyBuffer(exchange.max_body_bytes)};
  Reply reply;

  bool lines_ok = false;
  Slist headers = header_list(exchange.headers, lines_ok);
  curl_easy_reset(easy);
  if (!lines_ok || !configure(easy, exchange, headers.get(), state) ||
      curl_multi_add_handle(multi, easy) != CURLM_OK) {
    reply.end = Reply::End::Unusable;
    return reply;
  }

  // Drive the transfer on this thread, looking at the deadline of the
  // current phase after every step.
  bool timed_out = false;
  bool multi_failed = false;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      multi_failed = true;
      break;
    }
    if (running == 0) break;
    const auto deadline = state.phase == Phase::Head ? head_deadline : state.body_deadline;
    if (Clock::now() >= deadline) {
      timed_out = true;
      break;
    }
    if (curl_multi_poll(multi, nullptr, 0, poll_wait_ms(deadline), nullptr) != CURLM_OK) {
      multi_failed = true;
      break;
    }
  }

  CURLcode result = CURLE_OK;
  bool done = false;
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
      result = message->data.result;
      done = true;
    }
  }
  // Removing an unfinished transfer closes its connection: it cannot be reused.
  curl_multi_remove_handle(multi, easy);

  const bool completed = done && !timed_out && !multi_failed && !state.failed && result == CURLE_OK;
  if (state.stopped && !state.failed) {
    reply.end = Reply::End::Stopped;
  } else if (state.too_large) {
    reply.end = Reply::End::BodyTooLarge;
  } else if (state.phase == Phase::Body) {
    reply.end = completed ? Reply::End::BodyRead : Reply::End::BodyFailed;
  } else {
    reply.end = Reply::End::NoHead;
  }
  if (reply.end != Reply::End::NoHead) {
    reply.status = state.status;
    reply.headers = std::move(state.headers);
    if (reply.end == Reply::End::BodyRead) reply.body = std::move(state.body).take();
  }
  return reply;
}

}  // namespace vemra::norvale::http
