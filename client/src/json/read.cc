/*
 * Reads JSON tokens taken from a Source into C++ values: strings, booleans, range-checked
 * integers, doubles, whole trees, raw text, and records described by a span of Field entries. A
 * record comes either as an object, whose keys match fields by any of their names, or as an array
 * read in field order. Failures go through source.fail or source.invalid_type so they carry the
 * Source's position, and the *_text helpers build the shared message texts.
 */
#include "json/read.h"

#include <utility>

namespace vemra::norvale::json {

// No bytes are copied: `out` refers to the characters of first.text.
Result<void, JsonError> read_into(Source& source, const Token& first, std::string_view& out) {
  if (first.kind != Token::Kind::String) return err(source.invalid_type(first, "a string"));
  // Made from its parts, not copied whole (see device_config_bench.cc).
  out = std::string_view(first.text.data(), first.text.size());
  return {};
}

// Reuses the string_view overload for the type check, then copies into `out`.
Result<void, JsonError> read_into(Source& source, const Token& first, std::string& out) {
  std::string_view text;
  VEMRA_TRY_VOID(read_into(source, first, text));
  out.assign(text);
  return {};
}

Result<void, JsonError> read_into(Source& source, const Token& first, bool& out) {
  if (first.kind != Token::Kind::Bool) return err(source.invalid_type(first, "a boolean"));
  out = first.boolean;
  return {};
}

namespace {

// A JSON integer whose value T holds; a fraction or exponent fails even when
// the number is whole.
template <class T>
Result<T, std::string> integer_of(const Token& first, std::string_view name) {
  // `take` serves both int64 and uint64 token values; std::in_range compares across signedness, so
  // -1 fails for u64 and a UInt of 2^63 fails for i64.
  const auto take = [&](auto value) -> Result<T, std::string> {
    if (!std::in_range<T>(value))
      return err("invalid value: integer `" + std::to_string(value) + "`, expected " +
                 std::string(name));
    return static_cast<T>(value);
  };
  if (first.kind == Token::Kind::Int) return take(first.int_value);
  if (first.kind == Token::Kind::UInt) return take(first.uint_value);
  // A Float token, even 1.0, lands here and fails with the type text.
  return err(invalid_type_text(first, name));
}

template <class T>
Result<void, JsonError> read_integer(Source& source, const Token& first, T& out,
                                     std::string_view name) {
  auto value = integer_of<T>(first, name);
  // The plain message gets the Source's position by going through fail.
  if (!value.ok()) return err(source.fail(std::move(value).error()));
  out = value.value();
  return {};
}

}  // namespace

Result<std::int64_t, std::string> i64_of(const Token& first) {
  return integer_of<std::int64_t>(first, "i64");
}

Result<void, JsonError> read_into(Source& source, const Token& first, std::int64_t& out) {
  return read_integer(source, first, out, "i64");
}

Result<void, JsonError> read_into(Source& source, const Token& first, std::uint64_t& out) {
  return read_integer(source, first, out, "u64");
}

Result<void, JsonError> read_into(Source& source, const Token& first, double& out) {
  switch (first.kind) {
    // Integers above 2^53 may round when converted.
    case Token::Kind::Int: out = static_cast<double>(first.int_value); return {};
    case Token::Kind::UInt: out = static_cast<double>(first.uint_value); return {};
    case Token::Kind::Float: out = first.float_value; return {};
    default: return err(source.invalid_type(first, kFloatTypeName));
  }
}

Result<void, JsonError> read_into(Source& source, const Token& first, Value& out) {
  VEMRA_TRY(out, source.tree(first));
  return {};
}

Result<void, JsonError> read_into(Source& source, const Token& first, RawJson& out) {
  VEMRA_TRY(out.text, source.text_of(first));
  return {};
}

// Exact byte comparison against each of the first name_count names.
bool Field::answers_to(std::string_view key) const {
  for (std::size_t i = 0; i < name_count; ++i) {
    if (names[i] == key) return true;
  }
  return false;
}

namespace {

// The largest size_t, which no span index reaches.
constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

std::size_t find_field(std::span<const Field> fields, std::string_view key) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].answers_to(key)) return i;
  }
  return kNoField;
}

