/*
 * Checks the form encoding against fixed cases, including a space, reserved marks, multi-byte
 * UTF-8, control bytes and an embedded NUL, and checks that pairs join in the order given, with
 * empty names and values kept.
 */
#include "http/form_urlencoded.h"

#include <gtest/gtest.h>

namespace vemra::norvale::http {
namespace {

TEST(FormUrlencode, KeepsOnlyAlphanumericsAndFourMarks) {
  const struct {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"openId", "openId"},
      {"AZaz09*-._", "AZaz09*-._"},
      {"a b", "a+b"},
      {"a&b=c+d", "a%26b%3Dc%2Bd"},
      {"é", "%C3%A9"},
      {"~!'()/?#%", "%7E%21%27%28%29%2F%3F%23%25"},
      {std::string("\0\n\x7f\xff", 4), "%00%0A%7F%FF"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_form_urlencoded(out, c.text);
    EXPECT_EQ(out, c.encoded) << c.text;
  }
}

TEST(FormUrlencode, JoinsPairsInOrder) {
  EXPECT_EQ(form_urlencode({{"grant_type", "openId"},
                            {"openId", "key with &é"},
                            {"account_type", "member"}}),
            "grant_type=openId&openId=key+with+%26%C3%A9&account_type=member");
  // Empty names and values still yield their "=", so no pair disappears from the output.
  EXPECT_EQ(form_urlencode({{"", ""}, {"a", ""}}), "=&a=");
  EXPECT_EQ(form_urlencode({}), "");
}

}  // namespace
}  // namespace vemra::norvale::http
