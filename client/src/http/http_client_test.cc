/*
 * Drives HttpClient against loopback servers that record each request's head, headers, body and
 * connection, and that script replies, pauses, drops and resets. The tests cover the exact bytes
 * sent, body encodings and content types, header filtering, builder errors, the head and body time
 * limits, the body size limit, connection reuse, redirect rules including credential and body
 * stripping, proxy choice from the client's own network environment, and one client shared by
 * several threads.
 */
#include "http/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "http/testing/loopback_server.h"

namespace vemra::norvale::http {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::Pair;
using loopback::echo_target;
using loopback::http_head;
using loopback::http_reply;
using loopback::LoopbackServer;
using loopback::Peer;
using loopback::ReceivedRequest;
using loopback::send_endless_body;

// An empty NetworkEnvironment keeps the tests independent of the process's proxy variables; a
// failed creation is reported as a test failure.
std::unique_ptr<HttpClient> make_client(Duration limit = Duration::from_secs(10)) {
  auto made = HttpClient::create(limit, NetworkEnvironment{});
  EXPECT_TRUE(made.ok());
  return std::move(made).value();
}

Request get(std::string url) { return {.method = "GET", .url = std::move(url)}; }

// Flattens an outcome into one comparable string: the body itself, or a bracketed marker for a
// send failure, a body left unread, or a body failure.
std::string body_of(const Result<Response, HttpError>& sent) {
  if (!sent.ok()) return "<failed: " + sent.error().describe() + ">";
  if (!sent->body) return "<not read>";
  if (!sent->body->ok()) return "<body failed: " + sent->body->error().describe() + ">";
  return sent->body->value();
}

// Measures from construction on the steady clock, so changes to the wall clock cannot skew the
// timing checks.
class Stopwatch {
 public:
  milliseconds elapsed() const {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start_);
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TEST(HttpClient, SendsNothingButHostAndAcceptWithAGet) {
  LoopbackServer server(echo_target);
  auto sent = make_client()->send(get(server.url("/a/b?c=1")));
  EXPECT_EQ(body_of(sent), "/a/b?c=1");
  EXPECT_EQ(sent->status, 200);
  ASSERT_EQ(server.requests().size(), 1u);
  // The whole head must match, so nothing but Host and Accept may be added to a plain GET.
  EXPECT_EQ(server.requests()[0].head, "GET /a/b?c=1 HTTP/1.1\r\n"
                                       "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"
                                       "Accept: */*\r\n"
                                       "\r\n");
}

TEST(HttpClient, LimitBeyondTheClockMeansNoLimit) {
  LoopbackServer server(echo_target);
  // A limit past what the clock can represent must still let the request complete.
  auto sent = make_client(Duration{UINT64_MAX, 999'999'999})->send(get(server.url("/")));
  EXPECT_EQ(body_of(sent), "/");
}

TEST(HttpClient, JsonPostCarriesTheCallersHeadersThenTypeAndLength) {
  LoopbackServer server(echo_target);
  const Request request{
      .method = "POST",
      .url = server.url("/submit"),
      .headers = {{"basictoken", "tok"}, {"Authorization", "Bearer tok"}},
      .body = JsonBody{{{"shots", 10}, {"circuit", {"H q[0];"}}, {"name", "é"}}},
  };
  auto sent = make_client()->send(request);
  ASSERT_TRUE(sent.ok());
  ASSERT_EQ(server.requests().size(), 1u);
  const auto received = server.requests().at(0);
  // Keys come out sorted and "é" stays raw UTF-8 in the compact JSON.
  const std::string body = R"({"circuit":["H q[0];"],"name":"é","shots":10})";
  EXPECT_EQ(received.body, body);
  // The caller's fields follow Host and Accept in the order given, then the JSON type and the
  // length.
  EXPECT_EQ(received.head, "POST /submit HTTP/1.1\r\n"
                           "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"
                           "Accept: */*\r\n"
                           "basictoken: tok\r\n"
                           "Authorization: Bearer tok\r\n"
                           "Content-Type: application/json\r\n"
                           "Content-Length: " + std::to_string(body.size()) + "\r\n"
                           "\r\n");
}

TEST(HttpClient, LargeBodyGoesWithoutExpect) {
  LoopbackServer server(echo_target);
  const std::string big(3 << 19, 'q');  // 1.5 MiB
  auto sent = make_client()->send(
      {.method = "POST", .url = server.url("/big"), .body = JsonBody{{{"circuit", big}}}});
  ASSERT_TRUE(sent.ok());
  const auto received = server.requests().at(0);
  // A large POST must go out without an Expect field, so the body is not held back awaiting a 100
  // Continue.
  EXPECT_EQ(received.header("Expect"), std::nullopt);
  // The 14 extra bytes are the JSON around the string: {"circuit":""} is 14 characters.
  EXPECT_EQ(received.body.size(), big.size() + 14);
}

TEST(HttpClient, BodyTypes) {
  LoopbackServer server(echo_target);
  auto client = make_client();
  const struct {
    const char* what;
    Request request;
    std::string content_type;
    std::string body;
  } cases[] = {
      {"json keeps the caller's type",
       {.method = "POST", .headers = {{"content-type", "text/plain"}}, .body = JsonBody{1}},
       "text/plain", "1"},
      {"json with an unsendable type of the caller's gets its own",
       {.method = "POST", .headers = {{"Content-Type", "a\nb"}}, .body = JsonBody{"x"}},
       "application/json", "\"x\""},
      {"form",
       {.method = "POST",
        .body = FormBody{{{"grant_type", "openId"}, {"openId", "k &é"}, {"account_type", "member"}}}},
       "application/x-www-form-urlencoded", "grant_type=openId&openId=k+%26%C3%A9&account_type=member"},
      {"form overrides the caller's type",
       {.method = "POST", .headers = {{"Content-Type", "text/plain"}}, .body = FormBody{{{"a", "b"}}}},
       "application/x-www-form-urlencoded", "a=b"},
  };
  // Each case is copied so its URL can be set to this server's.
  for (auto c : cases) {
    c.request.url = server.url("/");
    ASSERT_TRUE(client->send(c.request).ok()) << c.what;
    const auto received = server.requests().back();
    EXPECT_EQ(received.body, c.body) << c.what;
    // Counts Content-Type fields of any spelling, so a type added beside the caller's would show
    // as two.
    int types = 0;
    for (const auto& [name, value] : received.headers) {
      if (!header_name_equals(name, "Content-Type")) continue;
      ++types;
      EXPECT_EQ(value, c.content_type) << c.what;
    }
    EXPECT_EQ(types, 1) << c.what;
  }
}

TEST(HttpClient, OnlyExactlyPostIsAPost) {
  LoopbackServer server(echo_target);
  auto client = make_client();
  // The method is compared byte for byte: lower case, a trailing space or an empty method each
  // send a GET.
  const std::pair<std::string, std::string> cases[] = {
      {"POST", "POST"}, {"post", "GET"}, {"PUT", "GET"}, {"", "GET"}, {"POST ", "GET"}};
  for (const auto& [method, sent_as] : cases) {
    ASSERT_TRUE(client->send({.method = method, .url = server.url("/")}).ok());
    EXPECT_EQ(server.requests().back().method, sent_as) << method;
  }
  // A POST without a body says so, and claims no type.
  const auto post = server.requests().front();
  EXPECT_EQ(post.header("Content-Length"), "0");
  EXPECT_EQ(post.header("Content-Type"), std::nullopt);
}

TEST(HttpClient, HeaderValuesWithControlBytesAreLeftOutSilently) {
  LoopbackServer server(echo_target);
  const Request request{
      .method = "GET",
      .url = server.url("/"),
      .headers = {{"plain", "v"},
                  {"tab", "a\tb"},
                  {"high", "caf\xc3\xa9\xff"},
                  {"empty", ""},
                  {"blank", " \t "},
                  {"basictoken", "t\nInjected: yes"},
                  {"Authorization", "Bearer t\r"},
                  {"nul", std::string("a\0b", 3)},
                  {"del", "a\x7f"},
                  {"bell", "\x07"}},
  };
  ASSERT_TRUE(make_client()->send(request).ok());
  const auto received = server.requests().at(0);
  // Values holding CR, LF, NUL, DEL or BEL are dropped without failing the send; the rest keep
  // their order, and blank arrives empty.
  EXPECT_THAT(received.headers,
              ElementsAre(Pair("Host", ::testing::_), Pair("Accept", "*/*"), Pair("plain", "v"),
                          Pair("tab", "a\tb"), Pair("high", "caf\xc3\xa9\xff"), Pair("empty", ""),
                          Pair("blank", "")));
}

TEST(HttpClient, BuilderErrorsSendNothing) {
  LoopbackServer server(echo_target);
  auto client = make_client();
  // Each case must fail before connecting: a bad URL or scheme, a name with a space, or JSON
  // holding a non-UTF-8 string.
  const Request cases[] = {
      get("not a url"),
      get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/x"),
      get("file:///etc/hostname"),
      get("http://"),
      get(""),
      {.method = "GET", .url = server.url("/"), .headers = {{"bad name", "v"}}},
      {.method = "POST", .url = server.url("/"), .body = JsonBody{"\xff not utf-8"}},
  };
  for (const auto& request : cases) {
    auto sent = client->send(request);
    ASSERT_FALSE(sent.ok()) << request.url;
    EXPECT_EQ(sent.error().describe(), "builder error") << request.url;
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, FailureToConnectNamesTheNormalisedUrl) {
  std::string origin;
  {
    // The server goes away at the end of this scope, so connecting to its port is expected to
    // fail.
    LoopbackServer gone(echo_target);
    origin = "HTTP://127.0.0.1:" + std::to_string(gone.port());
  }
  auto sent = make_client()->send(get(origin));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error().describe(),
            "error sending request for url (http" + origin.substr(4) + "/)");
}

TEST(HttpClient, OneClientReusesItsConnectionAndAnotherOpensItsOwn) {
  LoopbackServer server(echo_target);
  auto first = make_client();
  ASSERT_TRUE(first->send(get(server.url("/1"))).ok());
  ASSERT_TRUE(first->send({.method = "POST", .url = server.url("/2"), .body = JsonBody{1}}).ok());
  ASSERT_TRUE(make_client()->send(get(server.url("/3"))).ok());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  // The server numbers connections in accept order, so the second client's request arrives on a
  // new connection, 1.
  EXPECT_EQ(requests[0].connection, 0);
  EXPECT_EQ(requests[1].connection, 0);
  EXPECT_EQ(requests[2].connection, 1);
}

TEST(HttpClient, NoHeadWithinTheLimitIsASendError) {
  LoopbackServer server([](const ReceivedRequest&, Peer& peer) { peer.pause(milliseconds(10000)); });
  Stopwatch watch;
  auto sent = make_client(Duration::from_secs(1))->send(get(server.url("/slow")));
  ASSERT_FALSE(sent.ok());
  EXPECT_EQ(sent.error(), HttpError::request(server.url("/slow")));
  // The failure comes no sooner than the 1 s limit and well before the server's 10 s pause ends.
  EXPECT_GE(watch.elapsed(), milliseconds(1000));
  EXPECT_LT(watch.elapsed(), milliseconds(5000));
}

TEST(HttpClient, BodyGetsTheLimitAgainFromTheEndOfTheHead) {
  // Head and body each take 0.7 s of a 1 s limit: 1.4 s in all.
  LoopbackServer server([](const ReceivedRequest&, Peer& peer) {
    peer.pause(milliseconds(700));
    peer.send(http_head(200, "OK", {{"Content-Length", "10"}}) + "01234");
    peer.pause(milliseconds(700));
    peer.send("56789");
  });
  Stopwatch watch;
  auto sent = make_client(Duration::from_secs(1))->send(get(server.url("/")));
  EXPECT_EQ(body_of(sent), "0123456789");
  // At least 1.4 s shows the body was not held to the 0.3 s left of the head's limit.
  EXPECT_GE(watch.elapsed(), milliseconds(1400));
}

TEST(HttpClient, BodyNotCompleteWithinTheLimitFailsAsDecodeAfterTheHead) {
  const struct {
    const char* what;
    std::function<void(Peer&)> script;
  } cases[] = {
      {"stalls", [](Peer& peer) { peer.pause(milliseconds(10000)); }},
      {"connection dropped", [](Peer& peer) { peer.close(); }},
      {"connection reset", [](Peer& peer) { peer.reset(); }},
  };
  for (const auto& c : cases) {
    LoopbackServer server([&](const ReceivedRequest&, Peer& peer) {
      // Only three of the ten announced bytes come with the head, so each case fails during the
      // body.
      peer.send(http_head(200, "OK", {{"Content-Length", "10"}, {"X-Seen", "yes"}}) + "012");
      c.script(peer);
    });
    Stopwatch watch;
    auto sent = make_client(Duration::from_secs(1))->send(get(server.url("/")));
    ASSERT_TRUE(sent.ok()) << c.what;
    EXPECT_EQ(sent->status, 200);
    // The head's fields survive a failure of the body.
    EXPECT_EQ(sent->header("x-seen"), "yes");
    ASSERT_TRUE(sent->body);
    ASSERT_FALSE(sent->body->ok()) << c.what;
    EXPECT_EQ(sent->body->error(), HttpError::decode());
    // Under 5 s shows a stall is cut at the 1 s body limit rather than waiting out the 10 s pause.
    EXPECT_LT(watch.elapsed(), milliseconds(5000));
  }
}

TEST(HttpClient, ReplyBodiesEndAtTheSizeLimit) {
  constexpr std::size_t kLimit = 64 * 1024;
  const std::string full(kLimit, 'a');
  const struct {
    const char* what;
    LoopbackServer::Handler reply;
    std::string outcome;
  } cases[] = {
      {"exactly the limit",
       [&](const ReceivedRequest&, Peer& peer) { peer.send(http_reply(200, "OK", full)); },
       "65536 bytes"},
      {"one byte more",
       [&](const ReceivedRequest&, Peer& peer) { peer.send(http_reply(200, "OK", full + "b")); },
       "<body failed: request or response body error>"},
      {"one byte more, chunked",
       [&](const ReceivedRequest&, Peer& peer) {
         // 10000 hex is 65536, one chunk of exactly the limit, then a one-byte chunk that passes
         // it.
         peer.send(http_head(200, "OK", {{"Transfer-Encoding", "chunked"}}) + "10000\r\n" + full +
                   "\r\n1\r\nb\r\n0\r\n\r\n");
       },
       "<body failed: request or response body error>"},
      {"endless", [](const ReceivedRequest&, Peer& peer) { send_endless_body(peer); },
       "<body failed: request or response body error>"},
  };
  for (const auto& c : cases) {
    LoopbackServer server(c.reply);
    auto client = HttpClient::create(Duration::from_secs(10), NetworkEnvironment{}, kLimit).value();
    const auto sent = client->send(get(server.url("/")));
    const std::string body = body_of(sent);
    // A successful body is reduced to its length, so a mismatch does not print 64 KiB.
    EXPECT_EQ(body.starts_with("<") ? body : std::to_string(body.size()) + " bytes", c.outcome)
        << c.what;
  }
}

// The body arrives in the block its Content-Length announced, and is handed
// over in the block it was read into.
TEST(HttpClient, ReplyBodyBlocks) {
  constexpr std::size_t kLimit = 4096;
  const std::string body(3000, 'a');
  const struct {
    const char* what;
    std::string reply;
    std::size_t capacity;
  } cases[] = {
      {"Content-Length", http_reply(200, "OK", body), 3000},
      // Grown past half the limit, so to the limit.
      {"chunked, with a Content-Length that does not count",
       http_head(200, "OK", {{"Transfer-Encoding", "chunked"}, {"Content-Length", "3500"}}) +
           "bb8\r\n" + body + "\r\n0\r\n\r\n",
       kLimit},
  };
  // bb8 hex is 3000, the body's length; the announced 3500 plays no part in a chunked reply.
  for (const auto& c : cases) {
    LoopbackServer server([&](const ReceivedRequest&, Peer& peer) { peer.send(c.reply); });
    auto client = HttpClient::create(Duration::from_secs(10), NetworkEnvironment{}, kLimit).value();
    const auto sent = client->send(get(server.url("/")));
    ASSERT_EQ(body_of(sent), body) << c.what;
    // Capacity rather than size shows how the buffer was allocated: 3000 when Content-Length sized
    // it in advance.
    EXPECT_EQ(sent->body->value().capacity(), c.capacity) << c.what;
  }
}

TEST(HttpClient, DeclinedBodyIsNeverWaitedFor) {
  LoopbackServer server([](const ReceivedRequest&, Peer& peer) {
    peer.send(http_head(503, "Service Unavailable",
                        {{"Content-Length", "1000000000"}, {"Retry-After", "3"}}) + "x");
    peer.pause(milliseconds(10000));
  });
  long asked_about = 0;
  Stopwatch watch;
  // Returning false for the 503 must end the send after the head, or the billion announced bytes
  // and the 10 s pause would hold it.
  auto sent = make_client(Duration::from_secs(10))->send(get(server.url("/")), [&](long status) {
    asked_about = status;
    return false;
  });
  EXPECT_LT(watch.elapsed(), milliseconds(3000));
  EXPECT_EQ(asked_about, 503);
  ASSERT_TRUE(sent.ok());
  EXPECT_EQ(sent->status, 503);
  EXPECT_EQ(sent->header("Retry-After"), "3");
  // A declined body is an empty optional, distinct from a failed or an empty body.
  EXPECT_FALSE(sent->body);
}

TEST(HttpClient, GivesTheFinalHeadWithItsFieldsInOrder) {
  LoopbackServer server([](const ReceivedRequest&, Peer& peer) {
    // The interim 100 and 103 heads are skipped, so only the 404's fields come back and the Early
    // Hints Link is absent.
    peer.send(http_head(100, "Continue") + http_head(103, "Early Hints", {{"Link", "</a>"}}) +
              "HTTP/1.1 404 Not Found\r\n"
              "X-Dup: first\r\n"
              "x-dup:  second \r\n"
              "Folded: a\r\n"
              " b\r\n"
              "Content-Length: 2\r\n"
              "\r\n"
              "{}");
  });
  auto sent = make_client()->send(get(server.url("/")));
  ASSERT_TRUE(sent.ok());
  EXPECT_EQ(sent->status, 404);
  // Duplicates keep their own spelling and order, surrounding spaces are trimmed from a value, and
  // a folded line joins the previous one with a single space.
  EXPECT_THAT(sent->headers, ElementsAre(Pair("X-Dup", "first"), Pair("x-dup", "second"),
                                         Pair("Folded", "a b"), Pair("Content-Length", "2")));
  EXPECT_EQ(sent->header("X-DUP"), "first");
  EXPECT_EQ(sent->header("Link"), std::nullopt);
  EXPECT_EQ(body_of(sent), "{}");
}

TEST(HttpClient, TrailersAreNotHeaders) {
  LoopbackServer server([](const ReceivedRequest&, Peer& peer) {
    peer.send(http_head(200, "OK", {{"Transfer-Encoding", "chunked"}}) +
              "3\r\nabc\r\n0\r\nX-Trailer: t\r\n\r\n");
  });
  auto sent = make_client()->send(get(server.url("/")));
  EXPECT_EQ(body_of(sent), "abc");
  // Fields after the last chunk are not merged into the reply's headers.
  EXPECT_EQ(sent->header("X-Trailer"), std::nullopt);
}

// "/hop/N" redirects to "hop/N-1" until "/hop/0", which answers.
void hops(const ReceivedRequest& request, Peer& peer) {
  // substr(5) skips "/hop/"; the relative Location "N-1" resolves against /hop/N to /hop/N-1, e.g.
  // "9" from /hop/10 gives /hop/9.
  const int left = std::stoi(request.target.substr(5));
  if (left == 0) {
    peer.send(http_reply(200, "OK", "landed"));
  } else {
    peer.send(http_reply(302, "Found", "", {{"Location", std::to_string(left - 1)}}));
  }
}

TEST(HttpClient, FollowsTenRedirectsButNotEleven) {
  LoopbackServer server(hops);
  auto client = make_client();
  // /hop/10 takes exactly ten redirects and lands; /hop/11 needs an eleventh and is refused.
  EXPECT_EQ(body_of(client->send(get(server.url("/hop/10")))), "landed");
  auto sent = client->send(get(server.url("/hop/11")));
  ASSERT_FALSE(sent.ok());
  // The refusal names the target it would have gone to, /hop/0.
  EXPECT_EQ(sent.error().describe(),
            "error following redirect for url (" + server.url("/hop/0") + ")");
}

TEST(HttpClient, RedirectsRepeatOrFetch) {
  const struct {
    int status;
    std::string method;
    std::string body;
  } cases[] = {
      {301, "GET", ""}, {302, "GET", ""}, {303, "GET", ""}, {307, "POST", "[1]"}, {308, "POST", "[1]"}};
  for (const auto& c : cases) {
    LoopbackServer server([&](const ReceivedRequest& request, Peer& peer) {
      if (request.target == "/from")
        peer.send(http_reply(c.status, "Moved", "", {{"Location", "/to"}}));
      else
        peer.send(http_reply(200, "OK", "arrived"));
    });
    auto sent = make_client()->send({.method = "POST",
                                     .url = server.url("/from"),
                                     .headers = {{"Authorization", "Bearer t"}},
                                     .body = JsonBody{{1}}});
    EXPECT_EQ(body_of(sent), "arrived") << c.status;
    const auto arrived = server.requests().back();
    EXPECT_EQ(arrived.target, "/to");
    EXPECT_EQ(arrived.method, c.method) << c.status;
    EXPECT_EQ(arrived.body, c.body) << c.status;
    // Content-Type is present exactly when the body went along.
    EXPECT_EQ(arrived.header("Content-Type").has_value(), !c.body.empty()) << c.status;
    // Authorization survives because both hops share one origin.
    EXPECT_EQ(arrived.header("Authorization"), "Bearer t") << c.status;
  }
}

TEST(HttpClient, RedirectElsewhereCarriesNoCredentials) {
  LoopbackServer other(echo_target);
  LoopbackServer server([&](const ReceivedRequest&, Peer& peer) {
    // The 307 keeps the method, but the target is another origin, so the credentials are stripped.
    peer.send(http_reply(307, "Temporary Redirect", "", {{"Location", other.url("/there")}}));
  });
  auto sent = make_client()->send(
      {.method = "GET",
       .url = server.url("/"),
       .headers = {{"basictoken", "t"}, {"Authorization", "Bearer t"}, {"Cookie", "c=1"},
                   {"X-Other", "kept"}},
       .credential_headers = {"basictoken"}});
  EXPECT_EQ(body_of(sent), "/there");
  const auto arrived = other.requests().at(0);
  // basictoken is dropped only because credential_headers names it; X-Other, named nowhere,
  // arrives.
  EXPECT_EQ(arrived.header("basictoken"), std::nullopt);
  EXPECT_EQ(arrived.header("X-Other"), "kept");
  EXPECT_EQ(arrived.header("Authorization"), std::nullopt);
  EXPECT_EQ(arrived.header("Cookie"), std::nullopt);
}

TEST(HttpClient, ABodyNeverFollowsARedirectToAnotherServer) {
  LoopbackServer other(echo_target);
  const struct {
    int status;
    std::string location;  // "{other}" stands for the other server's origin
    bool refused;
  } cases[] = {
      {307, "{other}/there", true},
      {308, "{other}/there", true},
      // Another scheme is another server, even on the same host and port.
      {307, "https://127.0.0.1:{port}/there", true},
      // These fetch the target without the body: nothing secret goes along.
      {301, "{other}/there", false},
      {302, "{other}/there", false},
      {303, "{other}/there", false},
  };
  for (const auto& c : cases) {
    std::string location = c.location;
    LoopbackServer server([&](const ReceivedRequest&, Peer& peer) {
      peer.send(http_reply(c.status, "Moved", "", {{"Location", location}}));
    });
    // Placeholders are filled in after the server exists, since {port} needs its port; the handler
    // captures location by reference and so sends the final text.
    if (location.starts_with("{other}")) location.replace(0, 7, other.origin());
    if (auto port = location.find("{port}"); port != std::string::npos)
      location.replace(port, 6, std::to_string(server.port()));
    const auto before = other.requests().size();
    auto sent = make_client()->send({.method = "POST",
                                     .url = server.url("/login"),
                                     .body = FormBody{{{"openId", "secret-key"}}}});
    if (c.refused) {
      ASSERT_FALSE(sent.ok()) << c.status << " " << location;
      EXPECT_EQ(sent.error(), HttpError::redirect(location));
      // The other server received nothing, so the form's key stayed with the first server.
      EXPECT_EQ(other.requests().size(), before) << c.status;
    } else {
      EXPECT_EQ(body_of(sent), "/there") << c.status;
      const auto arrived = other.requests().back();
      EXPECT_EQ(arrived.method, "GET") << c.status;
      EXPECT_EQ(arrived.body, "") << c.status;
    }
    // Either way the first server saw exactly one request: a refused redirect is not retried.
    EXPECT_EQ(server.requests().size(), 1u) << c.status;
  }
}

TEST(HttpClient, RedirectsThatAreNotFollowed) {
  const struct {
    std::string location;
    std::optional<std::string> refused;  // nothing: the redirect itself is the reply
  } cases[] = {
      {"ftp://127.0.0.1/x", "ftp://127.0.0.1/x"},
      {"http://bad host/", std::nullopt},
  };
  for (const auto& c : cases) {
    LoopbackServer server([&](const ReceivedRequest&, Peer& peer) {
      peer.send(http_reply(301, "Moved Permanently", "moved", {{"Location", c.location}}));
    });
    auto sent = make_client()->send(get(server.url("/")));
    // An ftp target is refused as a redirect error; a Location with a space does not resolve, so
    // the 301 with its body is the reply.
    if (c.refused) {
      ASSERT_FALSE(sent.ok()) << c.location;
      EXPECT_EQ(sent.error(), HttpError::redirect(*c.refused));
    } else {
      ASSERT_TRUE(sent.ok()) << c.location;
      EXPECT_EQ(sent->status, 301);
      EXPECT_EQ(body_of(sent), "moved");
    }
  }
}

TEST(HttpClient, UsesItsOwnProxiesAndNotLibcurlsChoice) {
  LoopbackServer proxy(echo_target);
  LoopbackServer target(echo_target);
  // Lower case, which libcurl would read on its own.
  ASSERT_EQ(setenv("http_proxy", proxy.origin().c_str(), 1), 0);
  // Despite http_proxy being set, the empty environment sends straight to the target.
  auto direct = make_client()->send(get(target.url("/direct")));
  auto proxied = HttpClient::create(Duration::from_secs(10),
                                    NetworkEnvironment{.proxies = {.http = proxy.origin()}})
                     .value()
                     ->send(get(target.url("/proxied")));
  unsetenv("http_proxy");
  EXPECT_EQ(body_of(direct), "/direct");
  // A proxy echoes the absolute URL it was asked for, so the full URL shows the request went
  // through the proxy.
  EXPECT_EQ(body_of(proxied), target.url("/proxied"));
  // One request each: the direct one reached the target, the proxied one only the proxy.
  ASSERT_EQ(target.requests().size(), 1u);
  ASSERT_EQ(proxy.requests().size(), 1u);
}

TEST(HttpClient, ClientsBuiltInAScopeTakeItsSnapshotInsteadOfTheEnvironment) {
  LoopbackServer snapshot_proxy(echo_target);
  LoopbackServer environment_proxy(echo_target);
  LoopbackServer target(echo_target);
  const NetworkEnvironment snapshot{.proxies = {.http = snapshot_proxy.origin()}};
  ASSERT_EQ(setenv("HTTP_PROXY", environment_proxy.origin().c_str(), 1), 0);
  std::string inside;
  {
    // Inside the scope create(time_limit) takes the snapshot's proxy; outside it, the client reads
    // HTTP_PROXY from the environment.
    const NetworkEnvironmentScope scope(snapshot);
    inside = body_of(HttpClient::create(Duration::from_secs(10)).value()->send(get(target.url("/in"))));
  }
  const std::string outside =
      body_of(HttpClient::create(Duration::from_secs(10)).value()->send(get(target.url("/out"))));
  unsetenv("HTTP_PROXY");
  // A proxy answers with the absolute target it was asked for.
  EXPECT_EQ(inside, target.url("/in"));
  EXPECT_EQ(outside, target.url("/out"));
  EXPECT_EQ(snapshot_proxy.requests().size(), 1u);
  EXPECT_EQ(environment_proxy.requests().size(), 1u);
  // Both requests went through a proxy and none reached the target directly.
  EXPECT_TRUE(target.requests().empty());
}

TEST(HttpClient, ThreadsShareOneClient) {
  LoopbackServer server(echo_target);
  auto client = make_client();
  std::vector<std::thread> threads;
  std::vector<std::string> bodies(20);
  for (int t = 0; t < 4; ++t) {
    // Each thread takes every fourth index, so the threads write disjoint elements of bodies.
    threads.emplace_back([&, t] {
      for (int i = t; i < 20; i += 4)
        bodies[i] = body_of(client->send(get(server.url("/" + std::to_string(i)))));
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(bodies[i], "/" + std::to_string(i));
  // A transfer is created only when the pool is empty, so four threads hold at most four transfers
  // and their connections.
  EXPECT_LE(server.connections(), 4);
}

}  // namespace
}  // namespace vemra::norvale::http
