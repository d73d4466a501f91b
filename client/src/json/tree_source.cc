/*
 * Serves an in-memory Value tree through the Source interface that the text reader also
 * implements, so the same consumers can read either one. next_ points at the value that value()
 * will hand out. Reading an array or object pushes a Frame, and next_element or next_key then
 * moves next_ to each child in turn. At the end of a container, that call pops its Frame, so for
 * each container the calls must keep to value(), then elements or keys until the end is reported.
 * skip, skip_rest and tree need no walking, because the whole value is already in memory.
 */
#include "json/tree_source.h"

namespace vemra::norvale::json {

Result<Token, JsonError> TreeSource::value() {
  const Value& v = *next_;
  // current_ is recorded so that tree() can later return the value this token came from.
  current_ = next_;
  Token token;
  switch (v.type()) {
    case Value::value_t::boolean:
      token.kind = Token::Kind::Bool;
      token.boolean = v.get<bool>();
      break;
    case Value::value_t::number_integer:
      token.kind = Token::Kind::Int;
      token.int_value = v.get<std::int64_t>();
      break;
    case Value::value_t::number_unsigned:
      token.kind = Token::Kind::UInt;
      token.uint_value = v.get<std::uint64_t>();
      break;
    case Value::value_t::number_float:
      token.kind = Token::Kind::Float;
      token.float_value = v.get<double>();
      break;
    case Value::value_t::string:
      token.kind = Token::Kind::String;
      token.text = v.get_ref<const std::string&>();
      break;
    case Value::value_t::array:
      token.kind = Token::Kind::Array;
      // Arrays start at index 0; the iterator member is left unused.
      frames_.push_back({&v, 0, {}});
      break;
    case Value::value_t::object:
      token.kind = Token::Kind::Object;
      frames_.push_back({&v, 0, v.cbegin()});
      break;
    // For null, the token keeps its default state.
    default:  // null; binary and discarded values never come from JSON text
      break;
  }
  return token;
}

Result<bool, JsonError> TreeSource::next_element() {
  Frame& frame = frames_.back();
  // Reaching the end pops the frame, which closes this container for its parent.
  if (frame.index == frame.container->size()) {
    frames_.pop_back();
    return false;
  }
  // The index is advanced after use, so the next call moves to the following element.
  next_ = &(*frame.container)[frame.index++];
  return true;
}

Result<std::optional<std::string_view>, JsonError> TreeSource::next_key() {
  Frame& frame = frames_.back();
  if (frame.member == frame.container->cend()) {
    frames_.pop_back();
    return std::optional<std::string_view>();
  }
  const std::string& key = frame.member.key();
  // The key and value are taken before the iterator moves on.
  next_ = &frame.member.value();
  ++frame.member;
  return std::optional<std::string_view>(key);
}

Result<void, JsonError> TreeSource::skip() {
  current_ = next_;
  return {};
}

Result<void, JsonError> TreeSource::skip_rest(const Token& first) {
  // skip_rest on a container pops the frame that value() pushed, leaving the parent's frame on top
  // again.
  if (first.kind == Token::Kind::Array || first.kind == Token::Kind::Object) frames_.pop_back();
  return {};
}

Result<Value, JsonError> TreeSource::tree(const Token& first) {
  if (first.kind == Token::Kind::Array || first.kind == Token::Kind::Object) frames_.pop_back();
  // Because the Result holds a Value, it is built from a copy of the subtree that the last value()
  // call read.
  return *current_;
}

JsonError TreeSource::fail(std::string description) const {
  return JsonError{std::move(description), std::nullopt};
}

}  // namespace vemra::norvale::json
