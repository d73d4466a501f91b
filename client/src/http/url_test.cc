/*
 * Tests the URL helpers: normalisation of scheme, host, default port and empty path; refusal of
 * text that does not parse; origin comparison; resolution of Location values against a base; and
 * path-segment encoding, including that encoded output passes through parse_url unchanged.
 */
#include "http/url.h"

#include <gtest/gtest.h>

namespace vemra::norvale::http {
namespace {

TEST(Url, NormalisesSchemeHostPortAndEmptyPath) {
  // The "ftp" case shows parse_url takes any scheme; is_http is what tells the two apart.
  const struct {
    std::string text;
    std::string normalised;
  } cases[] = {
      {"HTTP://Example.COM:80", "http://example.com/"},
      {"https://API.Norvale.example:443/ruvo/A?Q=1", "https://api.norvale.example/ruvo/A?Q=1"},
      {"https://host:8443", "https://host:8443/"},
      {"http://127.0.0.1:9/x", "http://127.0.0.1:9/x"},
      {"http://[::1]:80/", "http://[::1]/"},
      {"ftp://Host/y", "ftp://host/y"},
  };
  for (const auto& c : cases) {
    auto url = parse_url(c.text);
    ASSERT_TRUE(url) << c.text;
    EXPECT_EQ(url->text, c.normalised);
  }
  // Both URLs parse, so the dereference is sound; only the scheme decides is_http.
  EXPECT_TRUE(parse_url("https://h/")->is_http());
  EXPECT_FALSE(parse_url("ftp://h/")->is_http());
}

TEST(Url, RefusesWhatDoesNotParse) {
  for (std::string text : {"", "not a url", "http://", "://host/", "host/path", "http://a b/",
                           "http://h/a b", "http://h/\n", "mailto:x@y"})
    EXPECT_FALSE(parse_url(text)) << text;
  // The length 10 keeps the NUL, the tenth byte, inside the text; the literal alone would end the
  // string before it.
  EXPECT_FALSE(parse_url(std::string("http://h/\0x", 10)));
}

TEST(Url, OriginIsSchemeHostAndPort) {
  const Url base = *parse_url("https://h/a");
  // Upper-case host and an explicit 443 still match: both normalise to host "h" and an empty port.
  EXPECT_TRUE(base.same_origin(*parse_url("https://H:443/b")));
  EXPECT_FALSE(base.same_origin(*parse_url("http://h/a")));
  EXPECT_FALSE(base.same_origin(*parse_url("https://h:444/a")));
  EXPECT_FALSE(base.same_origin(*parse_url("https://g/a")));
}

TEST(Url, ResolvesLocationsAgainstTheirBase) {
  // The base has a port and a query, so relative results keep 8080 and "?g" replaces only the
  // query.
  const Url base = *parse_url("http://h:8080/a/b?q=1");
  const struct {
    std::string location;
    std::string resolved;
  } cases[] = {
      {"c", "http://h:8080/a/c"},
      {"../d", "http://h:8080/d"},
      {"/e?f=2", "http://h:8080/e?f=2"},
      {"?g", "http://h:8080/a/b?g"},
      {"//Other/x", "http://other/x"},
      {"HTTPS://Other:443", "https://other/"},
      {"ftp://other/x", "ftp://other/x"},
  };
  // "//Other/x" keeps the base scheme but takes a new host with the default port, so 8080 is gone
  // from its result.
  for (const auto& c : cases) {
    auto url = resolve_url(base, c.location);
    ASSERT_TRUE(url) << c.location;
    EXPECT_EQ(url->text, c.resolved) << c.location;
  }
  // A blank in the host does not parse, so resolution yields nothing.
  EXPECT_FALSE(resolve_url(base, "http://bad host/"));
}

TEST(PercentEncodePathSegment, KeepsDeviceCodesAndEncodesEverythingElse) {
  // The seven-byte case escapes NUL, control, DEL and high bytes; "%" itself becomes "%25", so
  // "%20" turns into "%2520".
  const std::pair<std::string, std::string> cases[] = {
      {"norvale-ka", "norvale-ka"},
      {"norvale_sim.v2~!$&'()*+,;=:@", "norvale_sim.v2~!$&'()*+,;=:@"},
      {"norvale x", "norvale%20x"},
      {"norvale-\xc3\xa9", "norvale-%C3%A9"},
      {std::string("a\0b\x1f\x7f\x80\xff", 7), "a%00b%1F%7F%80%FF"},
      {"a#b?c/d%20\"<>`{}|\\^[]", "a%23b%3Fc%2Fd%2520%22%3C%3E%60%7B%7D%7C%5C%5E%5B%5D"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(percent_encode_path_segment(text), encoded);
  // What it gives survives the URL parser unchanged, as one segment.
  const std::string url = "https://h/config/" + percent_encode_path_segment("norvale x#\xc3\xa9/..?");
  // Since "/" is encoded as "%2F", the parser finds no "/.." segment to remove and the ".." stays
  // in place.
  EXPECT_EQ(parse_url(url)->text, "https://h/config/norvale%20x%23%C3%A9%2F..%3F");
}

}  // namespace
}  // namespace vemra::norvale::http
