#include "json/read.h"

#include <utility>

namespace vemra::norvale::json {

Result<void, JsonError> read_into(Source& source, const Token& first, std::string& out) {
  if (first.kind != Token::Kind::String) return err(source.invalid_type(first, "a string"));
  out.assign(first.text);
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
Result<void, JsonError> read_integer(Source& source, const Token& first, T& out,
                                     std::string_view name) {
  const auto take = [&](auto value) -> Result<void, JsonError> {
    if (!std::in_range<T>(value))
      return err(source.fail("invalid value: integer `" + std::to_string(value) + "`, expected " +
                             std::string(name)));
    out = static_cast<T>(value);
    return {};
  };
  if (first.kind == Token::Kind::Int) return take(first.int_value);
  if (first.kind == Token::Kind::UInt) return take(first.uint_value);
  return err(source.invalid_type(first, name));
}

}  // namespace

Result<void, JsonError> read_into(Source& source, const Token& first, std::int64_t& out) {
  return read_integer(source, first, out, "i64");
}

Result<void, JsonError> read_into(Source& source, const Token& first, std::uint64_t& out) {
  return read_integer(source, first, out, "u64");
}

Result<void, JsonError> read_into(Source& source, const Token& first, double& out) {
  switch (first.kind) {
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

bool Field::answers_to(std::string_view key) const {
  for (std::size_t i = 0; i < name_count; ++i) {
    if (names[i] == key) return true;
  }
  return false;
}

namespace {

constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

std::size_t find_field(std::span<const Field> fields, std::string_view key) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].answers_to(key)) return i;
  }
  return kNoField;
}

std::string quoted_key(const Field& field) { return "`" + std::string(field.names[0]) + "`"; }

Result<void, JsonError> read_object_form(Source& source, std::span<const Field> fields,
                                         void* out) {
  std::uint64_t seen = 0;
  while (true) {
    VEMRA_TRY(const auto key, source.next_key());
    if (!key) break;
    const std::size_t index = find_field(fields, *key);
    if (index == kNoField) {
      VEMRA_TRY_VOID(source.skip());
      continue;
    }
    const std::uint64_t bit = std::uint64_t{1} << index;
    // Checked before the value is read, so the failure points at the key.
    if (seen & bit) return err(source.fail("duplicate field " + quoted_key(fields[index])));
    seen |= bit;
    VEMRA_TRY(const Token member, source.value());
    VEMRA_TRY_VOID(fields[index].read(source, member, out));
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].required && !(seen & (std::uint64_t{1} << i)))
      return err(source.fail("missing field " + quoted_key(fields[i])));
  }
  return {};
}

Result<void, JsonError> read_array_form(Source& source, std::string_view name,
                                        std::span<const Field> fields, void* out) {
  bool ended = false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!ended) {
      VEMRA_TRY(const bool more, source.next_element());
      ended = !more;
    }
    if (ended) {
      if (fields[i].may_end_array) continue;
      return err(source.fail("invalid length " + std::to_string(i) + ", expected struct " +
                             std::string(name) + " with " + std::to_string(fields.size()) +
                             (fields.size() == 1 ? " element" : " elements")));
    }
    VEMRA_TRY(const Token member, source.value());
    VEMRA_TRY_VOID(fields[i].read(source, member, out));
  }
  if (ended) return {};
  std::size_t length = fields.size();
  while (true) {
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) break;
    VEMRA_TRY_VOID(source.skip());
    ++length;
  }
  if (length == fields.size()) return {};
  return err(source.fail("invalid length " + std::to_string(length) +
                         ", expected fewer elements in array"));
}

}  // namespace

Result<void, JsonError> read_record(Source& source, const Token& first, std::string_view name,
                                    std::span<const Field> fields, void* out) {
  if (first.kind == Token::Kind::Object) return read_object_form(source, fields, out);
  if (first.kind == Token::Kind::Array) return read_array_form(source, name, fields, out);
  return err(source.invalid_type(first, "struct " + std::string(name)));
}

Result<Value, JsonError> parse(std::string_view text) { return from_text<Value>(text); }

}  // namespace vemra::norvale::json
