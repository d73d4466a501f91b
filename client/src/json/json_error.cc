/*
 * Formats a JsonError for messages, adding line and column only when a position is present.
 */
#include "json/json_error.h"

namespace vemra::norvale {

std::string JsonError::describe() const {
  if (!position) return description;
  return description + " at line " + std::to_string(position->line) + " column " +
         std::to_string(position->column);
}

}  // namespace vemra::norvale
