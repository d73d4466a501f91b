#pragma once

// A pull interface over one JSON value, shared by the text parser and the
// walker over an already-parsed tree, so that one record declaration reads
// from either.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "json/json_error.h"
#include "util/result.h"

namespace vemra::norvale::json {

using Value = nlohmann::json;

// Arrays and objects may nest this deep; one more level is refused.
inline constexpr int kMaxDepth = 127;

// The start of one value as a reader meets it. Scalars are read whole; an
// array or object has been entered and is read on with next_element/next_key.
struct Token {
  enum class Kind : std::uint8_t { Null, Bool, Int, UInt, Float, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t int_value = 0;    // Int: a negative integer, or any from a built tree
  std::uint64_t uint_value = 0;  // UInt: a non-negative integer
  double float_value = 0;        // Float: a number with a fraction or exponent, or too large
  std::string_view text;         // String: valid until the source's next call
};

// "null", "boolean `true`", "integer `12`", "floating point `1.5`",
// "string \"x\"", "sequence" or "map": what a type error says was found.
std::string describe(const Token& token);

// "invalid type: {found}, expected {expected}", without a place.
std::string invalid_type_text(const Token& found, std::string_view expected);

class TextSource;

class Source {
 public:
  virtual ~Source() = default;

  // The source as a TextSource when it is one, so that a reader of many
  // values can make its calls without the interface; otherwise null.
  virtual TextSource* as_text() { return nullptr; }

  // Reads the next value: whole for a scalar, only its opening for a container.
  virtual Result<Token, JsonError> value() = 0;
  // Inside an entered array: true when an element follows (read it with value()),
  // false when the array has ended.
  virtual Result<bool, JsonError> next_element() = 0;
  // Inside an entered object: the next key (valid until the next call; read its
  // value with value()), or nothing when the object has ended.
  virtual Result<std::optional<std::string_view>, JsonError> next_key() = 0;
  // Reads past the next value whatever it holds.
  virtual Result<void, JsonError> skip() = 0;
  // Reads past the rest of the value that `first` began: nothing for a
  // scalar, the elements or members and the end of an entered container.
  virtual Result<void, JsonError> skip_rest(const Token& first) = 0;
  // The rest of the value that `first` began, as a generic tree. Must follow
  // the value() call that gave `first`.
  virtual Result<Value, JsonError> tree(const Token& first);
  // The rest of the value that `first` began, as JSON text: what a text
  // source read, byte for byte; otherwise the compact text of the value.
  // Must follow the value() call that gave `first`.
  virtual Result<std::string, JsonError> text_of(const Token& first);

  // A failure found at the point the source has reached; text sources give it
  // the line and column of the last byte read.
  virtual JsonError fail(std::string description) const = 0;

  // "invalid type: {found}, expected {expected}".
  JsonError invalid_type(const Token& found, std::string_view expected) const;
};

}  // namespace vemra::norvale::json
