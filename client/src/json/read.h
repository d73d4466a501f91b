#pragma once

// Typed reading of JSON, from text (failures with a position) or from an
// already-parsed tree (failures without one), by one set of rules.
//
// A record is declared once, beside its struct, by an ADL-found function:
//
//   struct LoginData { std::string access_token; };
//   constexpr auto json_record(json::Of<LoginData>) {
//     return json::record<LoginData>("LoginData",
//                                     json::field<&LoginData::access_token>("access_token"));
//   }
//
// A record is read from an object, whose members may come in any order, or
// from an array holding the members in declared order:
// - keys that are not declared are read past whatever they hold;
// - a declared key (or one of its aliases) given twice fails with
//   "duplicate field `{key}`";
// - a member of type std::optional is optional: missing or null leaves it
//   absent; every other member is required, and its absence fails with
//   "missing field `{key}`" once the object has ended;
// - an array with too few elements fails with "invalid length {n}, expected
//   struct {Name} with {k} elements", one with too many with "invalid length
//   {n}, expected fewer elements in array";
// - any other value fails with "invalid type: {found}, expected struct {Name}".
//
// Member types: std::string, bool, std::int64_t (a JSON integer in range;
// fractions and exponents fail, 1.0 included), std::uint64_t, double (any
// number), Value (any JSON value), RawJson (any JSON value, as its text),
// std::optional, std::vector and SeededStringMap<T> (util/seeded_hash.h) of
// these, and declared records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/source.h"
#include "json/text_source.h"
#include "json/tree_source.h"
#include "util/seeded_hash.h"

namespace vemra::norvale::json {

// ---- Reading one value, given the token that begins it -------------------

// Any JSON value kept as JSON text, checked as it is read (nesting depth
// included) but not built into a tree: from text, the value's own bytes; from
// a tree, its compact text.
struct RawJson {
  std::string text;
  friend bool operator==(const RawJson&, const RawJson&) = default;
};

// What "invalid type: {found}, expected {}" names a 64-bit float member.
inline constexpr std::string_view kFloatTypeName = "f64";

// The value of a JSON integer in the signed 64-bit range, or the description
// of why `first` is none ("invalid type: floating point `1.5`, expected i64",
// "invalid value: integer `9223372036854775808`, expected i64").
Result<std::int64_t, std::string> i64_of(const Token& first);

Result<void, JsonError> read_into(Source& source, const Token& first, std::string& out);
// A view valid until the source's next call.
Result<void, JsonError> read_into(Source& source, const Token& first, std::string_view& out);
Result<void, JsonError> read_into(Source& source, const Token& first, bool& out);
Result<void, JsonError> read_into(Source& source, const Token& first, std::int64_t& out);
Result<void, JsonError> read_into(Source& source, const Token& first, std::uint64_t& out);
Result<void, JsonError> read_into(Source& source, const Token& first, double& out);
Result<void, JsonError> read_into(Source& source, const Token& first, Value& out);
Result<void, JsonError> read_into(Source& source, const Token& first, RawJson& out);

// null is absent.
template <class T>
Result<void, JsonError> read_into(Source& source, const Token& first, std::optional<T>& out) {
  if (first.kind == Token::Kind::Null) {
    out.reset();
    return {};
  }
  return read_into(source, first, out.emplace());
}

// Reads the array that `first` began, handing each element's first token to
// `element`, which reads the rest of it; anything but an array fails with
// "invalid type: {found}, expected a sequence". `S` is the source's own type,
// so that a TextSource's calls per element are inlined.
template <class S, class Element>
Result<void, JsonError> read_elements(S& source, const Token& first, Element element) {
  if (first.kind != Token::Kind::Array) return err(source.invalid_type(first, "a sequence"));
  while (true) {
    VEMRA_TRY(const bool more, source.next_element());
    if (!more) return {};
    // Used where the source wrote it, not copied (see device_config_bench.cc).
    const auto token = source.value();
    if (!token.ok()) return err(token.error());
    VEMRA_TRY_VOID(element(token.value()));
  }
}

// The elements of the array that `first` began, each read as a T.
template <class S, class T>
Result<void, JsonError> read_sequence(S& source, const Token& first, std::vector<T>& out) {
  out.clear();
  return read_elements(source, first, [&](const Token& element) -> Result<void, JsonError> {
    if constexpr (std::is_same_v<T, std::string>) {
      // Made from the text at once, not made empty and then assigned.
      std::string_view text;
      VEMRA_TRY_VOID(read_into(source, element, text));
      out.emplace_back(text);
      return {};
    } else {
      return read_into(source, element, out.emplace_back());
    }
  });
}

template <class T>
Result<void, JsonError> read_into(Source& source, const Token& first, std::vector<T>& out) {
  // Long lists come from text: its calls are made directly, not through the
  // interface per element.
  if (auto* text = source.as_text()) return read_sequence(*text, first, out);
  return read_sequence(source, first, out);
}

// A key given twice keeps its last value.
template <class T>
Result<void, JsonError> read_into(Source& source, const Token& first, SeededStringMap<T>& out) {
  if (first.kind != Token::Kind::Object) return err(source.invalid_type(first, "a map"));
  out.clear();
  while (true) {
    VEMRA_TRY(const auto key, source.next_key());
    if (!key) return {};
    std::string name(*key);  // the view ends with the next read
    VEMRA_TRY(const Token member, source.value());
    T item{};
    VEMRA_TRY_VOID(read_into(source, member, item));
    out.insert_or_assign(std::move(name), std::move(item));
  }
}

// ---- Record declarations ---------------------------------------------------

template <class T>
struct Of {};

void json_record() = delete;  // declarations are found by argument-dependent lookup

template <class T>
concept Described = requires { json_record(Of<T>{}); };

// One declared member of a record, with the reader of its type.
struct Field {
  using Reader = Result<void, JsonError> (*)(Source&, const Token&, void* record);
  std::array<std::string_view, 3> names{};  // the key, then its aliases
  std::size_t name_count = 1;
  bool required = true;
  bool may_end_array = false;
  Reader read = nullptr;

