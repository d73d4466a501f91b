#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/source.h"

namespace vemra::norvale::json {

// Reads JSON text strictly: only space, tab, line feed and carriage return
// count as whitespace, strings must be valid UTF-8 without raw control
// characters or lone surrogates, and containers nest at most kMaxDepth deep.
// Failures carry the line and column (1-based, in bytes) of the byte where
// they were found; at the end of the text that is the last byte read, so an
// empty text fails at line 1 column 0.
//
// The calls that every value takes are defined here, so that readers that
// hold a TextSource, not a Source, have them inlined.
class TextSource final : public Source {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}

  TextSource* as_text() override { return this; }

  Result<Token, JsonError> value() override;
  Result<bool, JsonError> next_element() override;
  Result<std::optional<std::string_view>, JsonError> next_key() override;
  Result<void, JsonError> skip() override;
  Result<void, JsonError> skip_rest(const Token& first) override;
  Result<std::string, JsonError> text_of(const Token& first) override;
  JsonError fail(std::string description) const override;

  // After the one value of a document: only whitespace may follow.
  Result<void, JsonError> finish();

  // Inside an entered array: reads the next element when it is one digit
  // written compactly, its comma before it and ',' or ']' right after it, and
  // gives its value, as shot rows are written. For anything else gives -1
  // and reads nothing, leaving it to next_element() and value().
  int next_digit();

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  void skip_whitespace() {
    while (!at_end()) {
      const char c = peek();
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++pos_;
    }
  }
  JsonError fail_after(std::size_t read, std::string description) const;
  JsonError fail_at(std::size_t at, std::string description) const;  // at the byte `at`
  JsonError fail_at_end(std::string description) const;

  // value() for all but a small integer straight ahead.
  void value_in_full(Result<Token, JsonError>& result);
  // What does not start a number, written into the caller's `token`.
  Result<void, JsonError> other_value(Token& token);
  Result<bool, JsonError> next_element_in_full();
  Result<void, JsonError> skip_container();
  Result<void, JsonError> colon();
  Result<void, JsonError> open(Token::Kind kind, Token& token);
  void close() {
    ++pos_;
    --depth_;
  }
  Result<void, JsonError> literal(std::string_view rest);
  Result<void, JsonError> string(std::string_view& out);
  Result<void, JsonError> escape();
  Result<unsigned, JsonError> hex4();
  // Reads a non-negative integer of up to 19 digits at pos_, if there is one.
  bool small_integer(Token& token);
  // Reads a string of printable ASCII without escapes at pos_, if there is one.
  bool plain_string(Token& token);
  Result<void, JsonError> number(Token& token);

  std::string_view text_;
  std::size_t pos_ = 0;          // the next byte to read
  std::size_t value_start_ = 0;  // the first byte of the value value() read last
  // Per open container, innermost last: whether it is an object, and whether
  // it has had no element or key yet.
  struct Level {
    bool object;
    bool first;
  };
  std::array<Level, kMaxDepth> levels_{};
  std::size_t depth_ = 0;
  bool pending_colon_ = false;  // a key was read, its ':' not yet
  std::string scratch_;         // a string with escapes, decoded
};

inline bool TextSource::small_integer(Token& token) {
  // Up to 19 digits always fit 64 bits. A leading zero before more digits,
  // and a fraction or exponent after them, are for the full reading.
  const std::size_t start = pos_;
  const std::size_t end = std::min(text_.size(), start + 19);
  std::uint64_t value = 0;
  std::size_t i = start;
  for (; i < end && text_[i] >= '0' && text_[i] <= '9'; ++i)
    value = value * 10 + static_cast<std::uint64_t>(text_[i] - '0');
  if (i == start || (text_[start] == '0' && i > start + 1)) return false;
  if (i < text_.size()) {
    const char next = text_[i];
    if ((next >= '0' && next <= '9') || next == '.' || next == 'e' || next == 'E') return false;
  }
  pos_ = i;
  token.kind = Token::Kind::UInt;
  token.uint_value = value;
  return true;
}

inline bool TextSource::plain_string(Token& token) {
  // Printable ASCII up to the closing quote is the string itself; anything
  // else, escapes and bytes that need checking included, is for the full
  // reading.
  if (text_[pos_] != '"') return false;
  std::size_t i = pos_ + 1;
  for (; i < text_.size(); ++i) {
    const char c = text_[i];
    if (c == '"') break;
    if (c < 0x20 || c > 0x7E || c == '\\') return false;
  }
  if (i == text_.size()) return false;
  token.kind = Token::Kind::String;
  token.text = text_.substr(pos_ + 1, i - pos_ - 1);
  pos_ = i + 1;
  return true;
}

inline Result<Token, JsonError> TextSource::value() {
  // One result for every path, built in the caller's place (see
  // benchmarks/result_replies/run.py).
  Result<Token, JsonError> result{Token{}};
  value_start_ = pos_;  // moved past whitespace and a colon by value_in_full
  if (pending_colon_ || at_end() || !(small_integer(result.value()) || plain_string(result.value())))
    value_in_full(result);
  return result;
}

inline Result<bool, JsonError> TextSource::next_element() {
  // In compact text a comma is followed by the next element at once.
  if (pos_ + 1 < text_.size() && depth_ > 0) {
    const char c = text_[pos_];
    const char next = text_[pos_ + 1];
    if (c == ',' && !levels_[depth_ - 1].first && next != ']' && next != ' ' && next != '\t' &&
        next != '\n' && next != '\r') {
      ++pos_;
      return true;
    }
  }
  return next_element_in_full();
}

inline int TextSource::next_digit() {
  Level& level = levels_[depth_ - 1];
  std::size_t at = pos_;
  if (!level.first) {
    if (at >= text_.size() || text_[at] != ',') return -1;
    ++at;
  }
  if (at + 1 >= text_.size()) return -1;
  const char digit = text_[at];
  const char after = text_[at + 1];
  if (digit < '0' || digit > '9' || (after != ',' && after != ']')) return -1;
  level.first = false;
  pos_ = at + 1;
  return digit - '0';
}

inline Result<void, JsonError> TextSource::skip_rest(const Token& first) {
  if (first.kind != Token::Kind::Array && first.kind != Token::Kind::Object) return {};
  return skip_container();
}

}  // namespace vemra::norvale::json