Result<void, JsonError> read_object_form(Source& source, std::span<const Field> fields,
                                         void* out) {
  // One bit per field index, so this form tracks at most 64 fields.
  std::uint64_t seen = 0;
  while (true) {
    VEMRA_TRY(const auto key, source.next_key());
    if (!key) break;
    const std::size_t index = find_field(fields, *key);
    // Keys no field answers to are skipped, not refused.
    if (index == kNoField) {
      VEMRA_TRY_VOID(source.skip());
      continue;
    }
    const std::uint64_t bit = std::uint64_t{1} << index;
    // Checked before the value is read, so the failure points at the key.
    if (seen & bit) return err(source.fail(duplicate_field_text(fields[index].names[0])));
    seen |= bit;
    const auto member = source.value();  // used in place, as in read_elements
    if (!member.ok()) return err(member.error());
    VEMRA_TRY_VOID(fields[index].read(source, member.value(), out));
  }
  // Runs after the closing brace; the message names a missing field by its first name.
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].required && !(seen & (std::uint64_t{1} << i)))
      return err(source.fail("missing field `" + std::string(fields[i].names[0]) + "`"));
  }
  return {};
}

Result<void, JsonError> read_array_form(Source& source, std::string_view name,
                                        std::span<const Field> fields, void* out) {
  // Once the array closes, `ended` stays set and each later field must allow the array to end.
  bool ended = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!ended) {
      VEMRA_TRY(const bool more, source.next_element());
      ended = !more;
    }
    if (ended) {
      // With three fields, the last may_end_array, [1,2] reads two and skips the third; with [1]
      // and the second field lacking the flag, this fails as "invalid length 1, expected struct X
      // with 3 elements".
      if (fields[i].may_end_array) continue;
      return err(source.fail(too_short_text(i, name, fields.size())));
    }
    VEMRA_TRY(const Token member, source.value());
    VEMRA_TRY_VOID(fields[i].read(source, member, out));
  }
  // The closing bracket has already been consumed, so there is nothing left to check.
  if (ended) return {};
  std::size_t length = fields.size();
  // Counts what lies past the fields: two fields and [1,2,3,4] skip two more, length 4, "invalid
  // length 4, expected fewer elements in array".
  while (true) {
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) break;
    VEMRA_TRY_VOID(source.skip());
    ++length;
  }
  if (length == fields.size()) return {};
  return err(source.fail(too_long_text(length)));
}

}  // namespace

Result<void, JsonError> read_record(Source& source, const Token& first, std::string_view name,
                                    std::span<const Field> fields, void* out) {
  // Objects and arrays are both accepted; any other token fails naming the struct.
  if (first.kind == Token::Kind::Object) return read_object_form(source, fields, out);
  if (first.kind == Token::Kind::Array) return read_array_form(source, name, fields, out);
  return err(source.invalid_type(first, "struct " + std::string(name)));
}

std::string duplicate_field_text(std::string_view key) {
  return "duplicate field `" + std::string(key) + "`";
}

std::string too_short_text(std::size_t length, std::string_view name, std::size_t fields) {
  // The word is "element" only when exactly one field is expected.
  return "invalid length " + std::to_string(length) + ", expected struct " + std::string(name) +
         " with " + std::to_string(fields) + (fields == 1 ? " element" : " elements");
}

std::string too_long_text(std::size_t length) {
  return "invalid length " + std::to_string(length) + ", expected fewer elements in array";
}

// Reads a whole text as an untyped Value tree.
Result<Value, JsonError> parse(std::string_view text) { return from_text<Value>(text); }

}  // namespace vemra::norvale::json
