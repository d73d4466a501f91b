#include "device/result/bit_string.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace vemra {
namespace {

std::vector<std::uint64_t> words_of(const BitString& b) { return {b.words().begin(), b.words().end()}; }

BitString parsed(std::string_view text) {
  auto result = BitString::parse(text);
  EXPECT_TRUE(result.ok()) << text;
  return result.ok() ? std::move(result).value() : BitString();
}

// A text whose set bits are exactly those listed (bit 0 is the last character).
std::string text_with_bits(std::size_t length, std::initializer_list<std::size_t> set_bits) {
  std::string text(length, '0');
  for (std::size_t bit : set_bits) text[length - 1 - bit] = '1';
  return text;
}

TEST(BitString, ReadsOneBitPerCharacterLastCharacterFirst) {
  struct Case {
    std::string text;
    std::vector<std::uint64_t> words;
  };
  const Case cases[] = {
      {"", {}},
      {"0", {0}},
      {"1", {1}},
      {"0110", {6}},
      {text_with_bits(64, {0, 63}), {0x8000000000000001}},
      {text_with_bits(65, {64}), {0, 1}},
      {text_with_bits(130, {0, 64, 129}), {1, 1, 2}},
      {text_with_bits(300, {3, 299}), {8, 0, 0, 0, std::uint64_t{1} << 43}},
  };
  for (const auto& c : cases) EXPECT_EQ(words_of(parsed(c.text)), c.words) << c.text;
}

TEST(BitString, WritesExactlyTheWidthHighestBitFirst) {
  const std::uint64_t all = ~std::uint64_t{0};
  struct Case {
    BitString bits;
    std::uint64_t width;
    std::string text;
  };
  const Case cases[] = {
      {{}, 0, ""},
      {{}, 3, "000"},
      {{}, 70, std::string(70, '0')},
      {{6}, 4, "0110"},
      {{6}, 6, "000110"},
      {{6}, 2, "10"},  // bits at the width and above are left out
      {{6}, 0, ""},
      {{all}, 64, std::string(64, '1')},
      {{all, all}, 64, std::string(64, '1')},  // words past the width are ignored
      {{1, 2}, 65, text_with_bits(65, {0})},
      // Two digits of word 2, then word 1, then word 0; word 3 is ignored.
      {{1, 0x8000000000000000, all, all}, 130, "11" + text_with_bits(128, {0, 127})},
      {{5}, 130, text_with_bits(130, {0, 2})},  // missing words are zeros
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bits.to_text(c.width), c.text) << c.width;
  }
}

TEST(BitString, TextOfTheTextsLengthGivesTheTextBack) {
  std::string long_text;
  for (int i = 0; i < 300; ++i) long_text += (i * 7 % 3 == 0) ? '1' : '0';
  const std::string texts[] = {
      "",
      "0",
      "1",
      "0110",
      "0001",
      std::string(64, '1'),
      text_with_bits(65, {64}),
      text_with_bits(129, {0, 1, 63, 64, 128}),
      text_with_bits(256, {255}),
      long_text,
  };
  for (const auto& text : texts) EXPECT_EQ(parsed(text).to_text(text.size()), text);
}

TEST(BitString, EqualityCountsWordsNotCharacters) {
  const BitString one = parsed("1");
  const std::string same_as_one[] = {"01", "0001", text_with_bits(64, {0})};
  for (const auto& text : same_as_one) {
    EXPECT_EQ(parsed(text), one) << text;
    EXPECT_EQ(std::hash<BitString>{}(parsed(text)), std::hash<BitString>{}(one)) << text;
  }
  EXPECT_NE(parsed(text_with_bits(65, {0})), one);  // two words
  EXPECT_NE(parsed("0"), BitString());              // one zero word against none
  EXPECT_NE(parsed("10"), one);
  EXPECT_EQ(parsed(text_with_bits(300, {250})), parsed(text_with_bits(320, {250})));
}

TEST(BitString, KeysAMapByEquality) {
  std::unordered_map<BitString, int> counts;
  counts[parsed("1")] += 1;
  counts[parsed("01")] += 1;
  counts[parsed(text_with_bits(65, {0}))] += 1;
  counts[parsed(text_with_bits(300, {299}))] += 1;
  counts[parsed(text_with_bits(300, {299}))] += 1;
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts.at(BitString{1}), 2);
  EXPECT_EQ(counts.at(BitString{1, 0}), 1);
}

TEST(BitString, CopiesOwnTheirWords) {
  for (std::size_t length : {3u, 300u}) {
    const BitString original = parsed(text_with_bits(length, {1}));
    BitString copy = original;
    EXPECT_EQ(copy, original);
    copy = parsed(text_with_bits(length, {2}));
    EXPECT_EQ(original.to_text(length), text_with_bits(length, {1}));
  }
}

// Builds the text in a buffer of exactly its size, so that the sanitizer sees
// any read before its first byte.
BitStringParseError parse_error(const std::string& text) {
  const std::vector<char> buffer(text.begin(), text.end());
  const auto result = BitString::parse(std::string_view(buffer.data(), buffer.size()));
  EXPECT_FALSE(result.ok()) << text;
  return result.ok() ? BitStringParseError{} : result.error();
}

TEST(BitString, NamesTheRightmostBadCharacterByItsLastByte) {
  struct Case {
    std::string text;
    std::uint64_t position;
    char32_t character;
  };
  const Case cases[] = {
      {"0a1", 1, U'a'},
      {"x01", 0, U'x'},
      {"01 ", 2, U' '},
      {"2x", 1, U'x'},
      {"+1", 0, U'+'},
      {"0b1", 1, U'b'},
      {"1_0", 1, U'_'},
      {"2", 0, U'2'},
      {"é1", 1, U'é'},                   // C3 A9 31
      {"1€0", 3, U'€'},                  // 31 E2 82 AC 30
      {"\xF0\x9F\x98\x80" "1", 3, U'\U0001F600'},
      {"\xD9\xA1", 1, U'\u0661'},        // a digit one, but not '1'
      {std::string("1\0" "1", 3), 1, U'\0'},
      {"a" + std::string(100, '0'), 0, U'a'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_error(c.text), (BitStringParseError{c.position, c.character})) << c.text;
  }
}

TEST(BitString, ReportsMalformedUtf8AsAReplacementCharacter) {
  struct Case {
    std::string text;
    std::uint64_t position;
  };
  const Case cases[] = {
      {"\x80", 0},                  // a continuation byte with nothing before it
      {"\x80\x80\x80\x80\x80" "1", 4},  // more continuation bytes than any character has
      {"a\x80" "0", 1},             // a continuation byte after an ASCII character
      {"1\xE2", 1},                 // a sequence cut off at the end
      {"\xE2\x82" "0", 1},          // a sequence cut off early
      {"\xC3", 0},
      {"\xC0\xAF" "1", 1},          // overlong '/'
      {"\xE0\x80\xAF", 2},          // overlong '/'
      {"\xED\xA0\x80", 2},          // a surrogate
      {"\xF4\x90\x80\x80", 3},      // above U+10FFFF
      {"\xFF" "01", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse_error(c.text), (BitStringParseError{c.position, U'\uFFFD'})) << c.position;
  }
}

}  // namespace
}  // namespace vemra
