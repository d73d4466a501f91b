#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace vemra::norvale {

// A failure of the JSON reader, with its place in the text when it has one.
struct JsonError {
  struct Position {
    std::size_t line;
    std::size_t column;
    friend bool operator==(const Position&, const Position&) = default;
  };
  std::string description;
  std::optional<Position> position;

  std::string describe() const;  // "{description} at line {} column {}"
  friend bool operator==(const JsonError&, const JsonError&) = default;
};

}  // namespace vemra::norvale