  bool answers_to(std::string_view key) const;
};

template <class R>
struct TypedField : Field {
  // Another key for the same member; giving both is a duplicate.
  constexpr TypedField alias(std::string_view key) const {
    TypedField copy = *this;
    copy.names.at(copy.name_count++) = key;
    return copy;
  }
  // In the array form the array may end before this member, leaving it absent.
  constexpr TypedField optional_in_array() const {
    TypedField copy = *this;
    copy.may_end_array = true;
    return copy;
  }
};

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

template <class>
struct MemberPointer;
template <class R, class M>
struct MemberPointer<M R::*> {
  using Record = R;
  using Type = M;
};

// The member `Member` under the JSON key `key`; required unless it is a
// std::optional.
template <auto Member>
constexpr auto field(std::string_view key) {
  using R = typename MemberPointer<decltype(Member)>::Record;
  using M = typename MemberPointer<decltype(Member)>::Type;
  TypedField<R> f;
  f.names[0] = key;
  f.required = !kIsOptional<M>;
  f.read = [](Source& source, const Token& first, void* record) {
    return read_into(source, first, static_cast<R*>(record)->*Member);
  };
  return f;
}

template <class R, std::size_t N>
struct Record {
  std::string_view name;  // as in "struct {name}"
  std::array<Field, N> fields;
};

template <class R, class... F>
constexpr Record<R, sizeof...(F)> record(std::string_view name, const TypedField<F>&... fields) {
  static_assert((std::is_same_v<R, F> && ...), "every field must be a member of the record");
  static_assert(sizeof...(F) <= 64, "a record has at most 64 fields");
  return {name, {fields...}};
}

Result<void, JsonError> read_record(Source& source, const Token& first, std::string_view name,
                                    std::span<const Field> fields, void* out);

// The descriptions of the record rules' failures, for readers of records with
// rules of their own.
std::string duplicate_field_text(std::string_view key);  // "duplicate field `{key}`"
// "invalid length {length}, expected struct {name} with {fields} elements"
std::string too_short_text(std::size_t length, std::string_view name, std::size_t fields);
// "invalid length {length}, expected fewer elements in array"
std::string too_long_text(std::size_t length);

template <Described T>
Result<void, JsonError> read_into(Source& source, const Token& first, T& out) {
  static constexpr auto kRecord = json_record(Of<T>{});
  return read_record(source, first, kRecord.name, kRecord.fields, &out);
}

// ---- Entry points ------------------------------------------------------------

// Reads one value from `source` as a T.
template <class T>
Result<T, JsonError> read_one(Source& source) {
  T out{};
  VEMRA_TRY(const Token first, source.value());
  VEMRA_TRY_VOID(read_into(source, first, out));
  return out;
}

// Reads `text` as one JSON document holding a T: exactly one value with only
// whitespace around it.
template <class T>
Result<T, JsonError> from_text(std::string_view text) {
  TextSource source(text);
  VEMRA_TRY(T out, read_one<T>(source));
  VEMRA_TRY_VOID(source.finish());
  return out;
}

// Reads a T from an already-parsed value.
template <class T>
Result<T, JsonError> from_value(const Value& value) {
  TreeSource source(value);
  return read_one<T>(source);
}

// Reads `text` as one JSON document into a generic tree. A key given twice in
// one object keeps its last value.
Result<Value, JsonError> parse(std::string_view text);

}  // namespace vemra::norvale::json
