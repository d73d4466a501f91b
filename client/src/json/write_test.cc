#include "json/write.h"

#include <gtest/gtest.h>

#include <string>

#include "json/read.h"

namespace vemra::norvale::json {
namespace {

TEST(WriteCompact, SortsKeysByBytesWithoutWhitespace) {
  const Value body = {{"shots", UINT64_MAX}, {"name", ""},
                      {"language", "tova"},  {"is_verify", true},
                      {"circuit", {"a", "b"}}, {"computerCode", "norvale-ka"},
                      {"\xC3\xA9", 1},       {"Z", nullptr}};
  auto text = write_compact(body);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text,
            "{\"Z\":null,\"circuit\":[\"a\",\"b\"],\"computerCode\":\"norvale-ka\","
            "\"is_verify\":true,\"language\":\"tova\",\"name\":\"\","
            "\"shots\":18446744073709551615,\"\xC3\xA9\":1}");
}

// Only what JSON requires is escaped, so every string reads back byte for byte.
TEST(WriteCompact, EscapesOnlyWhatJsonRequires) {
  const std::string text = std::string("q\"\\/\b\f\n\r\t\x01\x1f\x7f", 12) + std::string(1, '\0') +
                           "\xC3\xA9\xF0\x9F\x98\x80";
  auto written = write_compact(Value(text));
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(*written, "\"q\\\"\\\\/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\\u0000\xC3\xA9\xF0\x9F\x98\x80\"");
  auto read = parse(*written);
  ASSERT_TRUE(read.ok()) << read.error().describe();
  EXPECT_EQ(read->get<std::string>(), text);
}

TEST(WriteCompact, RefusesTextThatIsNotUtf8) {
  for (const Value& value : {Value("\xFF"), Value::array({"ok", "a\xC3"}),
                             Value{{"k\xED\xA0\x80", 1}}, Value{{"k", {{"x", "\x80"}}}}}) {
    auto written = write_compact(value);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().describe(), "string is not valid UTF-8");
  }
}

}  // namespace
}  // namespace vemra::norvale::json
