/*
 * Checks the debug writer's output in both styles on a nested test value. It also covers
 * composites without entries, scalars, shared pointers and text escaping. Inner and Outer are
 * local types with their own write_debug overloads, which the writer's templates find by
 * argument-dependent lookup.
 */
#include "debug/debug_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vemra {
namespace {

// A small nested value: a record holding a variant, a list and an option.
struct Inner {
  std::uint32_t width;
};
// A tuple with one unsigned entry, written UInt(8) in compact form.
void write_debug(DebugWriter& w, const Inner& inner) { w.tuple("UInt").entry(inner.width).finish(); }

struct Outer {
  std::string name;
  std::vector<Inner> items;
  std::optional<double> scale;
  // Left empty in the compact test to show that an empty set still prints its braces.
  std::set<int> empty;
};
void write_debug(DebugWriter& w, const Outer& outer) {
  w.record("Outer")
      .field("name", outer.name)
      .field("items", outer.items)
      .field("scale", outer.scale)
      .field("empty", outer.empty)
      .finish();
}

TEST(DebugWriter, CompactForm) {
  const Outer value{"a", {{8}, {4}}, 0.5, {}};
  EXPECT_EQ(debug_text(value),
            "Outer { name: \"a\", items: [UInt(8), UInt(4)], scale: Some(0.5), empty: {} }");
  // Empty text, list, option and set print as "", [], None and {}.
  EXPECT_EQ(debug_text(Outer{"", {}, std::nullopt, {}}),
            "Outer { name: \"\", items: [], scale: None, empty: {} }");
}

// UInt sits at level 2 inside items, so its entry 8 is indented twelve spaces. Each closer is
// indented to its own composite's level and followed by its parent's trailing comma.
TEST(DebugWriter, AlternateFormIndentsEveryLevel) {
  const Outer value{"a", {{8}}, std::nullopt, {1, 2}};
  EXPECT_EQ(debug_text(value, DebugStyle::Alternate),
            "Outer {\n"
            "    name: \"a\",\n"
            "    items: [\n"
            "        UInt(\n"
            "            8,\n"
            "        ),\n"
            "    ],\n"
            "    scale: None,\n"
            "    empty: {\n"
            "        1,\n"
            "        2,\n"
            "    },\n"
            "}");
}

// Neither composite gets an entry, so neither is opened or closed, and only the names and the raw
// space remain.
TEST(DebugWriter, CompositesWithoutEntries) {
  DebugWriter w;
  w.record("Unit").finish();
  w.raw(" ");
  w.tuple("Break").finish();
  EXPECT_EQ(std::move(w).take(), "Unit Break");
}

TEST(DebugWriter, Scalars) {
  EXPECT_EQ(debug_text(true), "true");
  EXPECT_EQ(debug_text(std::uint8_t{2}), "2");
  EXPECT_EQ(debug_text(std::int64_t{-7}), "-7");
  // A whole double keeps one fractional digit.
  EXPECT_EQ(debug_text(2.0), "2.0");
  // The largest uint128 has 39 digits, one less than the writer's 40-byte buffer.
  EXPECT_EQ(debug_text(std::numeric_limits<uint128>::max()),
            "340282366920938463463374607431768211455");
  // Zero still gives one digit.
  EXPECT_EQ(debug_text(uint128{0}), "0");
  EXPECT_EQ(debug_text(std::complex<double>(1.0, -0.5)), "Complex { re: 1.0, im: -0.5 }");
}

TEST(DebugWriter, SharedValuesPrintWhatTheyPointToOrNull) {
  const std::vector<std::shared_ptr<const Inner>> values{std::make_shared<const Inner>(Inner{8}),
                                                         nullptr};
  // The empty pointer prints as null inside the list instead of being skipped.
  EXPECT_EQ(debug_text(values), "[UInt(8), null]");
  EXPECT_EQ(debug_text(values, DebugStyle::Alternate),
            "[\n"
            "    UInt(\n"
            "        8,\n"
            "    ),\n"
            "    null,\n"
            "]");
}

// Covers each escape branch: named escapes, \0, code-point escapes for control characters
// (including a two-byte one), multi-byte characters passed through unchanged, and per-byte escapes
// for bytes that do not decode.
TEST(DebugWriter, TextEscapes) {
  const struct {
    std::string text;
    const char* quoted;
  } cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {std::string("nul\0", 4), "\"nul\\0\""},
      {"\x01\x1f\x7f", "\"\\u{1}\\u{1f}\\u{7f}\""},
      {"\xc2\x85", "\"\\u{85}\""},
      {"\xcf\x80/2 \xc3\xa9", "\"\xcf\x80/2 \xc3\xa9\""},
      {"bad\xff", "\"bad\\xff\""},
      {"\xe2\x82", "\"\\xe2\\x82\""},        // truncated sequence
      {"\xed\xa0\x80", "\"\\xed\\xa0\\x80\""},  // encoded surrogate
      {"\xc0\xaf", "\"\\xc0\\xaf\""},        // overlong
  };
  for (const auto& c : cases) EXPECT_EQ(quoted_text(c.text), c.quoted) << c.quoted;
}

}  // namespace
}  // namespace vemra
