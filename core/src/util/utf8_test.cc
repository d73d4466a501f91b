#include "util/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vemra {
namespace {

TEST(Utf8, DecodesWellFormedCharactersOnly) {
  const struct {
    std::string text;
    std::optional<Utf8Char> first;
  } cases[] = {
      {"a", Utf8Char{U'a', 1}},
      {std::string(1, '\0'), Utf8Char{0, 1}},
      {"\xC3\xA9", Utf8Char{U'é', 2}},
      {"\xE2\x82\xAC", Utf8Char{U'€', 3}},
      {"\xF0\x9F\x98\x80", Utf8Char{U'\U0001F600', 4}},
      {"\xF4\x8F\xBF\xBF", Utf8Char{U'\U0010FFFF', 4}},
      {"\x80", std::nullopt},              // a stray continuation byte
      {"\xE2\x82", std::nullopt},          // cut short
      {"\xE2\x82" "a", std::nullopt},      // cut short by another character
      {"\xC0\xAF", std::nullopt},          // overlong '/'
      {"\xE0\x80\xAF", std::nullopt},      // overlong '/'
      {"\xF0\x80\x80\xAF", std::nullopt},  // overlong '/'
      {"\xED\xA0\x80", std::nullopt},      // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt},  // above U+10FFFF
      {"\xFF", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_utf8(c.text, 0), c.first) << c.text;
}

TEST(Utf8, FindsTheCharacterThatEndsAtAByte) {
  const std::string text = "1\xC3\xA9\xE2\x82\xAC";  // 1 é €
  EXPECT_EQ(decode_utf8_ending_at(text, 0), (Utf8Char{U'1', 1}));
  EXPECT_EQ(decode_utf8_ending_at(text, 2), (Utf8Char{U'é', 2}));
  EXPECT_EQ(decode_utf8_ending_at(text, 5), (Utf8Char{U'€', 3}));
  EXPECT_EQ(decode_utf8_ending_at(text, 1), std::nullopt);  // a lead byte ends nothing
  EXPECT_EQ(decode_utf8_ending_at(text, 4), std::nullopt);  // inside a character
  // A valid character followed by one continuation byte too many.
  EXPECT_EQ(decode_utf8_ending_at("\xC3\xA9\xA9", 2), std::nullopt);
}

}  // namespace
}  // namespace vemra
