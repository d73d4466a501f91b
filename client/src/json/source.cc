/*
 * Gives the wording of type errors, and generic ways to read the rest of a value that use only
 * value(), next_element() and next_key(), so any Source has them. tree() rebuilds the value
 * recursively as an nlohmann::json tree. text_of() writes that tree back as compact text, so for
 * such a source the text is rewritten rather than the bytes that were read.
 */
#include "json/source.h"

#include "debug/number_text.h"
#include "json/write.h"
#include "util/utf8.h"

namespace vemra::norvale::json {
namespace {

// Quoted and escaped as the writer writes strings, so that quotes,
// backslashes and control characters in the text read back unambiguously.
// Bytes that are no UTF-8 are shown replaced, as a message must be text.
std::string quoted(std::string_view text) {
  std::string out;
  append_string(out, with_replacement_characters(text));
  return out;
}

}  // namespace

// Scalars show their value, so the message names what was read. A container has only been entered,
// so only its kind is named. The final return is reached only for a kind outside the enumeration.
std::string describe(const Token& token) {
  switch (token.kind) {
    case Token::Kind::Null: return "null";
    case Token::Kind::Bool: return token.boolean ? "boolean `true`" : "boolean `false`";
    case Token::Kind::Int: return "integer `" + std::to_string(token.int_value) + "`";
    case Token::Kind::UInt: return "integer `" + std::to_string(token.uint_value) + "`";
    // The form the writer gives numbers.
    case Token::Kind::Float: return "floating point `" + json_float_text(token.float_value) + "`";
    case Token::Kind::String: return "string " + quoted(token.text);
    case Token::Kind::Array: return "sequence";
    case Token::Kind::Object: return "map";
  }
  return "value";
}

std::string invalid_type_text(const Token& found, std::string_view expected) {
  std::string text = "invalid type: " + describe(found) + ", expected ";
  text += expected;
  return text;
}

JsonError Source::invalid_type(const Token& found, std::string_view expected) const {
  return fail(invalid_type_text(found, expected));
}

Result<Value, JsonError> Source::tree(const Token& first) {
  switch (first.kind) {
    case Token::Kind::Null: return Value(nullptr);
    case Token::Kind::Bool: return Value(first.boolean);
    case Token::Kind::Int: return Value(first.int_value);
    case Token::Kind::UInt: return Value(first.uint_value);
    case Token::Kind::Float: return Value(first.float_value);
    case Token::Kind::String: return Value(std::string(first.text));
    case Token::Kind::Array: {
      Value array = Value::array();
      while (true) {
        // next_element() must come before each value(). When it reports the end it has also left
        // the array, so the source then stands past the whole value.
        VEMRA_TRY(const bool more, next_element());
        if (!more) return array;
        VEMRA_TRY(const Token element, value());
        VEMRA_TRY(Value item, tree(element));
        array.push_back(std::move(item));
      }
    }
    case Token::Kind::Object: {
      Value object = Value::object();
      while (true) {
        VEMRA_TRY(const auto key, next_key());
        if (!key) return object;
        // The key is copied first because its view lasts only until the next call, and value() is
        // that call.
        std::string name(*key);
        VEMRA_TRY(const Token member, value());
        VEMRA_TRY(Value item, tree(member));
        // A key given twice keeps its last value.
        object[std::move(name)] = std::move(item);
      }
    }
  }
  return Value(nullptr);
}

Result<std::string, JsonError> Source::text_of(const Token& first) {
  VEMRA_TRY(const Value value, tree(first));
  auto text = write_compact(value);
  // A write failure is placed where the source has reached, which is past the whole value.
  if (!text.ok()) return err(fail(std::move(text).error().description));
  return std::move(text).value();
}

}  // namespace vemra::norvale::json
