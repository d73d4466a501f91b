#pragma once

#include <cstddef>
#include <vector>

#include "json/source.h"

namespace vemra::norvale::json {

// Walks a generic value tree. Its failures have no position. Object members
// come in the tree's key order (ascending bytes).
class TreeSource final : public Source {
 public:
  explicit TreeSource(const Value& root) : next_(&root) {}

  Result<Token, JsonError> value() override;
  Result<bool, JsonError> next_element() override;
  Result<std::optional<std::string_view>, JsonError> next_key() override;
  Result<void, JsonError> skip() override;
  Result<void, JsonError> skip_rest(const Token& first) override;
  Result<Value, JsonError> tree(const Token& first) override;
  JsonError fail(std::string description) const override;

 private:
  struct Frame {
    const Value* container;
    std::size_t index;                // arrays
    Value::const_iterator member;     // objects
  };

  const Value* next_;              // the value that value() reads next
  const Value* current_ = nullptr; // the value that value() read last
  std::vector<Frame> frames_;
};

}  // namespace vemra::norvale::json
