#include "json/write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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

TEST(WriteCompact, WritesNumbersInTheirShortestForm) {
  const Value numbers = {INT64_MIN, UINT64_MAX, 2.0, -0.0, 1.5, 1e23, 1e-5, 1e15, 0.1 + 0.2};
  auto written = write_compact(numbers);
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(*written,
            "[-9223372036854775808,18446744073709551615,2.0,-0.0,1.5,1e+23,1e-05,1e+15,"
            "0.30000000000000004]");
}

TEST(WriteCompact, RefusesNumbersThatAreNotFinite) {
  for (double number : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    auto written = write_compact(Value{{"k", {number}}});
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().describe(), "number is not finite");
  }
}

// Digits as '#', to compare where the point, the exponent and its sign stand.
std::string layout(std::string text) {
  for (char& c : text)
    if (c >= '0' && c <= '9') c = '#';
  return text;
}

// The library's own number writer lays numbers out the same way but does not
// always find the shortest digits, nor the closest of them.
TEST(NumberText, LaidOutAsTheLibraryWritesNumbers) {
  std::uint64_t state = 0x2545F4914F6CDD1Du;
  int compared = 0;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    double value;
    std::memcpy(&value, &state, sizeof value);
    // Half of them between about 1e-9 and 1e32, where the forms switch.
    if (i % 2 == 0) value = std::ldexp(static_cast<double>(state >> 11), -83 + (i % 140));
    if (!std::isfinite(value)) continue;
    const std::string ours = number_text(Value(value));
    const std::string library = Value(value).dump();
    ASSERT_LE(ours.size(), library.size()) << library;
    if (ours.size() == library.size()) {
      EXPECT_EQ(layout(ours), layout(library)) << library;
      ++compared;
    }
  }
  EXPECT_GT(compared, 10000);
}

}  // namespace
}  // namespace vemra::norvale::json
