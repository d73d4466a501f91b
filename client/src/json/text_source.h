#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "json/source.h"

namespace vemra::norvale::json {

// Reads JSON text strictly: only space, tab, line feed and carriage return
// count as whitespace, strings must be valid UTF-8 without raw control
// characters or lone surrogates, and containers nest at most kMaxDepth deep.
// Failures carry the line and column (1-based, in bytes) of the byte where
// they were found; at the end of the text that is the last byte read, so an
// empty text fails at line 1 column 0.
class TextSource final : public Source {
 public:
  explicit TextSource(std::string_view text) : text_(text) {}

  Result<Token, JsonError> value() override;
  Result<bool, JsonError> next_element() override;
  Result<std::optional<std::string_view>, JsonError> next_key() override;
  JsonError fail(std::string description) const override;

  // After the one value of a document: only whitespace may follow.
  Result<void, JsonError> finish();

 private:
  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  void skip_whitespace();
  JsonError fail_after(std::size_t read, std::string description) const;
  JsonError fail_at(std::size_t at, std::string description) const;  // at the byte `at`
  JsonError fail_at_end(std::string description) const;

  Result<void, JsonError> open(Token::Kind kind, Token& token);
  void close();
  Result<void, JsonError> literal(std::string_view rest);
  Result<std::string_view, JsonError> string();
  Result<void, JsonError> escape();
  Result<unsigned, JsonError> hex4();
  Result<void, JsonError> number(Token& token);

  std::string_view text_;
  std::size_t pos_ = 0;  // the next byte to read
  // One entry per open container: whether it has had no element or key yet.
  std::vector<bool> first_;
  bool pending_colon_ = false;  // a key was read, its ':' not yet
  std::string scratch_;         // a string with escapes, decoded
};

}  // namespace vemra::norvale::json
