/*
 * Sends requests over pooled libcurl transfers. send parses the URL and calls prepare, which
 * validates headers and encodes the body; a Lease then takes an idle Transfer, or creates one, and
 * puts it back afterwards. Each hop runs the transfer once: the head callback records a redirect
 * target and stops before the body, then redirect strips the body and credentials as the status
 * and origin require, and may_follow decides whether the next hop is allowed. Threads sending
 * through one client contend only for the pool, which idle_mutex_ guards.
 */
#include "http/http_client.h"

#include <initializer_list>
#include <string_view>
#include <type_traits>

#include "http/curl_global.h"
#include "http/form_urlencoded.h"
#include "http/transfer.h"
#include "http/url.h"
#include "json/write.h"

namespace vemra::norvale::http {
namespace {

// Counts hops within one send; the eleventh redirect in a row is refused.
constexpr int kMaxRedirects = 10;

// A request ready for the wire, before the URL is chosen.
struct Prepared {
  bool post = false;
  Headers headers;
  std::optional<std::string> body;
  // Names the caller marks as credentials; redirect strips them, besides the fixed ones, when the
  // target is another origin.
  std::vector<std::string> credential_headers;
};

void remove_fields(Headers& headers, std::initializer_list<std::string_view> names) {
  std::erase_if(headers, [&](const auto& field) {
    for (auto name : names)
      if (header_name_equals(field.first, name)) return true;
    return false;
  });
}

Result<Prepared, HttpError> prepare(const Request& request) {
  Prepared out;
  out.post = request.method == "POST";
  out.credential_headers = request.credential_headers;
  for (const auto& [name, value] : request.headers) {
    // An invalid name fails the whole request, while an unsendable value only drops its own field
    // below.
    if (!is_header_name(name)) return err(HttpError::builder());
    if (is_sendable_header_value(value)) out.headers.emplace_back(name, value);
  }
  if (const auto* json = std::get_if<JsonBody>(&request.body)) {
    auto text = json::write_compact(json->value);
    if (!text.ok()) return err(HttpError::builder());  // text that is not UTF-8
    out.body = std::move(text).value();
    // The caller's own Content-Type wins for JSON; the lookup runs after unsendable values were
    // dropped, so a caller type such as "a\nb" is replaced by the JSON type.
    if (!first_header(out.headers, "Content-Type"))
      out.headers.emplace_back("Content-Type", "application/json");
  } else if (const auto* form = std::get_if<FormBody>(&request.body)) {
    out.body = form_urlencode(form->fields);
    // A form body replaces the caller's type, removing every case variant first, so exactly one
    // Content-Type goes out.
    remove_fields(out.headers, {"Content-Type"});
    out.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  }
  return out;
}

bool is_followed_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The request as it goes to a redirect's target.
void redirect(Prepared& request, long status, bool leaves_origin) {
  // 307 and 308 repeat the request as it was; the others fetch the target.
  if (status != 307 && status != 308) {
    // Dropping the body also drops the fields that describe it, so the target gets no stale
    // length, type or encoding.
    request.post = false;
    request.body.reset();
    remove_fields(request.headers,
                  {"Content-Type", "Content-Length", "Content-Encoding", "Transfer-Encoding"});
  }
  // Credentials meant for one server do not travel to another.
  if (leaves_origin) {
    remove_fields(request.headers,
                  {"Authorization", "Cookie", "Proxy-Authorization", "WWW-Authenticate"});
    // Caller-named credential fields are matched without case, like the fixed names above.
    for (const std::string& name : request.credential_headers) remove_fields(request.headers, {name});
  }
}

// Whether the request, as `redirect` made it, may go on to the target.
bool may_follow(const Prepared& request, const Url& from, const Url& to) {
  // Refuses targets outside http and https, such as an ftp Location.
  if (!to.is_http()) return false;
  // Leaving TLS would hand the request, and the reply, to anyone on the way.
  if (from.scheme == "https" && to.scheme == "http") return false;
  // A body can hold secrets (the login's form carries the API key): it goes
  // only to the server it was meant for.
  return !request.body || to.same_origin(from);
}

}  // namespace

// Holds one transfer of the client's pool for one request.
class HttpClient::Lease {
 public:
  // Takes the most recently returned idle transfer under the lock and creates one outside it when
  // the pool is empty; creation can fail and leave the lease empty.
  explicit Lease(HttpClient& client) : client_(client) {
    {
      std::lock_guard lock(client_.idle_mutex_);
      if (!client_.idle_.empty()) {
        transfer_ = std::move(client_.idle_.back());
        client_.idle_.pop_back();
      }
    }
    if (!transfer_) transfer_ = Transfer::create();
  }
  ~Lease() {
    // An empty lease returns nothing, so a failed creation never puts a null into the pool.
    if (!transfer_) return;
    std::lock_guard lock(client_.idle_mutex_);
    client_.idle_.push_back(std::move(transfer_));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;

  Transfer* get() const { return transfer_.get(); }

 private:
  HttpClient& client_;
  std::unique_ptr<Transfer> transfer_;
};

HttpClient::HttpClient(Duration time_limit, NetworkEnvironment network,
                       std::size_t max_body_bytes)
    : time_limit_(time_limit), network_(std::move(network)), max_body_bytes_(max_body_bytes) {}

HttpClient::~HttpClient() = default;

Result<std::unique_ptr<HttpClient>, HttpError> HttpClient::create(Duration time_limit) {
  return create(time_limit, current_network_environment());
}

Result<std::unique_ptr<HttpClient>, HttpError> HttpClient::create(Duration time_limit,
                                                                  NetworkEnvironment network,
                                                                  std::size_t max_body_bytes) {
  // A failed global initialisation or first transfer fails creation as a builder error; the first
  // transfer seeds the pool so the first send need not create one.
  if (!ensure_curl_initialised()) return err(HttpError::builder());
  auto first = Transfer::create();
  if (!first) return err(HttpError::builder());
  std::unique_ptr<HttpClient> client(
      new HttpClient(time_limit, std::move(network), max_body_bytes));
  client->idle_.push_back(std::move(first));
  return client;
}

Result<Response, HttpError> HttpClient::send(const Request& request, const ReadBody& read_body) {
  // Fixed once per send, so every redirect hop shares this head deadline; the body's own limit is
  // passed to run separately.
  const auto head_deadline = deadline_after(Clock::now(), time_limit_);
  auto url = parse_url(request.url);
  // Builder errors are found before a transfer is leased, so nothing reaches the network.
  if (!url || !url->is_http()) return err(HttpError::builder());
  VEMRA_TRY(Prepared prepared, prepare(request));

  Lease lease(*this);
  if (lease.get() == nullptr) return err(HttpError::builder());

  // Each pass is one hop; url and prepared are rewritten in place for the next.
  for (int redirects = 0;;) {
    const Exchange exchange{
        .url = url->text,
        .post = prepared.post,
        .headers = prepared.headers,
        .body = prepared.body,
        .proxy = network_.proxies.for_scheme(url->scheme),
        .no_proxy = network_.proxies.no_proxy,
        .trust = network_.trust,
        .max_body_bytes = max_body_bytes_,
    };
    std::optional<Url> target;
    // A followed status with a Location that resolves records the target and stops before the
    // body; any other head leaves the choice to the caller's read_body.
    const HeadDecision after_head = [&](long status, const Headers& headers) {
      if (is_followed_redirect(status)) {
        // A Location that does not resolve leaves the reply final.
        if (auto location = first_header(headers, "Location"))
          target = resolve_url(*url, *location);
        if (target) return AfterHead::Stop;
      }
      return read_body(status) ? AfterHead::ReadBody : AfterHead::Stop;
    };
    Reply reply = lease.get()->run(exchange, head_deadline, time_limit_, after_head);

    switch (reply.end) {
      case Reply::End::Unusable: return err(HttpError::builder());
      case Reply::End::NoHead: return err(HttpError::request(url->text));
      case Reply::End::BodyRead:
      case Reply::End::BodyFailed:
      case Reply::End::BodyTooLarge:
      case Reply::End::Stopped: break;
    }
    // With no target the reply is final; a Stopped reply leaves body empty, meaning the caller
    // declined it.
    if (!target) {
      Response response;
      response.status = reply.status;
      response.headers = std::move(reply.headers);
      if (reply.end == Reply::End::BodyRead) response.body.emplace(std::move(reply.body));
      if (reply.end == Reply::End::BodyFailed) response.body.emplace(err(HttpError::decode()));
      if (reply.end == Reply::End::BodyTooLarge) response.body.emplace(err(HttpError::body()));
      return response;
    }
    // leaves_origin is judged against the current hop's URL, before url is replaced by the target.
    redirect(prepared, reply.status, !target->same_origin(*url));
    // The redirect is applied before may_follow so it sees whether a body still travels: a POST
    // answered by 303 loses its body and may go to another server, while with 307 it keeps the
    // body and may not.
    if (++redirects > kMaxRedirects || !may_follow(prepared, *url, *target))
      return err(HttpError::redirect(target->text));
    url = std::move(target);
  }
}

// Each call builds a client from the current network environment, and a creation error passes
// straight to the caller.
TransportFactory http_transports() {
  return [](Duration time_limit) -> Result<std::unique_ptr<Transport>, HttpError> {
    VEMRA_TRY(std::unique_ptr<HttpClient> client, HttpClient::create(time_limit));
    return std::unique_ptr<Transport>(std::move(client));
  };
}

}  // namespace vemra::norvale::http
