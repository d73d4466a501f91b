/*
 * Checks which header values may be sent, which names count as tokens, and that first_header
 * matches names without case and returns the earliest of duplicate fields.
 */
#include "http/headers.h"

#include <gtest/gtest.h>

namespace vemra::norvale::http {
namespace {

TEST(Headers, SendableValuesRefuseControlBytesButTheTab) {
  const struct {
    std::string value;
    bool sendable;
  } cases[] = {
      {"Bearer abc", true},
      {"", true},
      {"a\tb", true},
      {"\x80\xff caf\xc3\xa9", true},
      {"~ !", true},
      {"a\nInjected: 1", false},
      {"a\r", false},
      {std::string("a\0b", 3), false},
      {"\x08", false},
      {"\x1f", false},
      {"\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_sendable_header_value(c.value), c.sendable) << c.value;
}

TEST(Headers, NamesAreTokens) {
  for (const char* good : {"basictoken", "Authorization", "X-A.b_c~!#$%&'*+^`|"})
    EXPECT_TRUE(is_header_name(good)) << good;
  // Space, colon, line breaks, non-ASCII bytes and parentheses are each outside the token set, and
  // an empty name is refused.
  for (const char* bad : {"", "Bad Name", "a:b", "a\r\nb", "\xc3\xa9", "(x)"})
    EXPECT_FALSE(is_header_name(bad)) << bad;
}

TEST(Headers, FirstValueMatchesTheNameWithoutCase) {
  const Headers headers = {{"Retry-After", "7"}, {"retry-after", "9"}, {"X", ""}};
  EXPECT_EQ(first_header(headers, "RETRY-after"), "7");
  // A field present with an empty value gives "" rather than nullopt, unlike an absent one.
  EXPECT_EQ(first_header(headers, "x"), "");
  EXPECT_EQ(first_header(headers, "Retry-Afte"), std::nullopt);
  EXPECT_EQ(first_header({}, "x"), std::nullopt);
}

}  // namespace
}  // namespace vemra::norvale::http
