/*
 * Tests the JSON reader and the TextSource it is built on. Syntax and string errors must describe
 * themselves with a line and a column, and nesting stops at 127 levels. Parsed trees, escapes and
 * number types must come out as expected, and every decimal must read as the exact double that
 * from_chars gives. Skipping a value must pass or fail exactly where reading it does. The digit
 * shortcut must yield the same elements and the same failures as reading each element in full.
 */
#include "json/text_source.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "json/read.h"

namespace vemra::norvale::json {
namespace {

// One text that must fail: the message without its place, then the 1-based line and the column of
// the offending byte, where a newline itself counts as column 0 of the next line.
struct SyntaxCase {
  std::string text;
  std::string description;
  std::size_t line;
  std::size_t column;
};

// Checks the whole describe() text, message and place together, and that the error really carries
// a position rather than only mentioning one.
void expect_failure(const SyntaxCase& c) {
  SCOPED_TRACE(c.text);
  auto parsed = parse(c.text);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().describe(), c.description + " at line " + std::to_string(c.line) +
                                           " column " + std::to_string(c.column));
  EXPECT_TRUE(parsed.error().position.has_value());
}

// Each failure points at the byte where it was found; at the end of the text,
// at the last byte read.
TEST(Parse, ReportsSyntaxErrorsWithTheirPlace) {
  const SyntaxCase cases[] = {
      {"", "EOF while parsing a value", 1, 0},
      {"   ", "EOF while parsing a value", 1, 3},
      {" \r\n\t\n", "EOF while parsing a value", 3, 0},
      {"{} x", "trailing characters", 1, 4},
      {"1 2", "trailing characters", 1, 3},
      {"{\"a\":1}\n\n  ]", "trailing characters", 3, 3},
      {"\xEF\xBB\xBF{}", "expected value", 1, 1},
      {"\f1", "expected value", 1, 1},
      {"x", "expected value", 1, 1},
      {"[1,]", "trailing comma", 1, 4},
      {"{\"a\":1,}", "trailing comma", 1, 8},
      {"[1 2]", "expected `,` or `]`", 1, 4},
      {"[1,,2]", "expected value", 1, 4},
      {"[[1],,]", "expected value", 1, 6},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}`", 1, 8},
      {"{1:2}", "key must be a string", 1, 2},
      {"{\"a\":1,2:3}", "key must be a string", 1, 8},
      {"{\"a\" 1}", "expected `:`", 1, 6},
      {"[", "EOF while parsing a list", 1, 1},
      {"[1,", "EOF while parsing a value", 1, 3},
      {"{", "EOF while parsing an object", 1, 1},
      {"{\"a\"", "EOF while parsing an object", 1, 4},
      {"{\"a\":", "EOF while parsing a value", 1, 5},
      {"{\"a\":1,", "EOF while parsing an object", 1, 7},
      {"tru", "EOF while parsing a value", 1, 3},
      {"trux", "expected ident", 1, 4},
      {"[nul]", "expected ident", 1, 5},
      {"-", "EOF while parsing a value", 1, 1},
      {"-a", "invalid number", 1, 2},
      {"01", "invalid number", 1, 2},
      {"1.", "EOF while parsing a value", 1, 2},
      {"1.e5", "invalid number", 1, 3},
      {"1e+", "EOF while parsing a value", 1, 3},
      {"[1ex]", "invalid number", 1, 4},
      {"1e400", "number out of range", 1, 5},
      {"[-1.5e99999999999999999999]", "number out of range", 1, 26},
      {"{\n  \"key\": [1, 2,\n  \"x\" 3]}", "expected `,` or `]`", 3, 7},
  };
  // Each case runs under its own SCOPED_TRACE, so a failure names the text that caused it.
  for (const SyntaxCase& c : cases) expect_failure(c);
}

TEST(Parse, RefusesBadStrings) {
  const SyntaxCase cases[] = {
      {"\"abc", "EOF while parsing a string", 1, 4},
      {"\"ab\\", "EOF while parsing a string", 1, 4},
      {"\"\\u12", "EOF while parsing a string", 1, 5},
      {"\"\\x\"", "invalid escape", 1, 3},
      {"\"\\U0041\"", "invalid escape", 1, 3},
      {"\"\\u12G4\"", "invalid escape", 1, 6},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string", 1, 3},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string", 2, 0},
      {std::string("\"\0\"", 3), "control character (\\u0000-\\u001F) found while parsing a string",
       1, 2},
      // Surrogates must come as a leading and a trailing escape, in that order.
      {"\"\\ud800\"", "lone leading surrogate in hex escape", 1, 7},
      {"\"\\ud800x\"", "lone leading surrogate in hex escape", 1, 7},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape", 1, 13},
      {"\"\\ud800\\ud800\"", "lone leading surrogate in hex escape", 1, 13},
      {"\"\\udc00\"", "lone trailing surrogate in hex escape", 1, 7},
      {"\"\\ude00\\ud83d\"", "lone trailing surrogate in hex escape", 1, 7},
      // Raw bytes must be well-formed UTF-8.
      {"\"\xFF\"", "invalid unicode code point", 1, 2},
      {"\"ok\x80\"", "invalid unicode code point", 1, 4},
      {"\"\xC0\xAF\"", "invalid unicode code point", 1, 2},
      {"\"\xED\xA0\x80\"", "invalid unicode code point", 1, 2},
      {"\"\xF4\x90\x80\x80\"", "invalid unicode code point", 1, 2},
      {"\"\xE2\x82\"", "invalid unicode code point", 1, 2},
  };
  for (const SyntaxCase& c : cases) expect_failure(c);
}

// depth copies of `open`, then `inner`, then depth copies of `close`; for example nested(2, '[',
// ']') is "[[]]".
std::string nested(int depth, char open, char close, const std::string& inner = "") {
  return std::string(depth, open) + inner + std::string(depth, close);
}

// Each level adds the five bytes {"a": and the innermost value is 1, so depth 2 gives
// {"a":{"a":1}}.
std::string nested_objects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  return text + std::string(depth, '}');
}

// The limit counts arrays and objects alike, so one array around 126 objects is still 127 levels.
TEST(Parse, AcceptsNestingUpTo127Levels) {
  EXPECT_TRUE(parse(nested(127, '[', ']')).ok());
  EXPECT_TRUE(parse(nested_objects(127)).ok());
  EXPECT_TRUE(parse("[" + nested_objects(126) + "]").ok());

  // The 128th '[' is byte 128 of the text, which is why the error lands at column 128.
  expect_failure({nested(128, '[', ']'), "recursion limit exceeded", 1, 128});
  // 127 five-byte prefixes fill columns 1 to 635, so the 128th '{' sits at 127 * 5 + 1 = 636.
  expect_failure({nested_objects(128), "recursion limit exceeded", 1, 127 * 5 + 1});
  // The level is counted across siblings correctly: closing gives a level back.
  EXPECT_TRUE(parse("[" + nested(126, '[', ']') + "," + nested(126, '[', ']') + "]").ok());
}

// The input lists "b" before "a", but dump() writes "a" first, which shows that members are stored
// by key order and not by input order.
TEST(Parse, BuildsTheTree) {
  auto parsed = parse(" \t\r\n{\"b\": [true, false, null], \"a\": {\"x\": -2, \"y\": 1.5, \"z\": \"s\"}}\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error().describe();
  const Value expected = {{"a", {{"x", -2}, {"y", 1.5}, {"z", "s"}}},
                          {"b", {true, false, nullptr}}};
  EXPECT_EQ(*parsed, expected);
  EXPECT_EQ(parsed->dump(), R"({"a":{"x":-2,"y":1.5,"z":"s"},"b":[true,false,null]})");
}

// The second "a" replaces the first, and it may be a different type: an object where the first was
// a number.
TEST(Parse, KeepsTheLastValueOfARepeatedKey) {
  auto parsed = parse(R"({"a": 1, "b": 2, "a": {"c": 3}})");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(*parsed, (Value{{"a", {{"c", 3}}}, {"b", 2}}));
}

TEST(Parse, DecodesEscapes) {
  auto parsed = parse(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "a\u0000b", "\u007f"])");
  ASSERT_TRUE(parsed.ok()) << parsed.error().describe();
  EXPECT_EQ((*parsed)[0], "\"\\/\b\f\n\r\t");
  EXPECT_EQ((*parsed)[1], "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  // Compared as std::string with an explicit length, because the embedded NUL would cut a plain
  // literal short.
  EXPECT_EQ((*parsed)[2].get<std::string>(), std::string("a\0b", 3));
  EXPECT_EQ((*parsed)[3], "\x7F");
  // Raw UTF-8 and DEL pass through unchanged.
  auto raw = parse("\"\xC3\xA9\xF0\x9F\x98\x80\x7F\"");
  ASSERT_TRUE(raw.ok());
  EXPECT_EQ(*raw, "\xC3\xA9\xF0\x9F\x98\x80\x7F");
}

// Integer text that fits uint64 reads as unsigned and negative text that fits int64 reads as
// signed. Integer text outside both ranges becomes a float. Any point or exponent forces a float,
// and 1e-400 underflows to 0.0 instead of failing as 1e400 does.
TEST(Parse, KeepsIntegersExactAndTurnsTheRestIntoFloats) {
  struct NumberCase {
    std::string text;
    Value::value_t type;
    std::string dumped;
  };
  const NumberCase cases[] = {
      {"0", Value::value_t::number_unsigned, "0"},
      {"-0", Value::value_t::number_integer, "0"},
      {"1234567890123456789", Value::value_t::number_unsigned, "1234567890123456789"},
      {"12345678901234567890", Value::value_t::number_unsigned, "12345678901234567890"},
      {"18446744073709551615", Value::value_t::number_unsigned, "18446744073709551615"},
      {"18446744073709551616", Value::value_t::number_float, "1.8446744073709552e+19"},
      {"-9223372036854775808", Value::value_t::number_integer, "-9223372036854775808"},
      {"-9223372036854775809", Value::value_t::number_float, "-9.223372036854776e+18"},
      {"1.0", Value::value_t::number_float, "1.0"},
      {"1E2", Value::value_t::number_float, "100.0"},
      {"-1.25e-1", Value::value_t::number_float, "-0.125"},
      {"1.7976931348623157e308", Value::value_t::number_float, "1.7976931348623157e+308"},
      {"1e-400", Value::value_t::number_float, "0.0"},
      {"-0.0000001e-400", Value::value_t::number_float, "-0.0"},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = parse(c.text);
    ASSERT_TRUE(parsed.ok()) << parsed.error().describe();
    EXPECT_EQ(parsed->type(), c.type);
    EXPECT_EQ(parsed->dump(), c.dumped);
  }
}

// Numbers whose digits and power of ten are exact doubles are read without
// from_chars; every number must still read as the very double from_chars
// gives. Random lexemes around the edges of that road: 1 to 20 digits, the
// point anywhere, exponents on both sides of +-22, values on both sides of 2^53.
TEST(Parse, ReadsEveryDecimalAsFromCharsDoes) {
  // A fixed seed keeps the 20000 random lexemes the same on every run, so a failure can be
  // repeated.
  std::mt19937_64 random(20240501);
  std::vector<std::string> lexemes = {"0.0", "-0.0", "0e5", "9007199254740992.0", "9007199254740993.0",
                                      "1e22", "1e23", "1e-22", "1e-23", "4.869999999999999",
                                      "123456789012345678.9e-5", "0.000001e-16", "1.7976931348623157e308"};
  for (int i = 0; i < 20000; ++i) {
    // The leading digit is drawn from 1 to 9 so that no lexeme starts with a zero, which the
    // reader would refuse as "invalid number".
    const int digits = 1 + static_cast<int>(random() % 20);
    std::string mantissa = std::to_string(1 + random() % 9);
    for (int d = 1; d < digits; ++d) mantissa += static_cast<char>('0' + random() % 10);
    const std::size_t point = random() % (mantissa.size() + 1);
    std::string lexeme = random() % 2 ? "-" : "";
    // The point always has digits on both sides: at position 0 a "0" goes in front, and at the end
    // a ".0" goes after. As a result, every lexeme is valid JSON and reads as Float.
    lexeme += point == 0 ? "0." + mantissa
              : point == mantissa.size() ? mantissa + ".0"
                                         : mantissa.substr(0, point) + "." + mantissa.substr(point);
    // Exponents fall in -30 to 30, which covers both sides of the +-22 range of exact powers of
    // ten.
    if (random() % 2) lexeme += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
    lexemes.push_back(lexeme);
  }
  for (const std::string& lexeme : lexemes) {
    double expected = 0;
    // The from_chars result is the reference; the reader must match it bit for bit.
    std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), expected);
    // TextSource is used directly so that the test checks the raw token, not a tree value.
    TextSource source(lexeme);
    auto token = source.value();
    ASSERT_TRUE(token.ok()) << lexeme;
    ASSERT_EQ(token->kind, Token::Kind::Float) << lexeme;
    // Comparing bit patterns tells -0.0 from 0.0, which operator== would treat as equal.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(token->float_value), std::bit_cast<std::uint64_t>(expected))
        << lexeme;
  }
}

// Reading past a value takes the same steps as reading it: the same texts
// pass, and the others fail alike, at the same place.
TEST(TextSource, SkipsWhatItWouldReadAndFailsAlike) {
  // The list mixes texts that pass with texts that fail in nesting, commas, colons, strings,
  // numbers, at end of input and after the value.
  const std::string texts[] = {
      "[0,1,[1,0],{\"a\":[1,{\"b\":null}],\"c\":\"\\u00e9\"},-2.5e3,true,false]",
      " { \"a\" : [ 1 , 2 ] , \"b\" : { } }\n",
      "[1,[2,[3]],4]",
      nested(127, '[', ']'),
      nested_objects(127),
      nested(128, '[', ']'),
      "[" + nested_objects(127) + "]",
      "[1,[2,[3],]]",
      "[1,{\"a\":1,}]",
      "[1,{\"a\" 1}]",
      "[1,[2 3]]",
      "{\"a\":[1,\"x\ty\"]}",
      "[01]",
      "[1,2",
      "{\"a\":{\"b\":[",
      "[1]]",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto parsed = parse(text);
    TextSource source(text);
    auto skipped = source.skip();
    // skip() reads only one value, so finish() is needed to catch trailing text such as the extra
    // ']' in "[1]]".
    if (skipped.ok()) skipped = source.finish();
    ASSERT_EQ(parsed.ok(), skipped.ok());
    if (!parsed.ok()) {
      // Error equality covers the position as well, so skip must fail at the very byte where parse
      // fails.
      EXPECT_EQ(parsed.error(), skipped.error());
    }
  }
}

// The elements of the array `text`, each a number or "?", then "end" or the
// failure; with `digits`, taking the digit road wherever it is open.
std::string elements(const std::string& text, bool digits) {
  // Reads the opening '[' with value(). Each later element is taken either as a digit from
  // next_digit() or through next_element() and value(), and the function stops at "end" or at the
  // first failure.
  TextSource source(text);
  std::string out;
  auto first = source.value();
  if (!first.ok()) return first.error().describe();
  while (true) {
    // next_digit() gives -1 wherever the shortcut does not apply, and the loop then falls back to
    // the full element read.
    if (const int digit = digits ? source.next_digit() : -1; digit >= 0) {
      out += std::to_string(digit) + " ";
      continue;
    }
    auto more = source.next_element();
    if (!more.ok()) return out + more.error().describe();
    if (!more.value()) return out + "end";
    auto element = source.value();
    if (!element.ok()) return out + element.error().describe();
    // Only unsigned integers are printed; any other kind shows as "?", so for example 1.5, -1 and
    // "1" all look alike here.
    if (element.value().kind == Token::Kind::UInt)
      out += std::to_string(element.value().uint_value) + " ";
    else
      out += "? ";
    // skip_rest consumes the remainder of a container element, such as the inner list in
    // "[1,[1,0],1]", before the loop looks for the next element.
    if (auto rest = source.skip_rest(element.value()); !rest.ok())
      return out + rest.error().describe();
  }
}

// Each text exercises a case where the digit road could diverge: multi-digit numbers, floats,
// whitespace, nesting, signs, strings, leading zeros and texts that are cut short.
TEST(TextSource, ReadsDigitsAsAnyElementIsRead) {
  for (const std::string text :
       {"[0,1,1,0]", "[1]", "[]", "[1,10,1]", "[1,1.5,0]", "[1,1e0,0]", "[ 1,1 ]", "[1 ,1]",
        "[1,\n1]", "[1,[1,0],1]", "[1,-1,1]", "[1,\"1\",1]", "[1,01]", "[1,]", "[1,,1]", "[1",
        "[1,1", "[1,1,", "[7,8,9]"}) {
    // Both runs must give the same string, and that string includes the text of any failure.
    EXPECT_EQ(elements(text, true), elements(text, false)) << text;
  }
}

}  // namespace
}  // namespace vemra::norvale::json
